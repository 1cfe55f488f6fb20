#pragma once

// The patch sets a display is measured with: the first characterises it (white, black,
// primaries, secondaries, grey and channel ramps, near-black greys); the second is chosen from the
// first set's readings where the display needs more samples (where its ramps bend, where its greys
// drift), adds mixed colours that show how the channels add up, and repeats white and black throughout.

#include "DisplayMath.h"

#include <vector>

namespace oculane_display {

// A measured patch: device RGB 0-255 and XYZ in cd/m^2.
struct Patch
{
    Vec3 rgb;
    Vec3 xyz;
};

// Levels of the ramps of the first set (drive 0-255), without 0 and 255.
std::vector<int> rampLevels();
std::vector<int> nearBlackLevels();

std::vector<Vec3> firstPatchSet();
std::vector<Vec3> secondPatchSet(const std::vector<Patch>& measured);
// Frame-buffer greys read with the calibration loaded: black and the shadow greys, where the tone curve
// rests on a few faint readings. (Near white the scale's gamma would rest on the ratio of two close
// readings: a check there adds more noise than it removes.)
std::vector<Vec3> checkPatchSet();

} // namespace oculane_display
