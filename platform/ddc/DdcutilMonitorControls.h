#pragma once

#include "MonitorControls.h"

// The controls of a real monitor over DDC/CI through libddcutil: VCP brightness (0x10), contrast
// (0x12) and the video gains of red, green and blue (0x16, 0x18, 0x1A). Every write is read back;
// a value the monitor did not take counts as refused.
class DdcutilMonitorControls : public MonitorControls
{
public:
    ~DdcutilMonitorControls() override;

    // The DDC/CI monitor of a screen, matched by EDID and, among monitors of one model, by I2C bus (a
    // screen without EDID matches none).
    static std::unique_ptr<MonitorControls> open(const MonitorIdentity& screen, MonitorLookup* lookup);
    // The I2C bus of a DRM connector ("DP-1", as RandR names it), from the kernel's DRM folder; -1 when
    // it has none there.
    static int busOfConnector(const QString& connector,
                              const QString& drmFolder = QStringLiteral("/sys/class/drm"));

    QString name() const override { return mName; }
    bool readBrightness(double* value) override;
    bool setBrightness(double value) override;
    bool readContrast(double* value) override;
    bool setContrast(double value) override;
    bool readGains(std::array<double, 3>* gains) override;
    bool setGains(const std::array<double, 3>& gains) override;
    int settleMs() const override { return 300; }

private:
    DdcutilMonitorControls(void* handle, const QString& name);
    bool readFeature(unsigned char code, double* percent);
    bool writeFeature(unsigned char code, double percent);

    void* mHandle;
    QString mName;
};
