#pragma once

#include "IWindowPositionModel.h"

#include <QRect>
#include <QSize>

class IQtWrapper;

// Moves windows onto the monitors of the display enumeration: centres the main window on the principal
// monitor, moves the active window onto a chosen monitor, tells which monitor holds the active window
// and gives the top-left points of the screens. Screens and the active window come from the Qt wrapper,
// except in the two class operations. GUI thread only.
class WindowPositionModel : public IWindowPositionModel
{
public:
    explicit WindowPositionModel(IQtWrapper& qtWrapper);

    void setMonitorsInfo(QList<MonitorInfo*> monitors) override;
    bool setMainWindowPosition(const QString& name) override;
    int getSelectedMonitorIndex(const QString& name) override;
    void setTopLeftPositionFromScreenIndex(QWidget* window, int screenIndex) override;
    QPoint getMainWindowTofLeftCoordinates(QString name) override;
    QPoint getMainWindowTofLeftCoordinates(int screenIndex) override;
    int getMonitorIndex() override;
    QString getMonitorNameFromIndex(int displayIndex) override;
    QPoint getWindowTopLeftCoordinates(int screenIndex) override;
    QPoint getWindowTopLeftCoordinates(QString name) override;
    bool setWindowPosition(const QString& name) override;

    // Centres the window in the available area of the principal (primary) monitor.
    void centerMainWindowOnPrincipalMonitor(QWidget& window);

    // The main window's fixed size on a principal screen whose available area is this high: the form's
    // 980 x 680, taller (up to MAIN_WINDOW_TALL_HEIGHT) where the screen has room for it and the window's
    // frame, so that the side panel lists every step of a branch.
    static QSize mainWindowSizeFor(int availableHeight);
    // The same for the principal screen of the toolkit; the form's size without a screen.
    static QSize mainWindowSize();
    static constexpr int MAIN_WINDOW_WIDTH = 980;
    static constexpr int MAIN_WINDOW_HEIGHT = 680;
    static constexpr int MAIN_WINDOW_TALL_HEIGHT = 840;
    // A main window below this height (a laptop screen) lays out its side panel closer: a smaller header
    // picture beside the branch's name and less room around the step list, so that every step of the
    // longest branch still shows whole down to the form's height.
    static constexpr int ROOMY_SIDE_PANEL_HEIGHT = 790;
    static bool compactSidePanel() { return mainWindowSize().height() < ROOMY_SIDE_PANEL_HEIGHT; }

    // The top-left corner of the screen's available area; (0, 0) for a negative index or a missing screen.
    static QPoint getWindowTopLeftCoordinatesS(int screenIndex);
    // Screens taken to stand side by side from left to right: the sum of the widths of the screens before
    // (or the screen's own left when it is negative) and the screen's top; (0, 0) for a negative index.
    static QPoint getMainWindowTofLeftCoordinatesS(int screenIndex);

private:
    // The available area of screen i from the wrapper; the default screen's for -1; empty when none.
    QRect availableGeometry(int screenIndex);
    static QPoint sideBySideTopLeft(const QList<QRect>& geometries, int screenIndex);

    IQtWrapper& mQtWrapper;
    QList<MonitorInfo*> mMonitors;
};
