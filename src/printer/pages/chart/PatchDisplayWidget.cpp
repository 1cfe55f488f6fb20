/*
 * Lays colour patches out in columns of PatchColumnWidget children, placed by hand rather than by
 * a layout, and fixes its own size to fit them. Compact mode uses smaller patches, no column
 * numbers, and paints a shadow frame behind the columns.
 */
#include "PatchDisplayWidget.h"

#include "GaldraStyle.h"
#include "PatchColumnWidget.h"

#include <QLayout>
#include <QPainter>
#include <QStyleOption>

PatchDisplayWidget::PatchDisplayWidget(int patchesPerColumn, const QList<QColor>& colours, bool compact,
                                       QWidget* parent)
    : QWidget(parent), mCompact(compact)
{
    setObjectName(QStringLiteral("patchDisplay"));
    createPatchColumnWidgetsInContainer(patchesPerColumn, colours);
}

PatchDisplayWidget::~PatchDisplayWidget() = default;

void PatchDisplayWidget::createPatchColumnWidgetsInContainer(int patchesPerColumn,
                                                             const QList<QColor>& colours)
{
    const int margin = mCompact ? 8 : 10;
    const int patchWidth = mCompact ? 28 : 54;
    const int patchHeight = mCompact ? 18 : 26;
    const int extraHeight = mCompact ? 3 : 10;
    const int frameSpacing = mCompact ? 2 : 0;
    const int staggerOffset = mCompact ? 8 : 10;
    // A non-positive count becomes 1, which keeps the modulo below from dividing by zero.
    if (patchesPerColumn <= 0)
        patchesPerColumn = 1;

    int spacingLeft = frameSpacing;
    int spacingRight = frameSpacing;
    // Compact mode sets its own spacing; otherwise the spacing comes from the style's pixel
    // metrics.
    if (frameSpacing <= 0) {
        spacingLeft = style()->pixelMetric(GaldraStyle::PM_PatchScanSelectorLeft, nullptr, this);
        spacingRight = style()->pixelMetric(GaldraStyle::PM_PatchScanSelectorRight, nullptr, this);
    }

    QList<PatchColumnWidget*> columns;
    PatchColumnWidget* column = nullptr;
    int pitch = 0;
    for (int i = 0; i < colours.size(); ++i) {
        // A new column starts every patchesPerColumn colours: 10 colours at 4 per column give 3
        // columns, the last holding 2.
        if (i % patchesPerColumn == 0) {
            const int k = int(columns.size());
            // Columns 1, 3, 5 and so on (k = 0, 2, 4) are staggered.
            const bool staggered = k % 2 == 0;
            const QString label = mCompact ? QString() : QString::number(k + 1);
            column = new PatchColumnWidget(patchesPerColumn, patchWidth, patchHeight, extraHeight,
                                           frameSpacing, staggerOffset, staggered, label, this);
            column->setObjectName(QStringLiteral("patchColumn%1").arg(k + 1));
            // Neighbouring columns overlap by about half their side spacings: width 60 with
            // spacings 4 and 4 gives a pitch of 60 + 1 - 4 = 57.
            pitch = column->width() + 1 - (spacingLeft + spacingRight) / 2;
            column->move(margin + k * pitch, margin);
            // The height comes from the first column alone.
            if (k == 0)
                setFixedHeight(column->height() + 2 * margin);
            columns << column;
        }
        column->setPatchColor(i % patchesPerColumn, colours.at(i));
    }
    // With no colours, only the margins remain.
    if (columns.isEmpty())
        setFixedSize(2 * margin, 2 * margin);
    else
        setFixedWidth(int(columns.size()) * pitch + 2 * margin);
    mColumns = columns;
    // Tells the parent's layout that the fixed size has changed.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->invalidate();
}

void PatchDisplayWidget::paintEvent(QPaintEvent*)
{
    // Outside compact mode this widget paints nothing of its own.
    if (!mCompact)
        return;
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Enabled;
    option.rect = rect();
    style()->drawPrimitive(GaldraStyle::PE_SquareShadowFrame, &option, &painter, this);
}
