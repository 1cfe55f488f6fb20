#pragma once

// Where the spectrophotometer's dial stands (the third-generation colorimeter's diffuser: away is 1,
// over the lens is 4).
enum DeviceDialPosition
{
    DIAL_POSITION_MEASURE = 1,     // reflective and emissive modes
    DIAL_POSITION_CALIBRATION = 2, // the current mode is empty
    DIAL_POSITION_PROJECTOR = 3,   // emission only
    DIAL_POSITION_AMBIENT = 4      // the diffuser over the lens
};
