/*
 * Gives a display the kernel backlight only when its output is a built-in connector. Any built-in
 * index gets the same device that find picks from the folder.
 */
#include "SystemDisplayControl.h"

#include "DisplayServices.h"
#include "SysfsBacklight.h"

namespace {
bool isBuiltIn(int monitorIndex)
{
    DisplayServices::Status status = DisplayServices::Success;
    // The first entry with the index decides; an index with no entry is not built in.
    for (const DisplayEntry& entry : DisplayServices::displays(&status)) {
        if (entry.index != monitorIndex)
            continue;
        const QString& output = entry.outputName;
        return output.startsWith(QLatin1String("eDP")) || output.startsWith(QLatin1String("LVDS")) ||
               output.startsWith(QLatin1String("DSI"));
    }
    return false;
}
} // namespace

bool SystemDisplayControl::hasBacklight(int monitorIndex) const
{
    // A SysfsBacklight is built here and dropped only to learn that one exists.
    return isBuiltIn(monitorIndex) && SysfsBacklight::find(mFolder) != nullptr;
}

std::unique_ptr<IBacklight> SystemDisplayControl::findBacklight(int monitorIndex) const
{
    if (!isBuiltIn(monitorIndex))
        return nullptr;
    return SysfsBacklight::find(mFolder);
}
