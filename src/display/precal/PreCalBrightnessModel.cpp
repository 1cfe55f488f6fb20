/*
 * Gives the fixed patch sets for the brightness pre-adjustment and turns a measured white into the
 * brightness meter's value. For a non-native white point, calculateIndicator first finds how much
 * of the measured white, in the measured primaries' RGB, can go to the target white's
 * chromaticity. It then scales the target luminance by the ratio of the measured Y to that
 * reachable Y.
 */
#include "PreCalBrightnessModel.h"

#include "DisplayBranchData.h"
#include "IDisplayUtility.h"
#include "WhitePointParser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

PreCalBrightnessModel::PreCalBrightnessModel(DisplayBranchData* data, IDisplayUtility& utility)
    : branchData(data), displayUtility(utility)
{
}

PatchInfo PreCalBrightnessModel::getWhitePatch()
{
    return PatchInfo(QColor(255, 255, 255));
}

QList<PatchInfo> PreCalBrightnessModel::getPrimaryPatches()
{
    return {PatchInfo(QColor(255, 0, 0)), PatchInfo(QColor(0, 255, 0)), PatchInfo(QColor(0, 0, 255))};
}

QList<PatchInfo> PreCalBrightnessModel::getExtraPatches()
{
    return {PatchInfo(QColor(128, 0, 0)), PatchInfo(QColor(0, 128, 0)), PatchInfo(QColor(0, 0, 128)),
            PatchInfo(QColor(128, 128, 128)), PatchInfo(QColor(0, 0, 0))};
}

bool PreCalBrightnessModel::calculateIndicator(double& indicator, double& luminance, PatchInfo white,
                                               QList<PatchInfo> primaries)
{
    // The RGB conversions need exactly the three measured primaries, and without branch data there
    // is no target.
    if (primaries.size() != 3 || !branchData)
        return false;
    const PatchMeasurementData& measured = white.measuredColor;
    if (!measured.isXYZDataAvailable())
        return false;
    const double whiteY = measured.Y;
    double target = branchData->targetLuminance();
    double factor = 1.0;
    if (branchData->whitePoint() != WHITE_POINT_NATIVE) {
        qmx::XYZColor targetWhite;
        PatchMeasurementData value;
        // A white value stored in the branch data is preferred over the standard white named by
        // the white-point setting; a failed lookup of that name gives no figure.
        if (branchData->whitePointValue(value) && value.isXYZDataAvailable()) {
            targetWhite = qmx::XYZColor(value.X, value.Y, value.Z);
        } else {
            std::string name;
            displayUtility.convertWhitePointToChar(branchData->whitePoint(), name);
            try {
                targetWhite = getWhitepoint(name);
            } catch (const std::exception&) {
                return false;
            }
        }
        qmx::rgbColor targetRgb = displayUtility.calcRGBfromXYZ(targetWhite, primaries);
        const qmx::rgbColor whiteRgb =
            displayUtility.calcRGBfromXYZ(qmx::XYZColor(measured.X, measured.Y, measured.Z), primaries);
        // The smallest channel ratio makes the scaled target fit inside the measured white in
        // every channel, for example white RGB (0.9, 1.0, 0.8) against target (1, 1, 1) gives
        // scale 0.8 and target (0.8, 0.8, 0.8).
        double scale = whiteRgb.r / targetRgb.r;
        scale = std::min(scale, whiteRgb.g / targetRgb.g);
        scale = std::min(scale, whiteRgb.b / targetRgb.b);
        targetRgb = qmx::rgbColor(targetRgb.r * scale, targetRgb.g * scale, targetRgb.b * scale);
        const double reachable = displayUtility.calcXYZfromRGB(targetRgb, primaries).Y;
        // Primaries that span nothing, or a white of no light, reach nothing: no figure rather than
        // a meter of infinities.
        if (!std::isfinite(reachable) || reachable <= 0.0)
            return false;
        // Example: measured Y 120 and reachable Y 100 give factor 1.2, so a target of 100 becomes
        // 120, the indicator is 0 and the reported luminance is 100.
        factor = whiteY / reachable;
        target *= factor;
    }
    // For a native white point the factor stays 1; for example, white 130 against target 110 gives
    // 1.0.
    const double value = (whiteY - target) * 0.05;
    const double reached = whiteY / factor;
    if (!std::isfinite(value) || !std::isfinite(reached))
        return false;
    indicator = value;
    luminance = reached;
    return true;
}
