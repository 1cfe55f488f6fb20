#pragma once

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

enum class MonitorLookup
{
    Found,
    NoMonitor,   // nothing at the point, or no DDC bus at all
    NotSupported // a monitor that does not answer DDC/CI
};

// The controls of the monitor at a desktop point: the virtual lab's monitor while a lab lives, else
// the DDC/CI monitor whose EDID matches the screen's.
std::unique_ptr<MonitorControls> findMonitorControls(int x, int y, MonitorLookup* lookup);
