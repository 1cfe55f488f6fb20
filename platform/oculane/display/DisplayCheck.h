#pragma once

// The check round: the shadow greys read again with the calibration loaded. Its readings show where the
// display's model misses what the calibrated display really shows, and bend the model's tone curves to it.

#include "DisplayCalibration.h"
#include "DisplayModel.h"
#include "DisplayPatchSets.h"

#include <vector>

namespace oculane_display {

struct CheckReadings
{
    // The ramps that were loaded while reading; rgb of the readings are frame-buffer values 0-255.
    Calibration loaded;
    std::vector<Patch> readings;
};

// The readings of black (frame value 0 passes every ramp as 0): plain readings of the display's black.
std::vector<Patch> checkBlackReadings(const CheckReadings& check);

// Bends each channel's tone curve so that the model gives the light the calibrated greys were read with:
// light becomes light * r(light), r taken where each grey was shown, linear in ln light between them,
// held below the darkest, fading to 1 halfway from the brightest to full light. Needs tabulated curves and a
// model without flare.
void bendToCheck(DisplayModel& model, const CheckReadings& check);

} // namespace oculane_display
