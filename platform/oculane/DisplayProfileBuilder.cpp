/*
 * Builds a display profile's data from measured patches. buildDisplayProfile fits a display model,
 * adds flare to its corners, computes a calibration, takes the calibrated white and black, and
 * makes a Bradford adaptation from that white to D50. Every colour the profile stores goes through
 * toConnectionSpace, which adapts it and scales it so that the calibrated white has Y = 1. The
 * matrix-shaper colorants and curves are built on every successful build; the forward and inverse
 * curves and 3D grids are added only for the lookup-table model kind. Both builders read the
 * model, calibration, white and adaptation, so they run only after those are set.
 */
#include "DisplayProfileBuilder.h"

#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <thread>

using oculane_detail::setStatus;

namespace oculane_display {

namespace {

// Clamps to 0–1, then scales to 0–65535 with rounding; for example 0.5 gives lround(32767.5) =
// 32768.
uint16_t unitToWord(double value)
{
    return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

// XYZ is encoded as value × 32768, so 1.0 gives 32768 and the top word 65535 stands for about
// 1.99997; negative values become 0.
uint16_t xyzToWord(double value)
{
    return static_cast<uint16_t>(std::lround(std::clamp(value * 32768.0, 0.0, 65535.0)));
}

// The lightness-like scale of the inverse table's inputs: even steps in CIELab's L*, straight near zero.
double lightnessScale(double t)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double clamped = std::clamp(t, 0.0, 1.0);
    // The two branches meet at epsilon: kappa·epsilon/100 = 8/100 = 0.08, and 1.16·cbrt(epsilon) −
    // 0.16 = 1.16·6/29 − 0.16 = 0.08. At t = 1 the result is 1.
    return clamped <= epsilon ? kappa * clamped / 100.0 : 1.16 * std::cbrt(clamped) - 0.16;
}

double inverseLightnessScale(double s)
{
    constexpr double kappa = 24389.0 / 27.0;
    const double clamped = std::clamp(s, 0.0, 1.0);
    const double root = (clamped + 0.16) / 1.16;
    const double t = root * root * root;
    // A scale of 0.08 or less cubes to epsilon or less, so the linear branch is undone there
    // instead; this makes the function undo lightnessScale over 0–1.
    return t <= 216.0 / 24389.0 ? clamped * 100.0 / kappa : t;
}

// Calibrated channel light (0-1 of the channel's full light) for a frame-buffer value.
double calibratedLight(const BuiltProfile& profile, int channel, double value)
{
    // The frame-buffer value first goes through the calibration's drive for the channel, then
    // through the model's curve; channel must be 0, 1 or 2.
    return profile.model.curves[static_cast<std::size_t>(channel)](profile.calibration.drive(channel, value));
}

void buildMatrixShaper(BuiltProfile& profile)
{
    const auto& corners = profile.model.corners;
    // Each primary is the colour its channel adds over black: corners 1, 2 and 4 less corner 0.
    const std::array<Vec3, 3> primaries = {subtract(corners[1], corners[0]), subtract(corners[2], corners[0]),
                                           subtract(corners[4], corners[0])};
    // The black as a share of each channel, so that the curves carry it.
    Vec3 blackShare = {0.0, 0.0, 0.0};
    Mat3 inverse{};
    // When the primaries cannot be inverted, blackShare stays zero and black is not spread over
    // the curves.
    if (invert(fromColumns(primaries[0], primaries[1], primaries[2]), inverse)) {
        blackShare = multiply(inverse, corners[0]);
    }
    for (int c = 0; c < 3; ++c) {
        const double share = blackShare[static_cast<std::size_t>(c)];
        // top adds the black share to the full light, so the colorant includes black's part; for
        // example, a share of 0.01 and a full light of 1 give 1.01.
        const double top = share + calibratedLight(profile, c, 1.0);
        profile.colorants[static_cast<std::size_t>(c)] =
            profile.toConnectionSpace(scale(primaries[static_cast<std::size_t>(c)], top));
        auto& curve = profile.trc[static_cast<std::size_t>(c)];
        curve.resize(BuiltProfile::kCurveSize);
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const double value = static_cast<double>(i) / (BuiltProfile::kCurveSize - 1);
            curve[static_cast<std::size_t>(i)] =
                unitToWord(top > 0.0 ? (share + calibratedLight(profile, c, value)) / top : 0.0);
        }
    }
}

void buildLookupTables(BuiltProfile& profile)
{
    std::array<double, 3> top{};
    for (int c = 0; c < 3; ++c) {
        // The 1e-9 floor keeps the divisions by top below finite for a channel that gives no
        // light.
        top[static_cast<std::size_t>(c)] = std::max(calibratedLight(profile, c, 1.0), 1e-9);
    }

    // Forward: value -> relative channel light -> XYZ.
    for (int c = 0; c < 3; ++c) {
        auto& curve = profile.forwardCurves[static_cast<std::size_t>(c)];
        curve.resize(BuiltProfile::kCurveSize);
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const double value = static_cast<double>(i) / (BuiltProfile::kCurveSize - 1);
            curve[static_cast<std::size_t>(i)] =
                unitToWord(calibratedLight(profile, c, value) / top[static_cast<std::size_t>(c)]);
        }
    }
    constexpr int n = BuiltProfile::kForwardGrid;
    profile.forwardTable.resize(static_cast<std::size_t>(n * n * n * 3));
    std::size_t forwardIndex = 0;
    for (int r = 0; r < n; ++r) {
        for (int g = 0; g < n; ++g) {
            for (int b = 0; b < n; ++b) {
                // Nodes are spaced evenly in channel light from 0 to each channel's top, not in
                // frame-buffer value; the forward curves carry the step from value to light.
                const Vec3 light = {top[0] * r / (n - 1.0), top[1] * g / (n - 1.0), top[2] * b / (n - 1.0)};
                const Vec3 pcs = profile.toConnectionSpace(profile.model.forwardLinear(light));
                for (double v : pcs) {
                    profile.forwardTable[forwardIndex++] = xyzToWord(v);
                }
            }
        }
    }

    // Inverse: XYZ -> lightness-like scale -> relative channel light -> value.
    for (int c = 0; c < 3; ++c) {
        auto& curve = profile.inverseInputCurves[static_cast<std::size_t>(c)];
        curve.resize(BuiltProfile::kCurveSize);
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const double encoded = static_cast<double>(i) / (BuiltProfile::kCurveSize - 1);
            // Undoes xyzToWord's scale: the last entry stands for XYZ ≈ 1.99997.
            const double xyz = encoded * 65535.0 / 32768.0;
            curve[static_cast<std::size_t>(i)] =
                unitToWord(lightnessScale(xyz / kD50[static_cast<std::size_t>(c)]));
        }
        auto& output = profile.inverseOutputCurves[static_cast<std::size_t>(c)];
        output.resize(BuiltProfile::kCurveSize);
        const auto& forward = profile.forwardCurves[static_cast<std::size_t>(c)];
        // k only moves forward as wanted rises with i, so one pass brackets every target when the
        // forward curve does not decrease.
        std::size_t k = 0;
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const uint16_t wanted = unitToWord(static_cast<double>(i) / (BuiltProfile::kCurveSize - 1));
            // Stops at the last entry below wanted, so forward[k + 1] is at least wanted unless k
            // is the last index.
            while (k + 1 < forward.size() && forward[k + 1] < wanted) {
                ++k;
            }
            // Between the forward curve's entries k and k + 1.
            const double low = forward[k];
            const double high = k + 1 < forward.size() ? forward[k + 1] : forward[k];
            // A flat span gives fraction 0 rather than a division by zero.
            const double fraction = high > low ? std::clamp((wanted - low) / (high - low), 0.0, 1.0) : 0.0;
            output[static_cast<std::size_t>(i)] =
                unitToWord((static_cast<double>(k) + (wanted <= forward[0] ? 0.0 : fraction)) /
                           (BuiltProfile::kCurveSize - 1));
        }
    }
    constexpr int m = BuiltProfile::kInverseGrid;
    profile.inverseTable.resize(static_cast<std::size_t>(m * m * m * 3));
    const Mat3 primaries = fromColumns(subtract(profile.model.corners[1], profile.model.corners[0]),
                                       subtract(profile.model.corners[2], profile.model.corners[0]),
                                       subtract(profile.model.corners[4], profile.model.corners[0]));
    Mat3 primariesInverse{};
    invert(primaries, primariesInverse);
    Mat3 back{};
    invert(profile.adaptation, back);
    // back undoes toConnectionSpace (inverse adaptation, then times white Y), worked out once for
    // the whole grid.
    for (double& v : back) {
        v *= profile.white[1];
    }
    std::array<double, m> scaleSteps{};
    for (int i = 0; i < m; ++i) {
        // Node i sits at inverseLightnessScale(i / (m − 1)), so nodes are spaced evenly in the
        // scale that the input curves produce.
        scaleSteps[static_cast<std::size_t>(i)] = inverseLightnessScale(i / (m - 1.0));
    }
    // One plane of the grid (first input fixed) after the other; planes share nothing, so several
    // threads fill them at once.
    auto fillPlanes = [&](int first, int step) {
        for (int x = first; x < m; x += step) {
            // Each plane holds m·m·3 words, so plane x starts at x·m·m·3 and threads write ranges
            // that do not overlap.
            std::size_t index = static_cast<std::size_t>(x) * m * m * 3;
            for (int y = 0; y < m; ++y) {
                Vec3 previous{};
                for (int z = 0; z < m; ++z) {
                    const Vec3 pcs = {scaleSteps[static_cast<std::size_t>(x)] * kD50[0],
                                      scaleSteps[static_cast<std::size_t>(y)] * kD50[1],
                                      scaleSteps[static_cast<std::size_t>(z)] * kD50[2]};
                    const Vec3 xyz = multiply(back, pcs);
                    // The previous node's answer starts the search: neighbours lie close together.
                    Vec3 light{};
                    // First a search seeded with the previous node's answer (none at z = 0), then
                    // an unseeded one, and failing both, a linear solve from black through the
                    // primaries.
                    if (!profile.model.inverseLinear(xyz, light, z > 0 ? &previous : nullptr) &&
                        !profile.model.inverseLinear(xyz, light)) {
                        light = multiply(primariesInverse, subtract(xyz, profile.model.corners[0]));
                    }
                    // The seed carries along z only; each new y row starts again without one.
                    previous = light;
                    for (std::size_t c = 0; c < 3; ++c) {
                        // Light over top is relative channel light, the same scale as the forward
                        // curves; unitToWord clamps it to 0–1.
                        profile.inverseTable[index++] = unitToWord(light[c] / top[c]);
                    }
                }
            }
        }
    };
    // hardware_concurrency may answer 0, which the clamp raises to 1; at most 4 threads run.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(fillPlanes, t, threads);
    }
    // Thread t takes planes t, t + threads, …; the calling thread takes plane 0's share, and the
    // joins below finish the table before return.
    fillPlanes(0, threads);
    for (std::thread& worker : workers) {
        worker.join();
    }
}

} // namespace

Vec3 BuiltProfile::toConnectionSpace(const Vec3& xyz) const
{
    // Adapts to D50, then divides by the white's Y, so the calibrated white lands at Y = 1.
    return scale(multiply(adaptation, xyz), 1.0 / white[1]);
}

Vec3 BuiltProfile::fromConnectionSpace(const Vec3& pcs) const
{
    Mat3 inverse{};
    // The adaptation is inverted anew on each call.
    invert(adaptation, inverse);
    return multiply(inverse, scale(pcs, white[1]));
}

bool buildDisplayProfile(const std::vector<Patch>& patches, const Vec3& flare,
                         const ProfileSettings& settings, BuiltProfile& profile, PRStatus* status)
{
    // Starts from a default profile, so nothing of an earlier build stays; a later failure leaves
    // the fields filled so far.
    profile = BuiltProfile();
    profile.settings = settings;
    if (!DisplayModel::fit(patches, profile.model, status)) {
        return false;
    }
    // Flare goes into every corner before calibration, so the calibration, white and black all
    // include it.
    for (auto& corner : profile.model.corners) {
        corner = add(corner, flare);
    }
    if (!computeCalibration(profile.model, settings, profile.calibration)) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return false;
    }
    profile.white = profile.calibration.forward(profile.model, {1.0, 1.0, 1.0});
    profile.black = profile.calibration.forward(profile.model, {0.0, 0.0, 0.0});
    // Written as a negated test so that a NaN luminance also fails.
    if (!(profile.white[1] > 0.0)) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return false;
    }
    profile.adaptation = bradford(profile.white, kD50);
    buildMatrixShaper(profile);
    if (profile.model.kind == DisplayModel::Kind::Lut) {
        buildLookupTables(profile);
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_display
