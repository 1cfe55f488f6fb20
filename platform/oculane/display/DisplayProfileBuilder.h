#pragma once

// A display profile built from measured patches: the display's model, its calibration ramps, and the
// tables of an ICC profile that characterises the calibrated display (shaper/matrix, and for a display
// whose channels do not add up, lookup tables both ways).

#include "DisplayCalibration.h"
#include "DisplayCheck.h"
#include "DisplayModel.h"
#include "DisplayPatchSets.h"
#include "DisplayProfileSettings.h"
#include "ZqTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace oculane_display {

struct BuiltProfile
{
    static constexpr int kCurveSize = 4096;
    static constexpr int kForwardGrid = 17;
    // Channels that bleed into each other bend the colours inside the cube's cells: a finer grid.
    static constexpr int kFineForwardGrid = 33;
    static constexpr int kInverseGrid = 33;

    ProfileSettings settings;
    DisplayModel model;
    Calibration calibration;
    // The calibrated display's white and black (XYZ, cd/m^2) and the adaptation of its white to D50.
    Vec3 white{};
    Vec3 black{};
    Mat3 adaptation{};

    // Shaper/matrix: colorants in the connection space (D50) and the calibrated channel curves.
    std::array<Vec3, 3> colorants{};
    std::array<std::vector<uint16_t>, 3> trc;

    // Lookup tables (Kind::Lut only), in the 16-bit ICC encodings (XYZ 1.0 = 32768).
    std::array<std::vector<uint16_t>, 3> forwardCurves; // value to relative channel light
    int forwardGrid = kForwardGrid;
    std::vector<uint16_t> forwardTable; // forwardGrid^3 nodes of XYZ
    std::array<std::vector<uint16_t>, 3> inverseInputCurves;
    std::vector<uint16_t> inverseTable; // kInverseGrid^3 nodes of relative channel light
    std::array<std::vector<uint16_t>, 3> inverseOutputCurves;

    // Connection-space XYZ (D50, white Y = 1) of absolute XYZ of the calibrated display, and back.
    Vec3 toConnectionSpace(const Vec3& xyz) const;
    Vec3 fromConnectionSpace(const Vec3& pcs) const;
};

// The model, calibration, white, black and adaptation of profile from the patches, without the profile's
// tables; flare (XYZ, cd/m^2) veils every colour. With check readings (taken with an earlier calibration
// loaded) the model's tone curves follow them first. Status as DisplayModel::fit, or
// kZqProfileStatus_BuildFailed when the target white cannot be shown.
bool calibrateDisplay(const std::vector<Patch>& patches, const Vec3& flare, const ProfileSettings& settings,
                      const CheckReadings* check, BuiltProfile& profile, PRStatus* status);

// Builds everything, calibrateDisplay and the profile's tables.
bool buildDisplayProfile(const std::vector<Patch>& patches, const Vec3& flare,
                         const ProfileSettings& settings, BuiltProfile& profile, PRStatus* status,
                         const CheckReadings* check = nullptr);

} // namespace oculane_display
