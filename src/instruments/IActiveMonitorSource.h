#pragma once

struct MonitorInfo;

// What the colorimeter's adapter reads of the display branch: the display being calibrated.
// The display branch data provides it.
class IActiveMonitorSource
{
public:
    virtual ~IActiveMonitorSource() = default;

    // Index of the display being calibrated in the list of displays found; -1 when none is chosen.
    virtual int monitorIndex() const = 0;
    // The number of displays found.
    virtual int monitorCount() const = 0;
    // The entry at monitorIndex(), owned by the source; null when the index names no entry.
    virtual MonitorInfo* getActiveMonitorInfo() const = 0;
};
