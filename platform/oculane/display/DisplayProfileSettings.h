#pragma once

// What a display profile is built for, read from display-profile parameters.

#include "ZqTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace oculane_display {

// Names under which the parameters keep their values.
namespace key {
inline constexpr char ProfileVersion[] = "ProfileVersion";
inline constexpr char MeasurementType[] = "MeasurementType";
inline constexpr char Geometry[] = "Geometry";
inline constexpr char DeviceFilterType[] = "DeviceFilterType";
inline constexpr char LuminanceType[] = "LuminanceType";
inline constexpr char TargetLuminosity[] = "TargetLuminosity";
inline constexpr char HitTargetLuminosity[] = "HitTargetLuminosity";
inline constexpr char ToneCurve[] = "ToneCurve";
inline constexpr char Gamma[] = "Gamma";
inline constexpr char WhitePointType[] = "WhitePointType";
inline constexpr char WhitePointCIEIlluminant[] = "WhitePointCIEIlluminant";
inline constexpr char WhiteYxy[] = "WhiteYxy";
inline constexpr char WhiteXYZ[] = "WhiteXYZ";
inline constexpr char DisplayType[] = "DisplayType";
inline constexpr char ContrastRatio[] = "ContrastRatio";
inline constexpr char WriteMmodTag[] = "Write_mmod_Tag";
inline constexpr char MmodTagInfo[] = "mmod_TagInfo";
inline constexpr char WriteWCSTag[] = "WriteWCSTag";
inline constexpr char DictTagMap[] = "DictTagMap";
} // namespace key

enum class WhiteKind
{
    Illuminant = 0,
    Native = 1,
    XYZ = 2,
    Yxy = 3
};

struct ProfileSettings
{
    int version = 4;
    // Target white: a chromaticity, or the display's own.
    WhiteKind whiteKind = WhiteKind::Illuminant;
    double whiteX = 0.3127;
    double whiteY = 0.3290;
    // Tone curve of the calibrated grey scale.
    bool srgbCurve = false;
    double gamma = 2.2;
    // Luminance of the calibrated white: the target when aiming at it, else the most the display gives.
    bool hitTargetLuminance = false;
    double targetLuminance = -1.0;
    bool writeMakeAndModel = false;
    uint32_t makeAndModel[4] = {0, 0, 0, 0};
    std::vector<std::pair<std::string, std::string>> dictionary;
};

// The settings of params; values never set keep the defaults above (D65, gamma 2.2, version 4).
ProfileSettings readProfileSettings(const ZqProfileParams* params);

// The chromaticity of a standard illuminant code (0 D50, 1 D55, 2 D65, 3 D75); false for others.
bool illuminantChromaticity(int code, double& x, double& y);

} // namespace oculane_display
