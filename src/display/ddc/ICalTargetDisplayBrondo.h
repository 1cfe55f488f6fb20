#pragma once

// The patch target the monitor-control library calls back to show a patch.
class ICalTargetDisplayBrondo
{
public:
    virtual ~ICalTargetDisplayBrondo() = default;
    virtual bool DisplayPatchColor(bool) = 0;
};
