/*
 * Maps monitor names from the stored MonitorInfo records to screen indexes and moves windows into
 * those screens' available areas. The instance methods read screens and the active window through
 * the IQtWrapper, and setMonitorsInfo() must come first for name lookups and positioning to find
 * anything. The static ...S functions and the size functions read QGuiApplication directly. A
 * position is either a screen's own top-left or one computed as if the screens stood side by side
 * in list order.
 */
#include "WindowPositionModel.h"

#include "IQtWrapper.h"
#include "MonitorInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Reads the toolkit directly, for the static functions that have no wrapper.
QList<QRect> toolkitAvailableGeometries()
{
    QList<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        geometries.append(screen->availableGeometry());
    return geometries;
}

// The offset that centres a window of the given size in an area of the given size; integer halves.
QPoint centringOffset(const QRect& area, const QWidget& window)
{
    // Uses the client geometry, not the frame. An area of 1920 x 1040 and a window of 980 x 680
    // give an offset of (470, 180); a window larger than the area gives a negative offset.
    const QRect geometry = window.geometry();
    return QPoint((area.width() - geometry.width()) / 2, (area.height() - geometry.height()) / 2);
}

} // namespace

WindowPositionModel::WindowPositionModel(IQtWrapper& qtWrapper) : mQtWrapper(qtWrapper) {}

void WindowPositionModel::setMonitorsInfo(QList<MonitorInfo*> monitors)
{
    mMonitors = monitors;
}

int WindowPositionModel::getSelectedMonitorIndex(const QString& name)
{
    int index = -1;
    // The loop has no break, so among records with the same display name the last one wins. Null
    // records are skipped and no match gives -1. The answer is the record's display id, not its
    // position in the list.
    for (const MonitorInfo* monitor : std::as_const(mMonitors)) {
        if (monitor && monitor->monitorDisplayName == name)
            index = int(monitor->monitorDisplayId);
    }
    return index;
}

QString WindowPositionModel::getMonitorNameFromIndex(int displayIndex)
{
    QString name;
    for (const MonitorInfo* monitor : std::as_const(mMonitors)) {
        if (monitor && int(monitor->monitorDisplayId) == displayIndex)
            name = monitor->monitorName;
    }
    return name;
}

QRect WindowPositionModel::availableGeometry(int screenIndex)
{
    const QList<QRect> geometries = mQtWrapper.getAvailableGeometries();
    // Any negative index means the default screen; an index past the last screen gives an empty
    // rectangle.
    if (screenIndex < 0)
        screenIndex = mQtWrapper.getPrimaryScreenIndex();
    if (screenIndex < 0 || screenIndex >= geometries.size())
        return QRect();
    return geometries.at(screenIndex);
}

QPoint WindowPositionModel::getWindowTopLeftCoordinatesS(int screenIndex)
{
    if (screenIndex < 0)
        return QPoint(0, 0);
    const QList<QRect> geometries = toolkitAvailableGeometries();
    if (screenIndex >= geometries.size())
        return QPoint(0, 0);
    return geometries.at(screenIndex).topLeft();
}

QPoint WindowPositionModel::getWindowTopLeftCoordinates(int screenIndex)
{
    return getWindowTopLeftCoordinatesS(screenIndex);
}

QPoint WindowPositionModel::getWindowTopLeftCoordinates(QString name)
{
    return getWindowTopLeftCoordinates(getSelectedMonitorIndex(name));
}

QPoint WindowPositionModel::sideBySideTopLeft(const QList<QRect>& geometries, int screenIndex)
{
    if (screenIndex < 0 || screenIndex >= geometries.size())
        return QPoint(0, 0);
    const QRect& area = geometries.at(screenIndex);
    int x = area.x();
    // A screen with a non-negative left is placed after the widths of the screens before it:
    // widths 1920 and 1280 put screen 2 at x = 3200, whatever its real left. A screen left of the
    // origin keeps its own x.
    if (x >= 0) {
        x = 0;
        for (int i = 0; i < screenIndex; ++i)
            x += geometries.at(i).width();
    }
    return QPoint(x, area.y());
}

QPoint WindowPositionModel::getMainWindowTofLeftCoordinatesS(int screenIndex)
{
    return sideBySideTopLeft(toolkitAvailableGeometries(), screenIndex);
}

QPoint WindowPositionModel::getMainWindowTofLeftCoordinates(int screenIndex)
{
    return getMainWindowTofLeftCoordinatesS(screenIndex);
}

QPoint WindowPositionModel::getMainWindowTofLeftCoordinates(QString name)
{
    return getMainWindowTofLeftCoordinates(getSelectedMonitorIndex(name));
}

void WindowPositionModel::setTopLeftPositionFromScreenIndex(QWidget* window, int screenIndex)
{
    if (window)
        window->move(getWindowTopLeftCoordinates(screenIndex));
}

int WindowPositionModel::getMonitorIndex()
{
    const QWidget* window = mQtWrapper.getActiveWindow();
    if (!window)
        return -1;
    const QRect geometry = window->geometry();
    const QList<QRect> geometries = mQtWrapper.getAvailableGeometries();
    // Only screens that have a monitor record count, and the whole window must lie inside one
    // available area; a window across two screens gives -1.
    const int count = std::min(int(mMonitors.size()), int(geometries.size()));
    for (int i = 0; i < count; ++i) {
        if (geometries.at(i).contains(geometry))
            return i;
    }
    return -1;
}

bool WindowPositionModel::setWindowPosition(const QString& name)
{
    // False only without monitor records. With no active window nothing moves, but the answer is
    // still true.
    if (mMonitors.isEmpty())
        return false;
    const QRect area = availableGeometry(getSelectedMonitorIndex(name));
    QWidget* window = mQtWrapper.getActiveWindow();
    if (!window)
        return true;
    // Centred in the chosen screen's available area, wherever that area lies on the desktop (a name that
    // matches no monitor gives the default screen).
    window->move(area.topLeft() + centringOffset(area, *window));
    return true;
}

bool WindowPositionModel::setMainWindowPosition(const QString& name)
{
    if (mMonitors.isEmpty())
        return false;
    const int index = getSelectedMonitorIndex(name);
    QList<QRect> geometries = mQtWrapper.getAvailableGeometries();
    // Trimmed to the monitor count, so both the range check and the side-by-side sum see only
    // screens that have a record.
    geometries = geometries.mid(0, mMonitors.size());
    QWidget* window = mQtWrapper.getActiveWindow();
    if (!window)
        return true;
    // A name without a monitor, or a monitor beyond the screens measured: the window stays where it is.
    if (index < 0 || index >= geometries.size())
        return true;
    const QRect& area = geometries.at(index);
    window->move(sideBySideTopLeft(geometries, index) + centringOffset(area, *window));
    return true;
}

QSize WindowPositionModel::mainWindowSizeFor(int availableHeight)
{
    // Room kept for the window manager's title bar and frame.
    constexpr int frameAllowance = 64;
    // An available height of 1040 gives 976, capped at 840; 768 gives 704; 600 or a missing screen
    // (0) gives the floor of 680.
    const int height =
        std::clamp(availableHeight - frameAllowance, MAIN_WINDOW_HEIGHT, MAIN_WINDOW_TALL_HEIGHT);
    return QSize(MAIN_WINDOW_WIDTH, height);
}

QSize WindowPositionModel::mainWindowSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return mainWindowSizeFor(screen ? screen->availableGeometry().height() : 0);
}

void WindowPositionModel::centerMainWindowOnPrincipalMonitor(QWidget& window)
{
    const QList<QRect> geometries = mQtWrapper.getAvailableGeometries();
    // Without screens the window stays where it is.
    if (geometries.isEmpty())
        return;
    // The first screen in the wrapper's list, not the one getPrimaryScreenIndex() names.
    const QRect area = geometries.first();
    // The available area's own offset counts: a panel at the top or left, or a principal screen that does
    // not start at the desktop's origin.
    window.move(area.topLeft() + centringOffset(area, window));
}
