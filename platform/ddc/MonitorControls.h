#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// The adjustable controls of one monitor, each 0..100. A setter answers false when the monitor
// refused or did not take the value.
class MonitorControls
{
public:
    virtual ~MonitorControls() = default;

    virtual QString name() const = 0;
    virtual bool readBrightness(double* value) = 0;
    virtual bool setBrightness(double value) = 0;
    virtual bool readContrast(double* value) = 0;
    virtual bool setContrast(double value) = 0;
    virtual bool readGains(std::array<double, 3>* gains) = 0;
    virtual bool setGains(const std::array<double, 3>& gains) = 0;
    // How long the monitor takes to show a new control value, in milliseconds.
    virtual int settleMs() const = 0;
};

// Every control value of a monitor, as it was before the library changed any.
struct MonitorSettings
{
    double brightness = 0.0;
    double contrast = 0.0;
    std::array<double, 3> gains{};
};

bool readMonitorSettings(MonitorControls& controls, MonitorSettings* settings);
// Writes every value back, each even when an earlier one was refused; false when one was.
bool writeMonitorSettings(MonitorControls& controls, const MonitorSettings& settings);

// What names a monitor on the DDC/CI side: the first 128 bytes of its EDID and the bus it answers
// on (-1 when not known).
struct MonitorIdentity
{
    QByteArray edid;
    int bus = -1;
};

// Which of the DDC/CI monitors is the screen's: the one with its EDID; among several with that EDID
// (monitors of one model), the one on its bus. -1 when none is, or when it cannot be told which.
int chooseMonitor(const MonitorIdentity& screen, const QList<MonitorIdentity>& candidates);

enum class MonitorLookup
{
    Found,
    NoMonitor,   // nothing at the point, or no DDC bus at all
    NotSupported // a monitor that does not answer DDC/CI, or one that cannot be told from its twin
};

// Reads which screen lies where and what names its monitor. Only the GUI thread reads the screens;
// a look-up made on it refreshes what every other thread then uses.
void refreshMonitorLayout();

// The controls of the monitor at a desktop point: the virtual lab's monitor while a lab lives, else
// the DDC/CI monitor that matches the screen's EDID and connector.
std::unique_ptr<MonitorControls> findMonitorControls(int x, int y, MonitorLookup* lookup);
