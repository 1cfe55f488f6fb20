#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;
struct MonitorInfo;

// Knows the monitors of the last display enumeration and places windows on them.
class IWindowPositionModel
{
public:
    virtual ~IWindowPositionModel() = default;

    // The records are not owned and must stay valid while they are in the list.
    virtual void setMonitorsInfo(QList<MonitorInfo*> monitors) = 0;
    virtual bool setMainWindowPosition(const QString& name) = 0;
    virtual int getSelectedMonitorIndex(const QString& name) = 0;
    virtual void setTopLeftPositionFromScreenIndex(QWidget* window, int screenIndex) = 0;
    virtual QPoint getMainWindowTofLeftCoordinates(QString name) = 0;
    virtual QPoint getMainWindowTofLeftCoordinates(int screenIndex) = 0;
    virtual int getMonitorIndex() = 0;
    virtual QString getMonitorNameFromIndex(int displayIndex) = 0;
    virtual QPoint getWindowTopLeftCoordinates(int screenIndex) = 0;
    virtual QPoint getWindowTopLeftCoordinates(QString name) = 0;
    virtual bool setWindowPosition(const QString& name) = 0;
};
