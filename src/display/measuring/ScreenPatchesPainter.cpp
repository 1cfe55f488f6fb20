/*
 * Fills a widget with the patch colour from its paint event and records that colour on the widget
 * as a property. startPainting switches painting on and off. The message methods only store text
 * and a flag for callers to query.
 */
#include "ScreenPatchesPainter.h"

#include <QPainter>
#include <QWidget>

ScreenPatchesPainter* ScreenPatchesPainter::factory(Logger* logger)
{
    // X11 and Wayland leave a window's pixels alone while the display profile changes: the base painter
    // serves.
    return new ScreenPatchesPainter(logger);
}

ScreenPatchesPainter::ScreenPatchesPainter(Logger* log) : logger(log) {}

void ScreenPatchesPainter::startPainting(bool on)
{
    painting = on;
}

void ScreenPatchesPainter::paintOnScreen(QWidget* widget, QColor color, int monitorIndex)
{
    Q_UNUSED(monitorIndex);
    if (!widget)
        return;
    // When nothing is painted, the property is cleared, so a reader sees no patch instead of the
    // last colour.
    if (!painting || !color.isValid()) {
        widget->setProperty(PATCH_PROPERTY, QVariant());
        return;
    }
    // setup is virtual and gets the widget before each fill; here it does nothing.
    setup(widget);
    QPainter painter(widget);
    painter.fillRect(0, 0, widget->width(), widget->height(), color);
    widget->setProperty(PATCH_PROPERTY, QVariant::fromValue(color.rgb()));
}

void ScreenPatchesPainter::setup(QWidget* widget)
{
    Q_UNUSED(widget);
}

void ScreenPatchesPainter::showMessage(QString const& text)
{
    message = text;
    messageShown = true;
}

void ScreenPatchesPainter::hideMessage()
{
    messageShown = false;
}
