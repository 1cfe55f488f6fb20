/*
 * Stacks patchCount PatchWidgets in one column, each patchHeight below the last, with an optional
 * caption at the bottom, and fixes its own size from those numbers. setColumnState sets every
 * patch at once, while setPatchColor and setPatchState change one. paintEvent draws the style's
 * selector frame only for the current and failed states. frameTop and frameBottom keep the gap and
 * the caption outside that frame.
 */
#include "PatchColumnWidget.h"

#include "PatchWidget.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The application style's selector frame and its border sizes.
const auto kPatchScanSelector = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 4);
const auto kSelectorTop = QStyle::PixelMetric(QStyle::PM_CustomBase + 2);
const auto kSelectorBottom = QStyle::PixelMetric(QStyle::PM_CustomBase + 3);
const auto kSelectorLeft = QStyle::PixelMetric(QStyle::PM_CustomBase + 4);
const auto kSelectorRight = QStyle::PixelMetric(QStyle::PM_CustomBase + 5);

} // namespace

PatchColumnWidget::PatchColumnWidget(int patchCount, int patchWidth, int patchHeight, int tipHeight,
                                     int margin, int gap, bool gapAbove, const QString& caption,
                                     QWidget* parent)
    : QWidget(parent), patchCount(patchCount), patchWidth(patchWidth), patchHeight(patchHeight),
      tipHeight(tipHeight), margin(margin), gap(gap), gapAbove(gapAbove)
{
    QStyle* frameStyle = style();
    // A positive margin replaces all four selector borders; zero or less uses the style's metrics.
    const int top = margin > 0 ? margin : frameStyle->pixelMetric(kSelectorTop, nullptr, this);
    const int bottom = margin > 0 ? margin : frameStyle->pixelMetric(kSelectorBottom, nullptr, this);
    const int left = margin > 0 ? margin : frameStyle->pixelMetric(kSelectorLeft, nullptr, this);
    const int right = margin > 0 ? margin : frameStyle->pixelMetric(kSelectorRight, nullptr, this);
    const int topOffset = top + (gapAbove ? gap : 0);

    for (int k = 0; k < patchCount; ++k) {
        // Each patch is tipHeight taller than its pitch, so its tip reaches into the next patch's
        // place. Later siblings draw over earlier ones and leave only the last tip uncovered, so
        // the size below adds tipHeight once.
        auto* patch = new PatchWidget(patchWidth, patchHeight, tipHeight, this);
        patch->setGeometry(left, topOffset + k * patchHeight, patchWidth, patchHeight + tipHeight);
        patches.append(patch);
    }

    captionLabel = new QLabel(caption, this);
    captionLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    int captionHeight = 0;
    if (caption.isEmpty())
        captionLabel->hide();
    else
        captionHeight = captionLabel->sizeHint().height() + 2;

    // Example: 3 patches 20 high, tip 5, margin 4, gap 6 above, caption 18. Patches start at y 10,
    // 30 and 50, and the widget is 60 + 5 + 6 + 18 + 8 = 97 high. The frame runs from y 6 to 97 -
    // 1 - 18 = 78.
    frameTop = gapAbove ? gap : 0;
    frameBottom = captionHeight + (gapAbove ? 0 : gap);

    setFixedSize(left + patchWidth + right,
                 patchCount * patchHeight + tipHeight + gap + captionHeight + top + bottom);

    // The label is placed at the bottom across the full width by its size hint, even when hidden.
    const int labelHeight = captionLabel->sizeHint().height();
    captionLabel->setGeometry(0, height() - labelHeight, width(), labelHeight);
}

void PatchColumnWidget::setPatchColor(int index, const QColor& color)
{
    // Indices outside the column are ignored.
    if (index >= 0 && index < patches.size())
        patches[index]->setColor(color);
}

void PatchColumnWidget::setPatchState(int index, PatchState state)
{
    if (index >= 0 && index < patches.size())
        patches[index]->setState(state);
}

void PatchColumnWidget::setColumnState(ColumnState state)
{
    columnState = state;
    // Only ColumnDone marks the patches measured; every other column state resets them all to not
    // measured.
    for (PatchWidget* patch : std::as_const(patches))
        patch->setState(state == ColumnDone ? PatchMeasured : PatchNotMeasured);
    update();
    for (PatchWidget* patch : std::as_const(patches))
        patch->update();
}

QRect PatchColumnWidget::frameRect() const
{
    return QRect(QPoint(0, frameTop), QPoint(width() - 1, height() - 1 - frameBottom));
}

void PatchColumnWidget::paintEvent(QPaintEvent*)
{
    if (columnState != ColumnCurrent && columnState != ColumnFailed)
        return;
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.rect = frameRect();
    // The two drawn states differ only in the option state the style receives.
    option.state = columnState == ColumnCurrent ? QStyle::State_Enabled : QStyle::State_Off;
    style()->drawPrimitive(kPatchScanSelector, &option, &painter, this);
}
