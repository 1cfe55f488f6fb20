/*
 * A frameless, always-on-top label that shows a copy of the picture with white text drawn into it,
 * centred on the primary screen. It hides only once the minimum show time has passed and
 * hideWhenReady has been called, in either order.
 */
#include "TransparentSplashScreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TransparentSplashScreen::TransparentSplashScreen(const QPixmap& picture, const QString& text,
                                                 const QRect& textRect)
    : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The text is drawn on a copy, so the caller's pixmap is untouched; a null picture gets no
    // text.
    QPixmap composed = picture.copy();
    if (!composed.isNull()) {
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignTop | Qt::AlignRight | Qt::TextDontClip, text);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setPixmap(composed);
    resize(composed.size());

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // For example, a 1920×1080 screen at the origin and a 600×400 picture put the top-left
        // corner at (660, 340).
        QLabel::move(area.x() + area.width() / 2 - composed.width() / 2,
                     area.y() + area.height() / 2 - composed.height() / 2);
    }
    raise();
    // The timer is tied to this widget, so it does not fire after the widget is destroyed.
    QTimer::singleShot(kMinimumShowMs, this, &TransparentSplashScreen::canHideNow);
}

void TransparentSplashScreen::canHideNow()
{
    canHide = true;
    if (hideRequested)
        hide();
}

void TransparentSplashScreen::hideWhenReady()
{
    hideRequested = true;
    if (canHide)
        hide();
}

void TransparentSplashScreen::repaint()
{
    QLabel::repaint();
    // Flushes pending window-system requests after the immediate paint.
    QGuiApplication::sync();
}
