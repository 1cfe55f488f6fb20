/*
 * Adapts a shared VirtualDisplay to the MonitorControls interface. Reads always succeed and report
 * the display's current settings. Each setter first calls takeWrite on the display, refuses if it
 * returns false, and clamps every value to 0–100 before applying it.
 */
#include "LabMonitorControls.h"

#include "VirtualDisplay.h"

#include <QtGlobal>

LabMonitorControls::LabMonitorControls(std::shared_ptr<VirtualDisplay> display) : mDisplay(std::move(display))
{
}

QString LabMonitorControls::name() const
{
    return mDisplay->description().name;
}

bool LabMonitorControls::writable() const
{
    // takeWrite is called once for each set request, and its answer alone decides whether that
    // request is refused.
    return mDisplay->takeWrite();
}

bool LabMonitorControls::readBrightness(double* value)
{
    *value = mDisplay->brightness();
    return true;
}

bool LabMonitorControls::setBrightness(double value)
{
    if (!writable())
        return false;
    mDisplay->setBrightness(qBound(0.0, value, 100.0));
    return true;
}

bool LabMonitorControls::readContrast(double* value)
{
    *value = mDisplay->contrast();
    return true;
}

bool LabMonitorControls::setContrast(double value)
{
    if (!writable())
        return false;
    mDisplay->setContrast(qBound(0.0, value, 100.0));
    return true;
}

bool LabMonitorControls::readGains(std::array<double, 3>* gains)
{
    *gains = mDisplay->rgbGains();
    return true;
}

bool LabMonitorControls::setGains(const std::array<double, 3>& gains)
{
    if (!writable())
        return false;
    // Each gain is clamped on its own, and all three channels are applied in a single call.
    mDisplay->setRgbGains(qBound(0.0, gains[0], 100.0), qBound(0.0, gains[1], 100.0),
                          qBound(0.0, gains[2], 100.0));
    return true;
}
