#pragma once

#include "MonitorControls.h"

#include <memory>

class VirtualDisplay;

// The controls of the virtual lab's monitor of a screen. The monitor is shared: a worker may still set
// it after the lab is gone.
class LabMonitorControls : public MonitorControls
{
public:
    explicit LabMonitorControls(std::shared_ptr<VirtualDisplay> display);

    QString name() const override;
    bool readBrightness(double* value) override;
    bool setBrightness(double value) override;
    bool readContrast(double* value) override;
    bool setContrast(double value) override;
    bool readGains(std::array<double, 3>* gains) override;
    bool setGains(const std::array<double, 3>& gains) override;
    int settleMs() const override { return 0; }

private:
    bool writable() const;

    std::shared_ptr<VirtualDisplay> mDisplay;
};
