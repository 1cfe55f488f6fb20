#pragma once

// Drawing helpers shared by the files that make up GaldraStyle.

#include "GaldraStyle.h"

#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QTabBar>

namespace GaldraDrawing {

constexpr int GLOW_INTERVAL_MS = 33;
constexpr double GLOW_FULL_TURN = 6.283;
constexpr double GLOW_STEP = 0.10471666666666667;
// Fonts: 40/3 points everywhere, small print included, 16 for headings and tabs (single precision).
constexpr double BODY_POINT_SIZE = double(float(40.0 / 3.0));
constexpr double HEADING_POINT_SIZE = 16.0;
// Both scroll bar buttons together take this length of the bar.
constexpr int SCROLL_BAR_BUTTONS = 32;
constexpr int BUSY_BLOCK_WIDTH = 20;
// The default button's filled panel and the keyboard focus ring share the skin's corner radius.
constexpr double DEFAULT_PANEL_RADIUS = 6.0;
constexpr double FOCUS_RING_WIDTH = 2.0;
// Around a message box's text, as around a page's.
const QMargins MESSAGE_MARGINS(24, 20, 24, 16);

inline int widthOf(const QPixmap& picture)
{
    return picture.isNull() ? 0 : qRound(picture.width() / picture.devicePixelRatio());
}

inline int heightOf(const QPixmap& picture)
{
    return picture.isNull() ? 0 : qRound(picture.height() / picture.devicePixelRatio());
}

// Drawn at its top-left corner, natural size.
inline void drawAt(QPainter* painter, int x, int y, const QPixmap& picture)
{
    if (!picture.isNull())
        painter->drawPixmap(QPoint(x, y), picture);
}

// The whole picture scaled into the target.
inline void drawStretched(QPainter* painter, const QRect& target, const QPixmap& picture)
{
    if (!picture.isNull() && target.width() > 0 && target.height() > 0)
        painter->drawPixmap(target, picture);
}

inline void drawCentred(QPainter* painter, const QRect& rect, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    const QPoint centre = rect.center();
    const QRect own(0, 0, widthOf(picture), heightOf(picture));
    drawAt(painter, centre.x() - own.center().x(), centre.y() - own.center().y(), picture);
}

inline bool isRoundedShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
}

inline bool isHorizontalShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth;
}

inline int mnemonicFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget)
{
    int flags = Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

inline qreal pixelRatioOf(const QPainter* painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
}

struct TabPictures
{
    int component;
    int row;
    int leftPart;
    int rightPart;
};

inline TabPictures tabPicturesFor(const QStyleOptionTab& tab)
{
    TabPictures pictures;
    pictures.component = isRoundedShape(tab.shape) ? GaldraStyle::TabsSmall : GaldraStyle::TabsLarge;
    pictures.row = tab.state & QStyle::State_Selected ? 0 : 1;
    const bool rightToLeft = tab.direction == Qt::RightToLeft;
    const bool first = (tab.position == QStyleOptionTab::Beginning && !rightToLeft) ||
                       (tab.position == QStyleOptionTab::End && rightToLeft);
    const bool last = rightToLeft && isHorizontalShape(tab.shape) ? tab.position == QStyleOptionTab::Beginning
                                                                  : tab.position == QStyleOptionTab::End;
    pictures.leftPart =
        first || tab.position == QStyleOptionTab::OnlyOneTab ? SkinCatalog::IIL : SkinCatalog::IL;
    pictures.rightPart = last ? SkinCatalog::IIR : SkinCatalog::IR;
    return pictures;
}

} // namespace GaldraDrawing
