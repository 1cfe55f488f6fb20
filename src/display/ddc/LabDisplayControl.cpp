/*
 * A negative index never has a backlight; otherwise the lab's description of that display decides,
 * and findBacklight wraps the display in a new LabBacklight only then.
 */
#include "LabDisplayControl.h"

#include "LabBacklight.h"
#include "VirtualLab.h"

bool LabDisplayControl::hasBacklight(int monitorIndex) const
{
    return monitorIndex >= 0 && mLab.display(monitorIndex).description().backlight;
}

std::unique_ptr<IBacklight> LabDisplayControl::findBacklight(int monitorIndex) const
{
    if (!hasBacklight(monitorIndex))
        return nullptr;
    return std::make_unique<LabBacklight>(mLab.display(monitorIndex));
}
