/*
 * Keeps the brightest white seen and its near-white partner as the contrast reference, and scores
 * later near-white readings against it. calculateIndicator replaces the reference and gives no
 * figure while the white's L* keeps rising by more than the threshold, so the meter waits for the
 * display to settle. qualifyClipTest scores a six-patch run the same way without touching the
 * stored reference.
 */
#include "PreCalConstrastModel.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

const QColor WHITE(255, 255, 255);
const QColor NEAR_WHITE(242, 242, 242);

// An L* that can be compared: present and a number (a white measured as nothing gives none).
bool hasLightness(const PatchMeasurementData& data)
{
    return data.isLabDataAvailable() && std::isfinite(data.L);
}

} // namespace

QList<PatchInfo> PreCalConstrastModel::getPatches()
{
    return {PatchInfo(WHITE), PatchInfo(NEAR_WHITE)};
}

QList<PatchInfo> PreCalConstrastModel::getPatchesForClipTest()
{
    return {PatchInfo(WHITE),      PatchInfo(NEAR_WHITE), PatchInfo(WHITE),
            PatchInfo(NEAR_WHITE), PatchInfo(WHITE),      PatchInfo(NEAR_WHITE)};
}

double PreCalConstrastModel::contrastFigure(double referenceWhiteL, double referenceNearWhiteL,
                                            double nearWhiteL)
{
    // Example: reference white 96, reference near-white 94 and near-white 92 give a base of max(1
    // − 2, 0) = 0. The drop is 1.5, so the result is −0.15; the subtraction after the floor is
    // what allows negative values.
    double v = std::max(1.0 - 0.5 * (referenceWhiteL - nearWhiteL), 0.0);
    const double drop = referenceNearWhiteL - nearWhiteL - 0.5;
    if (drop >= 0.0)
        v -= 0.1 * drop;
    // A NaN passes through max and clamp unchanged, which is why qualifyClipTest checks the
    // result.
    return std::clamp(v, -1.0, 1.0);
}

bool PreCalConstrastModel::calculateIndicator(double& indicator, QList<PatchInfo> pair)
{
    if (pair.size() < 2)
        return false;
    const PatchMeasurementData& white = pair.at(0).measuredColor;
    const PatchMeasurementData& nearWhite = pair.at(1).measuredColor;
    if (!hasLightness(white)) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("whitepatch: no Lab data."));
        return false;
    }
    // A white that falls or stays level keeps the old reference, so the reference only ever climbs
    // until reset.
    if (white.L - referenceWhite.L > REFERENCE_THRESHOLD) {
        referenceWhite = white;
        referenceNearWhite = nearWhite;
        return false;
    }
    // A near-white without a number gives no figure (the meter keeps its value).
    if (!std::isfinite(nearWhite.L))
        return false;
    indicator = contrastFigure(referenceWhite.L, referenceNearWhite.L, nearWhite.L);
    return true;
}

bool PreCalConstrastModel::qualifyClipTest(double& value, QList<PatchInfo> six)
{
    if (six.size() < 6)
        return false;
    // Patches alternate white and near-white, so the pairs sit at 0–1, 2–3 and 4–5; the third
    // near-white is scored against the second pair.
    const double secondWhite = six.at(2).measuredColor.L;
    const double thirdWhite = six.at(4).measuredColor.L;
    const double secondNearWhite = six.at(3).measuredColor.L;
    const double thirdNearWhite = six.at(5).measuredColor.L;
    // A third white more than 0.1 L* above the second means the display was still brightening, so
    // there is no verdict.
    if (thirdWhite - secondWhite > REFERENCE_THRESHOLD)
        return false;
    const double v = contrastFigure(secondWhite, secondNearWhite, thirdNearWhite);
    // Readings that are not numbers decide nothing.
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

void PreCalConstrastModel::reset()
{
    referenceWhite.reset();
    referenceNearWhite.reset();
}
