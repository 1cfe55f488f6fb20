/*
 * Draws skinned scroll bars and computes the rectangles of their sub-controls. drawScrollBar
 * paints the track, then asks the proxy's subControlRect for each requested sub-control's rect and
 * passes it to drawControl. drawScrollBarLine paints the arrow-button elements together with the
 * track cap and end beside each one. drawScrollBarSlider paints the thumb. Every picture comes
 * from the ScrollBar component, row 0 for horizontal bars and row 1 for vertical ones.
 */
#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <algorithm>

using namespace GaldraDrawing;

// Sub-line elements draw Button2 with ButtonIcon1, then the track's first cap and end just past
// the rect's right or bottom edge. Every other element draws Button1 with ButtonIcon2, then the
// second cap and end just before its left or top edge. Example: a horizontal sub-line rect ending
// at x 15 with a 4-pixel cap puts the cap at 16 to 19 and the end from 20.
void GaldraStyle::drawScrollBarLine(ControlElement element, const QStyleOption* option,
                                    QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return;
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    const bool horizontal = row == 0;
    const QRect rect = bar->rect;
    painter->save();
    if (element == CE_ScrollBarSubLine) {
        drawStretched(painter, rect, imageAt(ScrollBar, row, SkinCatalog::Button2));
        drawCentred(painter, rect, imageAt(ScrollBar, row, SkinCatalog::ButtonIcon1));
        const QPixmap& cap = imageAt(ScrollBar, row, SkinCatalog::TrackCap1);
        const QPixmap& end = imageAt(ScrollBar, row, SkinCatalog::TrackEnd1);
        if (horizontal) {
            drawStretched(painter, QRect(rect.right() + 1, rect.y(), widthOf(cap), rect.height()), cap);
            drawStretched(painter,
                          QRect(rect.right() + 1 + widthOf(cap), rect.y(), widthOf(end), rect.height()), end);
        } else {
            drawStretched(painter, QRect(rect.x(), rect.bottom() + 1, rect.width(), heightOf(cap)), cap);
            drawStretched(painter,
                          QRect(rect.x(), rect.bottom() + 1 + heightOf(cap), rect.width(), heightOf(end)),
                          end);
        }
    } else {
        drawStretched(painter, rect, imageAt(ScrollBar, row, SkinCatalog::Button1));
        drawCentred(painter, rect, imageAt(ScrollBar, row, SkinCatalog::ButtonIcon2));
        const QPixmap& cap = imageAt(ScrollBar, row, SkinCatalog::TrackCap2);
        const QPixmap& end = imageAt(ScrollBar, row, SkinCatalog::TrackEnd2);
        if (horizontal) {
            drawStretched(painter, QRect(rect.x() - widthOf(cap), rect.y(), widthOf(cap), rect.height()),
                          cap);
            drawStretched(
                painter, QRect(rect.x() - widthOf(cap) - widthOf(end), rect.y(), widthOf(end), rect.height()),
                end);
        } else {
            drawStretched(painter, QRect(rect.x(), rect.y() - heightOf(cap), rect.width(), heightOf(cap)),
                          cap);
            drawStretched(
                painter,
                QRect(rect.x(), rect.y() - heightOf(cap) - heightOf(end), rect.width(), heightOf(end)), end);
        }
    }
    painter->restore();
}

// The thumb keeps its picture's thickness and is centred across the bar when the bar is thicker.
// Example: a horizontal rect 16 high with a 10-pixel thumb gives off 3, top y+4 and bottom y+13,
// which is ten rows. The caps are drawn at natural size at each end, and the middle is stretched
// between them.
void GaldraStyle::drawScrollBarSlider(const QStyleOption* option, QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return;
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    const QPixmap& cap1 = imageAt(ScrollBar, row, SkinCatalog::ThumbCap1);
    const QPixmap& thumb = imageAt(ScrollBar, row, SkinCatalog::Thumb);
    const QPixmap& cap2 = imageAt(ScrollBar, row, SkinCatalog::ThumbCap2);
    const QRect rect = bar->rect;
    const int x = rect.x();
    const int y = rect.y();
    const int r = rect.right();
    const int b = rect.bottom();
    painter->save();
    if (row == 0) {
        int top = y;
        int bottom = b;
        if (rect.height() > heightOf(thumb)) {
            const int off = (rect.height() - heightOf(thumb)) / 2;
            top = y + off + 1;
            bottom = y + off + heightOf(thumb);
        }
        drawAt(painter, x, top, cap1);
        drawAt(painter, r - 1 - widthOf(cap2), top, cap2);
        const int start = x + widthOf(cap1);
        drawStretched(painter, QRect(start, top, r + 1 - widthOf(cap2) - start, bottom - top + 1), thumb);
    } else {
        int left = x;
        int right = r;
        if (rect.width() > widthOf(thumb)) {
            const int off = (rect.width() - widthOf(thumb)) / 2;
            left = x + off + 1;
            right = x + off + widthOf(thumb);
        }
        drawAt(painter, left, y, cap1);
        drawAt(painter, left, b - 1 - heightOf(cap2), cap2);
        const int start = y + heightOf(cap1);
        drawStretched(painter, QRect(left, start, right - left + 1, b - heightOf(cap2) - start), thumb);
    }
    painter->restore();
}

void GaldraStyle::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    painter->save();
    // The track is stretched over the whole bar first, so the pieces paint over it.
    drawStretched(painter, bar->rect, imageAt(ScrollBar, row, SkinCatalog::Track));
    // Fusion paints its scroll bars in one piece; the skin is drawn element by element, the way Qt's
    // common style composes a scroll bar.
    const std::pair<SubControl, ControlElement> pieces[] = {
        {SC_ScrollBarSubLine, CE_ScrollBarSubLine}, {SC_ScrollBarAddLine, CE_ScrollBarAddLine},
        {SC_ScrollBarSubPage, CE_ScrollBarSubPage}, {SC_ScrollBarAddPage, CE_ScrollBarAddPage},
        {SC_ScrollBarFirst, CE_ScrollBarFirst},     {SC_ScrollBarLast, CE_ScrollBarLast},
        {SC_ScrollBarSlider, CE_ScrollBarSlider}};
    for (const auto& [subControl, element] : pieces) {
        // Sub-controls that are not requested, or whose rect comes back invalid, are skipped.
        if (!(bar->subControls & subControl))
            continue;
        QStyleOptionSlider piece(*bar);
        piece.rect = proxy()->subControlRect(CC_ScrollBar, bar, subControl, widget);
        if (!piece.rect.isValid())
            continue;
        // Only the active sub-control keeps Sunken and MouseOver, so pressing one arrow does not
        // show every piece pressed.
        if (!(bar->activeSubControls & subControl))
            piece.state &= ~(State_Sunken | State_MouseOver);
        // Going through proxy() lets any style wrapping this one handle each element.
        proxy()->drawControl(element, &piece, painter, widget);
    }
    painter->restore();
}

QRect GaldraStyle::scrollBarRect(const QStyleOptionComplex* option, SubControl subControl,
                                 const QRect& base) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int row = horizontal ? 0 : 1;
    const QRect rect = bar->rect;
    const int x = rect.left();
    const int y = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int length = horizontal ? rect.width() : rect.height();
    const QPixmap& cap1 = imageAt(ScrollBar, row, SkinCatalog::TrackCap1);
    const QPixmap& cap2 = imageAt(ScrollBar, row, SkinCatalog::TrackCap2);
    const int c1 = horizontal ? widthOf(cap1) : heightOf(cap1);
    const int c2 = horizontal ? widthOf(cap2) : heightOf(cap2);
    // e, the base style's scroll-bar extent, is also the length given to each line button.
    const int e = baseStyle()->pixelMetric(PM_ScrollBarExtent, bar, nullptr);
    const int sliderMin = baseStyle()->pixelMetric(PM_ScrollBarSliderMin, bar, nullptr);
    // avail, the slider's travel, is the bar's length less both track caps and SCROLL_BAR_BUTTONS
    // (32).
    const int avail = length - c1 - c2 - SCROLL_BAR_BUTTONS;

    // In 64 bits: the range of a full int scroll bar does not fit in an int.
    const qint64 range = qint64(bar->maximum) - qint64(bar->minimum);
    int sliderLength = avail;
    // The slider takes pageStep/(range+pageStep) of avail. It is raised to sliderMin if shorter
    // and capped at avail; a zero range leaves it the whole of avail. Example: range 100, pageStep
    // 20 and avail 120 give 20*120/120 = 20.
    if (range != 0) {
        const qint64 denominator = range + bar->pageStep;
        qint64 computed = denominator > 0 ? qint64(bar->pageStep) * avail / denominator : avail;
        // Ranges above 1073741823 pin the length to sliderMin.
        if (computed < sliderMin || range > 1073741823)
            computed = sliderMin;
        sliderLength = int(std::min<qint64>(computed, avail));
    }
    // QStyle::sliderPositionFromValue maps the position into 0 to avail - sliderLength, reversed
    // when upsideDown is set.
    const int position = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                 avail - sliderLength, bar->upsideDown);
    // start is an offset from the bar's origin, not an absolute coordinate.
    const int start = c1 + position + 17;

    // span builds a rect from two inclusive corners.
    const auto span = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    switch (subControl) {
    case SC_ScrollBarSubLine:
        return horizontal ? span(x, y, x + e - 1, b) : span(x, y, r, y + e - 1);
    case SC_ScrollBarAddLine:
        return horizontal ? span(r - 15, y, r - 16 + e, b) : span(x, b - 15, r, b - 16 + e);
    case SC_ScrollBarSubPage:
        return horizontal ? span(x + e, y, start - 1, b) : span(x, y + e, r, start - 1);
    // The add-page and slider rects use 0 and b - y on the cross axis, which places them relative
    // to the bar.
    case SC_ScrollBarAddPage:
        return horizontal ? span(start + sliderLength, 0, e + avail - 1, b - y)
                          : span(0, start + sliderLength, r - x, e + avail - 1);
    case SC_ScrollBarSlider:
        return horizontal ? span(start, 0, start + sliderLength - 1, b - y)
                          : span(0, start, r - x, start + sliderLength - 1);
    case SC_ScrollBarGroove:
        return horizontal ? span(x + e, y, r + e, b) : span(x, y + e, r, b + e);
    // Any other sub-control gets base back unchanged.
    default:
        return base;
    }
}
