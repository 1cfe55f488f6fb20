#pragma once

#include "IActiveMonitorSource.h"
#include "MonitorInfo.h"

#include "VirtualLab.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace InstrumentTest {

// Names the settings store and the logs the way the program does, and lets measurement sets turn
// spectra into lux through the program's colour transform.
void setUpApplication();

// A lab without noise whose instruments calibrate at once.
std::unique_ptr<VirtualLab> makeLab();

// The text of a log file of this run.
QString readLog(const QString& fileName);

// The display branch's displays as the colorimeter's adapter reads them.
class MonitorSource : public IActiveMonitorSource
{
public:
    int monitorIndex() const override { return index; }
    int monitorCount() const override { return monitors.size(); }
    MonitorInfo* getActiveMonitorInfo() const override;

    QList<MonitorInfo*> monitors;
    int index = -1;
};

// A window filling the primary screen with one colour, as the program paints a patch.
class ScreenPatch
{
public:
    ScreenPatch();
    ~ScreenPatch();
    // Paints the colour and waits until it is on screen.
    bool paint(const QColor& colour);

private:
    std::unique_ptr<QWidget> mWidget;
};

} // namespace InstrumentTest
