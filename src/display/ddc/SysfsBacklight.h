#pragma once

#include "IBacklight.h"

#include <functional>
#include <memory>

// A backlight of the kernel's backlight class: <folder>/<device>/brightness and max_brightness. The
// level is written to brightness; where the user may not write it or the kernel refuses the value, it
// goes through logind's Session.SetBrightness on the system bus, which lets the seat's user set it.
// Every write is read back.
class SysfsBacklight : public IBacklight
{
public:
    enum Error
    {
        NoError = 0,
        Unreadable = 1, // brightness or max_brightness could not be read
        Refused = 2,    // the write, or logind, was refused
        NotTaken = 3    // the device answered but shows another value afterwards
    };

    // Asks the session manager to set a device's brightness; true when it accepted.
    using SessionSetter = std::function<bool(const QString& device, int value)>;

    // The device of the folder with both files whose kernel type comes first (firmware, platform, raw,
    // then one without a type; name order among equals), or none. Without a setter, logind over the
    // system bus.
    static std::unique_ptr<SysfsBacklight>
    find(const QString& folder = QStringLiteral("/sys/class/backlight"), SessionSetter sessionSetter = {});
    static bool setThroughLogind(const QString& device, int value);

    int setLevel(double level) override;
    bool readLevel(double* level) override;
    QString name() const override { return mName; }
    int maximum() const { return mMaximum; }

private:
    SysfsBacklight(const QString& path, const QString& name, int maximum, SessionSetter sessionSetter);

    QString mPath;
    QString mName;
    int mMaximum;
    SessionSetter mSessionSetter;
};
