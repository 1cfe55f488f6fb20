#pragma once

// The colorimetric model of a display, fitted to measured patches.
//
// Each channel's drive passes its tone curve to relative light 0-1; the colour is the multilinear
// mix of the eight corner colours of the RGB cube in that light (black, primaries, secondaries,
// white). When the corners are sums of the primaries the model is a plain shaper/matrix display;
// otherwise it also follows channels that do not add up (loss of light between channels). Channels
// that bleed into each other (crosstalk, as on many LCD panels) are followed in the drive domain: each
// channel's drive gains a share of the others' drives, most where its own drive is low and none at full
// drive, before its tone curve.

#include "DisplayMath.h"
#include "DisplayPatchSets.h"
#include "DisplayToneCurve.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <array>
#include <vector>

namespace oculane_display {

class DisplayModel
{
public:
    enum class Kind
    {
        Matrix,
        Lut
    };

    Kind kind = Kind::Matrix;
    std::array<ToneCurve, 3> curves;
    // XYZ (cd/m^2) of the cube's corners; corner index bit 0 red, bit 1 green, bit 2 blue.
    std::array<Vec3, 8> corners{};
    // Crosstalk: channel c's effective drive is d_c + sum over o of crosstalk[c][o] * d_o * (1 - d_c)^2;
    // all zero for channels that do not bleed into each other.
    std::array<Vec3, 3> crosstalk{};
    // How well the model met the readings: CIEDE2000 against the white.
    double meanError = 0.0;
    double maxError = 0.0;

    Vec3 black() const { return corners[0]; }
    Vec3 white() const { return corners[7]; }

    bool hasCrosstalk() const;
    // The drives the channels act with, after crosstalk, and back.
    Vec3 effectiveDrive(const Vec3& drive) const;
    Vec3 driveOfEffective(const Vec3& effective) const;

    // XYZ of relative channel light 0-1: the light each channel gives at its drive alone.
    Vec3 forwardLinear(const Vec3& light) const;
    // XYZ of drive values 0-1.
    Vec3 forward(const Vec3& drive) const;
    // Channel light that gives xyz, not clipped to 0-1; false when there is none. A start near the answer
    // (a neighbour's) saves iterations.
    bool inverseLinear(const Vec3& xyz, Vec3& light, const Vec3* start = nullptr) const;

    // Fits the model: status kZqProfileStatus_NotEnoughPatches without black, white and the three primaries,
    // kZqProfileStatus_BuildFailed when the readings give no usable model. Without allowLut always the
    // shaper/matrix.
    static bool fit(const std::vector<Patch>& patches, DisplayModel& model, PRStatus* status,
                    bool allowLut = true);

private:
    // XYZ of the light the channels give together (after crosstalk): the corners' mix.
    Vec3 mixLight(const Vec3& light) const;
    bool inverseMix(const Vec3& xyz, Vec3& light, const Vec3* start) const;
    void jacobian(const Vec3& light, Mat3& out) const;
    // A channel's tone curve and its inverse, straight beyond 0-1.
    double lightOf(int channel, double drive) const;
    double driveOf(int channel, double light) const;
};

} // namespace oculane_display
