/*
 * Keeps the list that onColorsChanged hands in and draws it as rounded patches 85 pixels apart
 * inside a style-drawn frame, or a hint text when the list is empty. A left click maps its x
 * position to an index through patchIndexAt and reports the selection. Drops of CxF or URI-list
 * data are passed on unread through sgDropReceived.
 */
#include "PaletteWidget.h"

#include "ControlResourceHelper.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// A primitive past PE_CustomBase, so only a style that handles this value draws the frame.
const auto kRoundShadowFrame = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 5);
const QString kCxfMimeType = QStringLiteral("application/cxf");
const QString kUriListMimeType = QStringLiteral("text/uri-list");
// Values patchIndexAt returns; kNoPatch also serves as the cleared selection.
constexpr int kNoPatch = -1;
constexpr int kInGap = -2;

} // namespace

// n = 4 gives a width of 4 × 85 + 10 = 350. The 95-pixel height is a 75-pixel patch plus the
// 10-pixel inset above and below. Drops arrive only with setAcceptDrops on.
PaletteWidget::PaletteWidget(int n, QWidget* parent) : QWidget(parent), slotCount(n)
{
    ControlResourceHelper::loadImagePixmapFromFile(warningPicture, QStringLiteral("warning"));
    setFixedSize(n * kPitch + kInset, 95);
    setAcceptDrops(true);
}

QRect PaletteWidget::patchRect(int i)
{
    return QRect(kInset + kPitch * i, kInset, kPatchSize, kPatchSize);
}

// Example: x = 100 leaves 15 past the pitch, so patch 1 if two colours are set; x = 90 leaves 5,
// inside the inset, so kInGap. Positions past the last colour give kNoPatch.
int PaletteWidget::patchIndexAt(int x) const
{
    // Patch i covers x = 85 i + 10 to 85 i + 84: its first column belongs to it too.
    if (x < 0 || x % kPitch < kInset)
        return kInGap;
    const int index = x / kPitch;
    return index < colors.size() ? index : kNoPatch;
}

// Any out-of-gamut patch turns the warning on. A new list always clears the selection, and
// listeners see the warning, the cleared selection and the data change in that order.
void PaletteWidget::onColorsChanged(QList<PatchInfo> colors)
{
    this->colors = colors;
    bool warn = false;
    for (const PatchInfo& patch : std::as_const(this->colors))
        warn = warn || patch.outOfGamut;
    emit sgGamutWarning(warn);
    selectedIndex = kNoPatch;
    emit sgSelectionChanged(kNoPatch);
    emit sgDataChanged();
    update();
}

void PaletteWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QStyleOption frameOption;
    frameOption.initFrom(this);
    frameOption.state = QStyle::State_Enabled;
    frameOption.rect = rect();
    style()->drawPrimitive(kRoundShadowFrame, &frameOption, &painter, this);

    if (colors.isEmpty()) {
        QFont font = QApplication::font();
        font.setPixelSize(25);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("Drag Spot Colors Here"));
        return;
    }

    for (int i = 0; i < colors.size(); ++i) {
        // The selection outline takes the palette's selection colour (the accent) so that it shows
        // on the light panel the strip sits on.
        if (i == selectedIndex)
            painter.setPen(QPen(palette().color(QPalette::Highlight), 4));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(colors.at(i).color);
        painter.drawRoundedRect(patchRect(i), 10, 10);
        if (colors.at(i).outOfGamut && !warningPicture.isNull()) {
            // Patch i spans x from 10 + 85 i to 84 + 85 i, so its middle is 47 + 85 i; vertically
            // it is 47.
            const QPoint centre(47 + kPitch * i, 47);
            painter.drawPixmap(centre.x() - warningPicture.width() / 2,
                               centre.y() - warningPicture.height() / 2, warningPicture);
        }
    }
}

void PaletteWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click in a gap keeps the current selection; a click past the last patch selects kNoPatch
    // and so clears it.
    const int index = patchIndexAt(event->position().toPoint().x());
    if (index != kInGap) {
        selectedIndex = index;
        emit sgSelectionChanged(index);
    }
    update();
}

void PaletteWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Other drags are ignored here, so their drops never reach dropEvent.
    const QMimeData* data = event->mimeData();
    if (data && (data->hasFormat(kCxfMimeType) || data->hasFormat(kUriListMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PaletteWidget::dropEvent(QDropEvent* event)
{
    emit sgDropReceived(event->mimeData());
    event->acceptProposedAction();
}
