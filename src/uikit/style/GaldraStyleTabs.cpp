/*
 * Paints tab bar tabs from skin pictures: drawTabShape lays a left end, a right end and a
 * stretched middle piece along the tab, and drawTabLabel then draws the icon, the text and the
 * focus frame on top. Both turn the painter a quarter turn for side tabs, so every piece is laid
 * out as for a horizontal tab. Both also save and restore the painter around their work.
 */
#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

using namespace GaldraDrawing;

void GaldraStyle::drawTabShape(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        const TabPictures pictures = tabPicturesFor(*tab);
        const QPixmap& leftEnd = imageAt(pictures.component, pictures.row, pictures.leftPart);
        const QPixmap& rightEnd = imageAt(pictures.component, pictures.row, pictures.rightPart);
        const QPixmap& middle = imageAt(pictures.component, pictures.row, SkinCatalog::IT);
        QRect rect = tab->rect;
        // Clipping is switched off so the clip region cannot cut the pictures; the restore at the
        // end switches it back.
        painter->setClipping(false);
        // The pictures are drawn for a tab on top; a tab at the side gets them turned down its length.
        if (!isHorizontalShape(tab->shape)) {
            // The origin moves to the tab's top right corner and turns by 90 degrees, so the new x
            // axis runs down the tab and the rectangle's width and height swap.
            painter->translate(rect.right() + 1, rect.y());
            painter->rotate(90);
            rect = QRect(0, 0, tab->rect.height(), tab->rect.width());
        }
        drawAt(painter, rect.x(), rect.y(), leftEnd);
        // The right end is aligned to the right edge, so both ends meet the rectangle's borders
        // whatever their widths.
        drawAt(painter, rect.right() + 1 - widthOf(rightEnd), rect.y(), rightEnd);
        const int ends = widthOf(leftEnd) + widthOf(rightEnd);
        // The middle fills the gap between the ends at the middle picture's own height. For a 100
        // px tab with 12 px ends it is 76 px wide from x 12; when the ends already cover the tab,
        // no middle is drawn.
        if (rect.width() > ends)
            drawStretched(painter,
                          QRect(rect.x() + widthOf(leftEnd), rect.y(), rect.width() - ends, heightOf(middle)),
                          middle);
    }
    painter->restore();
}

void GaldraStyle::drawTabLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab)
        return;
    QRect textRect = tab->rect;
    // East tabs turn clockwise about the right edge and west tabs anticlockwise about the bottom
    // edge, so the text runs along the tab; every other shape is drawn unturned.
    const bool east = tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast;
    const bool west = tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::TriangularWest;
    painter->save();
    if (east || west) {
        if (east) {
            painter->translate(textRect.right() + 1, textRect.y());
            painter->rotate(90);
        } else {
            painter->translate(textRect.x(), textRect.bottom() + 1);
            painter->rotate(-90);
        }
        textRect = QRect(0, 0, tab->rect.height(), tab->rect.width());
    }

    const int flags = Qt::AlignCenter | mnemonicFlags(proxy(), option, widget);
    const bool enabled = tab->state & State_Enabled;
    if (!tab->icon.isNull()) {
        QSize iconSize = tab->iconSize;
        // A negative size in the option means none was set, and the style's small icon size is
        // used instead.
        if (iconSize.width() < 0 || iconSize.height() < 0) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            iconSize = QSize(extent, extent);
        }
        const QPixmap icon = tab->icon.pixmap(iconSize, pixelRatioOf(painter),
                                              enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        drawAt(painter, textRect.left() + 6, textRect.center().y() - heightOf(icon) / 2, icon);
        // The text rectangle starts the requested icon width plus 4 px in from the label's left
        // edge, so with a 16 px icon the text is centred in the space from x 20.
        textRect.setLeft(textRect.left() + iconSize.width() + 4);
    }

    if (tab->state & State_Selected) {
        // A selected tab gets a shadow under its text, drawn first so the highlighted text lands
        // on top of it.
        drawItemTextShadow(painter, textRect, flags, tab->palette, enabled, tab->text,
                           QPalette::HighlightedText);
        proxy()->drawItemText(painter, textRect, flags, tab->palette, enabled, tab->text,
                              QPalette::HighlightedText);
    } else {
        proxy()->drawItemText(painter, textRect, flags, tab->palette, enabled, tab->text,
                              QPalette::WindowText);
    }

    if (tab->state & State_HasFocus) {
        const int frame = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*tab);
        // The focus frame is the tab rectangle inset by the frame width plus 2 px at the sides and
        // plus 1 px at the top and bottom.
        focus.rect = tab->rect.adjusted(frame + 2, frame + 1, -(frame + 2), -(frame + 1));
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
