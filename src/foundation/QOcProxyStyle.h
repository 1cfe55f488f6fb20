/*
 * Declares a QProxyStyle subclass that inherits the base constructors, so it can wrap a style
 * given by name or as an object. styleHint is the only override that changes behaviour.
 */
#pragma once

#include <QProxyStyle>

// Proxy style that turns off sub-menu delays and sloppy paths, the combo pop-up menu and shortcut underlines.
class QOcProxyStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // The defaults mirror QStyle::styleHint, so a hint can be asked for with its enum alone.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Overrides QStyle's const drawItemText. The overload below differs only in constness, so it
    // overrides nothing and is chosen only for calls on a non-const object of this class.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    // Same parameters, not const: reached only through this class.
    virtual void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                              bool enabled, const QString& text,
                              QPalette::ColorRole textRole = QPalette::NoRole);
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
