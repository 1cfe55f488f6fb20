#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

// The point that names a monitor to the platform and to the monitor-control library: its top-left
// corner moved 10 pixels right and down; a point on no screen for an index without a screen.
inline QPoint screenPointOf(int monitorIndex)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (monitorIndex < 0 || monitorIndex >= screens.size())
        return {-1000000, -1000000};
    const QRect r = screens.at(monitorIndex)->geometry();
    return {r.x() + 10, r.y() + 10};
}
