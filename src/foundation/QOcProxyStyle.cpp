/*
 * Changes only style hints. Four menu, combo-box and shortcut hints answer 0. Every other hint and
 * every drawing call goes unchanged to QProxyStyle, which forwards it to the wrapped base style.
 */
#include "QOcProxyStyle.h"

int QOcProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    // In Qt's terms, 0 here means four things: no delay before a sub-menu opens, a plain list
    // pop-up instead of a menu-like one for combo boxes, no sloppy path to an open sub-menu, and
    // no underlines under mnemonics. The option, widget and returnData are ignored for these
    // hints.
    switch (hint) {
    case SH_Menu_SubMenuPopupDelay:
    case SH_ComboBox_Popup:
    case SH_Menu_SloppySubMenus:
    case SH_UnderlineShortcut:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void QOcProxyStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                                 bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

// Paints exactly as the const override does; overload rules pick this one for calls on a non-const
// QOcProxyStyle.
void QOcProxyStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                                 bool enabled, const QString& text, QPalette::ColorRole textRole)
{
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

void QOcProxyStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                   const QPixmap& pixmap) const
{
    QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap);
}

void QOcProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void QOcProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
}

void QOcProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
