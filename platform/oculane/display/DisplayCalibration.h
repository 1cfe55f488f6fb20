#pragma once

// The video-card gamma ramps that calibrate a display to its target white, tone curve and luminance,
// computed from the display's model.

#include "DisplayModel.h"
#include "DisplayProfileSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace oculane_display {

struct Calibration
{
    static constexpr int kRampSize = 256;

    // One ramp per channel: frame-buffer value i / 255 to drive value / 65535.
    std::array<std::vector<uint16_t>, 3> ramps;
    // The white aimed at (XYZ, cd/m^2) and the most luminance the display gives at its chromaticity.
    Vec3 targetWhite{};
    double maximumLuminance = 0.0;

    // Drive of a channel for a frame-buffer value 0-1, between the ramp's entries as video cards do.
    double drive(int channel, double value) const;
    // XYZ of the calibrated display for frame-buffer values 0-1.
    Vec3 forward(const DisplayModel& model, const Vec3& values) const;
};

// The target tone curve: relative light above black for a grey of value 0-1.
double toneTarget(const ProfileSettings& settings, double value);

// The chromaticity the settings aim at; the display's own for a native white.
void targetChromaticity(const DisplayModel& model, const ProfileSettings& settings, double& x, double& y);

// The most luminance (cd/m^2) the display gives at a chromaticity; 0 when it cannot show it.
double maximumLuminanceAt(const DisplayModel& model, double x, double y);

// The ramps for the settings; false when the display cannot show the target white at all.
bool computeCalibration(const DisplayModel& model, const ProfileSettings& settings, Calibration& calibration);

} // namespace oculane_display
