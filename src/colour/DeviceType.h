#pragma once

// Kind of device a profile record belongs to; it chooses the record's settings section.
enum DeviceType : int
{
    // Only in a record read back: nothing was stored for the device.
    DEVICE_TYPE_NOT_FOUND = -1,
    DEVICE_TYPE_DISPLAY = 0,
    // One record per printer and paper.
    DEVICE_TYPE_PRINTER = 1,
    // Kept beside the displays.
    DEVICE_TYPE_PROJECTOR = 2
};
