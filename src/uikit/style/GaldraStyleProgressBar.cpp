#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <algorithm>

using namespace GaldraDrawing;

void GaldraStyle::drawProgressBar(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    const int tT = heightOf(imageAt(FrameThin, 0, SkinCatalog::T));
    const int bT = heightOf(imageAt(FrameThin, 0, SkinCatalog::B));
    const int lW = widthOf(imageAt(FrameThin, 0, SkinCatalog::L));
    const int rW = widthOf(imageAt(FrameThin, 0, SkinCatalog::R));
    const QPixmap& groove = singlePicture(SkinCatalog::ProgressGroove);
    const QPixmap& indicator = singlePicture(SkinCatalog::ProgressIndicator);
    const int gH = heightOf(groove);

    // The frame always shows its first row, and is no taller than the groove needs.
    QStyleOption frame(*option);
    frame.state &= State_Enabled;
    const QRect rect = option->rect;
    if (rect.height() > (tT + 1) + (bT + 1) + gH)
        frame.rect.setBottom(rect.y() + tT + bT + gH + 1);
    drawBorder(painter, FrameThin, &frame);

    const int x0 = rect.x() + lW + 1;
    const int y0 = rect.y() + tT + 1;
    const int grooveWidth = rect.right() - rW - x0;
    const int grooveHeight = frame.rect.bottom() - bT - y0;
    if (grooveWidth > 0 && grooveHeight > 0) {
        if (!groove.isNull())
            painter->drawTiledPixmap(QRect(x0, y0, grooveWidth, grooveHeight), groove);

        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (bar && !indicator.isNull()) {
            if (bar->minimum == 0 && bar->maximum == 0) {
                // Busy: a block that moves on with each value; it never leaves the groove, whatever the
                // value.
                const int block = std::min(BUSY_BLOCK_WIDTH, grooveWidth);
                const qint64 travel = grooveWidth - block;
                const qint64 offset = travel > 0 ? ((qint64(bar->progress) % travel) + travel) % travel : 0;
                painter->drawTiledPixmap(QRect(x0 + int(offset), y0, block, grooveHeight), indicator);
            } else if (bar->progress >= bar->minimum) {
                // A range of one value is complete once the bar has it; no division by an empty range.
                const double range = double(bar->maximum) - double(bar->minimum);
                const double fraction =
                    range > 0 ? float((double(bar->progress) - double(bar->minimum)) / range) : 1.0;
                const int filled =
                    std::clamp(int(grooveWidth * std::clamp(fraction, 0.0, 1.0)), 0, grooveWidth);
                if (filled > 0)
                    painter->drawTiledPixmap(QRect(x0, y0, filled, grooveHeight), indicator);
            }
        }
    }
    painter->restore();
}
