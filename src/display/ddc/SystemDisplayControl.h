#pragma once

#include "IDisplayControlBackend.h"

#include <QString>

// The machine's displays: a built-in panel (eDP, LVDS, DSI connector) has the kernel's backlight.
class SystemDisplayControl : public IDisplayControlBackend
{
public:
    explicit SystemDisplayControl(const QString& backlightFolder = QStringLiteral("/sys/class/backlight"))
        : mFolder(backlightFolder)
    {
    }

    bool hasBacklight(int monitorIndex) const override;
    std::unique_ptr<IBacklight> findBacklight(int monitorIndex) const override;

private:
    QString mFolder;
};
