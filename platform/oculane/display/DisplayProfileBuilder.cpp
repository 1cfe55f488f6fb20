/*
 * Turns measured patches into a calibrated display profile. calibrateDisplay fits the
 * DisplayModel, adds the flare to its corners, computes the calibration and takes the calibrated
 * white, black and Bradford adaptation from it; a lookup model whose corners fall below zero in
 * connection space is fitted again as a shaper/matrix. buildDisplayProfile then writes the
 * matrix/TRC tags from the model's primaries. For a lookup model it replaces those tags with a
 * shaper/matrix fitted to the calibrated colours and fills the forward and inverse tables.
 * Connection space is the adapted XYZ divided by the calibrated white's luminance, and every table
 * entry is a 16-bit word.
 */
#include "DisplayProfileBuilder.h"

#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using oculane_detail::setStatus;

namespace oculane_display {

namespace {

// The forward grid's scale for channels that bleed into each other: about even steps in the calibrated
// frame-buffer value.
constexpr double kBleedingGridPower = 2.4;

// Clamps to 0-1 and rounds onto the full word range, so 0.5 becomes lround(32767.5) = 32768 and
// anything above 1 becomes 65535.
uint16_t unitToWord(double value)
{
    return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

// Encodes connection-space XYZ with 1.0 at 32768, so the largest value held is 65535/32768, about
// 1.99997; negative XYZ clamps to 0, which is why calibrateDisplay avoids lookup tables for
// negative corners.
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
    return clamped <= epsilon ? kappa * clamped / 100.0 : 1.16 * std::cbrt(clamped) - 0.16;
}

double inverseLightnessScale(double s)
{
    constexpr double kappa = 24389.0 / 27.0;
    const double clamped = std::clamp(s, 0.0, 1.0);
    // Undoes the cube-root branch first; the test on t picks the straight branch, so s = 0.08
    // gives t = 216/24389 either way.
    const double root = (clamped + 0.16) / 1.16;
    const double t = root * root * root;
    return t <= 216.0 / 24389.0 ? clamped * 100.0 / kappa : t;
}

// Calibrated channel light (0-1 of the channel's full light) for a frame-buffer value.
double calibratedLight(const BuiltProfile& profile, int channel, double value)
{
    // Maps a frame-buffer value through the calibration to a drive, then through the model's own
    // tone curve for that channel.
    return profile.model.curves[static_cast<std::size_t>(channel)](profile.calibration.drive(channel, value));
}

bool hasNegativeCorner(const BuiltProfile& profile)
{
    for (const Vec3& corner : profile.model.corners) {
        for (double v : profile.toConnectionSpace(corner)) {
            // A small tolerance, so rounding noise around a zero component does not count as
            // negative.
            if (v < -1e-4) {
                return true;
            }
        }
    }
    return false;
}

// The shaper/matrix of a display whose channels add up: its primaries, with the black carried by the curves.
void buildMatrixShaper(BuiltProfile& profile)
{
    // Each primary is its corner minus black, so the black is not counted once per channel.
    const auto& corners = profile.model.corners;
    const std::array<Vec3, 3> primaries = {subtract(corners[1], corners[0]), subtract(corners[2], corners[0]),
                                           subtract(corners[4], corners[0])};
    // The black as a share of each channel, so that the curves carry it.
    Vec3 blackShare = {0.0, 0.0, 0.0};
    Mat3 inverse{};
    // Solves primaries * share = black: the black becomes a constant added to each channel's
    // light. With a singular matrix the shares stay zero and the black is dropped.
    if (invert(fromColumns(primaries[0], primaries[1], primaries[2]), inverse)) {
        blackShare = multiply(inverse, corners[0]);
    }
    for (int c = 0; c < 3; ++c) {
        const double share = blackShare[static_cast<std::size_t>(c)];
        // The colorant is the primary scaled by its black share plus full calibrated light. The
        // curve is then normalised by the same top, so it reaches 1 at value 1 and colorant *
        // curve gives back black share + light.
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

// Connection-space XYZ of the calibrated display for frame-buffer values 0-1.
Vec3 calibratedColour(const BuiltProfile& profile, const Vec3& values)
{
    // Sums the channels' calibrated light through the corner mix, then adapts and scales it. Both
    // the closest shaper/matrix fit and its grey curves measure against this.
    return profile.toConnectionSpace(profile.model.forwardLinear({calibratedLight(profile, 0, values[0]),
                                                                  calibratedLight(profile, 1, values[1]),
                                                                  calibratedLight(profile, 2, values[2])}));
}

// The channel values that a matrix needs for the calibrated greys: each grey taken back through it,
// kept increasing and within 0-1; empty for a singular matrix.
std::array<std::vector<double>, 3> greyCurves(const std::array<Vec3, 3>& columns,
                                              const std::vector<Vec3>& greys)
{
    std::array<std::vector<double>, 3> curves;
    Mat3 inverse{};
    // A singular matrix leaves all three curves empty; callers test curves[0].empty().
    if (!invert(fromColumns(columns[0], columns[1], columns[2]), inverse)) {
        return curves;
    }
    for (auto& curve : curves) {
        curve.assign(greys.size(), 0.0);
    }
    for (std::size_t i = 0; i < greys.size(); ++i) {
        const Vec3 channels = multiply(inverse, greys[i]);
        for (std::size_t c = 0; c < 3; ++c) {
            const double previous = i > 0 ? curves[c][i - 1] : 0.0;
            // The running maximum keeps each curve non-decreasing even where the inverse gives a
            // dip or a negative amount.
            curves[c][i] = std::clamp(std::max(channels[c], previous), 0.0, 1.0);
        }
    }
    for (auto& curve : curves) {
        // Forcing the last entry to 1 makes full value give exactly the sum of the columns, which
        // the caller builds to equal the white.
        curve.back() = 1.0;
    }
    return curves;
}

// Residuals in CIELab against D50 (chroma weighted as CIE94 weighs it) between a shaper/matrix whose
// curves keep the greys and the colours of the calibrated display on a grid of steps^3 values.
bool labResiduals(const std::array<Vec3, 3>& columns, const std::vector<double>& offsets,
                  const std::vector<Vec3>& greys, const std::vector<Vec3>& targets, int steps,
                  std::vector<double>& out)
{
    // Expects greys with steps entries and targets with steps^3, ordered red outermost and blue
    // innermost like the loops below.
    std::array<std::vector<double>, 3> curves = greyCurves(columns, greys);
    if (curves[0].empty()) {
        return false;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        for (int i = 1; i + 1 < steps; ++i) {
            // Offsets hold steps - 2 inner values per channel, channel-major: with 9 steps,
            // channel 1's step 3 is offsets[1 * 7 + 2]. Both ends stay on the greys' curve.
            curves[c][static_cast<std::size_t>(i)] +=
                offsets[c * static_cast<std::size_t>(steps - 2) + static_cast<std::size_t>(i - 1)];
        }
    }
    out.resize(3 * targets.size());
    std::size_t i = 0;
    for (int r = 0; r < steps; ++r) {
        for (int g = 0; g < steps; ++g) {
            for (int b = 0; b < steps; ++b, ++i) {
                const Vec3 predicted = add(add(scale(columns[0], curves[0][static_cast<std::size_t>(r)]),
                                               scale(columns[1], curves[1][static_cast<std::size_t>(g)])),
                                           scale(columns[2], curves[2][static_cast<std::size_t>(b)]));
                const Vec3 wanted = lab(targets[i], kD50);
                const Vec3 got = lab(predicted, kD50);
                // Dividing the a and b errors by 1 + 0.045 C of the target weighs saturated errors
                // less: at C = 40 they count at 1/2.8.
                const double chroma = 1.0 + 0.045 * std::hypot(wanted[1], wanted[2]);
                out[3 * i] = got[0] - wanted[0];
                out[3 * i + 1] = (got[1] - wanted[1]) / chroma;
                out[3 * i + 2] = (got[2] - wanted[2]) / chroma;
            }
        }
    }
    return true;
}

// The matrix/TRC tags of a display whose channels interact, for programs that read only those: the
// shaper/matrix closest to the calibrated display in CIELab over the RGB cube whose colorants add up to
// the white and whose curves keep the greys exact.
void buildClosestMatrixShaper(BuiltProfile& profile)
{
    // A 9 x 9 x 9 grid gives 729 targets and 2187 residuals against 6 + 3 * 7 = 27 unknowns.
    constexpr int kSteps = 9;
    constexpr int kIterations = 10;
    std::vector<Vec3> stepGreys;
    std::vector<Vec3> targets;
    for (int r = 0; r < kSteps; ++r) {
        const double value = r / (kSteps - 1.0);
        stepGreys.push_back(calibratedColour(profile, {value, value, value}));
        for (int g = 0; g < kSteps; ++g) {
            for (int b = 0; b < kSteps; ++b) {
                targets.push_back(calibratedColour(profile, {value, g / (kSteps - 1.0), b / (kSteps - 1.0)}));
            }
        }
    }
    // stepGreys' last entry is the calibrated colour at full value, so it is the white that the
    // fitted columns must sum to.
    const Vec3 white = stepGreys.back();
    // Six unknowns: the red and green colorants; blue is what white leaves of them.
    constexpr std::size_t kColumnUnknowns = 6;
    constexpr std::size_t kUnknowns = kColumnUnknowns + 3 * (kSteps - 2);
    auto columnsOf = [&](const std::vector<double>& p) {
        const Vec3 red = {p[0], p[1], p[2]};
        const Vec3 green = {p[3], p[4], p[5]};
        // Deriving blue from the white keeps red + green + blue equal to the white in every trial.
        return std::array<Vec3, 3>{red, green, subtract(subtract(white, red), green)};
    };
    // The rest: how far each channel's curve leaves the greys' at the inner steps.
    auto offsetsOf = [&](const std::vector<double>& p) {
        return std::vector<double>(p.begin() + kColumnUnknowns, p.end());
    };
    auto cost = [](const std::vector<double>& r) {
        double sum = 0.0;
        for (double v : r) {
            sum += v * v;
        }
        return sum;
    };
    // From the channels' own colours, scaled to add up to the white.
    Mat3 inverse{};
    // Starts from the colorants buildMatrixShaper wrote, so that must run first. A singular start
    // returns early and leaves its tags in place.
    if (!invert(fromColumns(profile.colorants[0], profile.colorants[1], profile.colorants[2]), inverse)) {
        return;
    }
    // Scales each colorant by its share of the white, so the start already sums to the white; the
    // curve offsets start at zero.
    const Vec3 share = multiply(inverse, white);
    std::vector<double> p(kUnknowns, 0.0);
    for (std::size_t k = 0; k < 3; ++k) {
        p[k] = profile.colorants[0][k] * share[0];
        p[3 + k] = profile.colorants[1][k] * share[1];
    }
    std::vector<double> residual;
    if (!labResiduals(columnsOf(p), offsetsOf(p), stepGreys, targets, kSteps, residual)) {
        return;
    }
    double current = cost(residual);
    double damping = 1e-3;
    // Levenberg-Marquardt with numerical derivatives.
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // jacobian[j] holds the forward-difference column for unknown j over all residuals; the
        // step grows with the parameter's size so large values are still perturbed.
        std::vector<std::vector<double>> jacobian(kUnknowns);
        bool usable = true;
        for (std::size_t j = 0; j < kUnknowns && usable; ++j) {
            std::vector<double> q = p;
            const double step = 1e-6 + 1e-4 * std::fabs(p[j]);
            q[j] += step;
            usable = labResiduals(columnsOf(q), offsetsOf(q), stepGreys, targets, kSteps, jacobian[j]);
            for (std::size_t i = 0; usable && i < residual.size(); ++i) {
                jacobian[j][i] = (jacobian[j][i] - residual[i]) / step;
            }
        }
        if (!usable) {
            break;
        }
        // Normal equations J^T J and the descent direction -J^T r, both built from the
        // column-per-unknown layout.
        std::vector<double> normal(kUnknowns * kUnknowns, 0.0);
        std::vector<double> gradient(kUnknowns, 0.0);
        for (std::size_t a = 0; a < kUnknowns; ++a) {
            for (std::size_t b = 0; b < kUnknowns; ++b) {
                double sum = 0.0;
                for (std::size_t i = 0; i < residual.size(); ++i) {
                    sum += jacobian[a][i] * jacobian[b][i];
                }
                normal[a * kUnknowns + b] = sum;
            }
            double sum = 0.0;
            for (std::size_t i = 0; i < residual.size(); ++i) {
                sum -= jacobian[a][i] * residual[i];
            }
            gradient[a] = sum;
        }
        bool improved = false;
        for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
            std::vector<double> a = normal;
            std::vector<double> delta = gradient;
            for (std::size_t k = 0; k < kUnknowns; ++k) {
                // Marquardt's damping scales the diagonal instead of adding to it, so the step
                // adapts to each unknown's own scale.
                a[k * kUnknowns + k] *= 1.0 + damping;
            }
            if (!solveLinear(a, delta, static_cast<int>(kUnknowns))) {
                break;
            }
            std::vector<double> q = p;
            for (std::size_t k = 0; k < kUnknowns; ++k) {
                q[k] += delta[k];
            }
            std::vector<double> trial;
            const double value = labResiduals(columnsOf(q), offsetsOf(q), stepGreys, targets, kSteps, trial)
                                     ? cost(trial)
                                     : std::numeric_limits<double>::infinity();
            // Only a lower cost is accepted, and then damping falls by 0.3. A rejection makes it
            // ten times larger and retries, up to six times.
            if (value < current) {
                p = q;
                residual.swap(trial);
                current = value;
                damping *= 0.3;
                improved = true;
            } else {
                damping *= 10.0;
            }
        }
        // The fit also ends when no attempt improved, the system was singular or a Jacobian column
        // failed, keeping the best parameters so far.
        if (!improved) {
            break;
        }
    }
    // The final curves keep the greys at every curve entry, not only at the nine fitting steps.
    std::vector<Vec3> greys(BuiltProfile::kCurveSize);
    for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
        const double value = static_cast<double>(i) / (BuiltProfile::kCurveSize - 1);
        greys[static_cast<std::size_t>(i)] = calibratedColour(profile, {value, value, value});
    }
    const std::array<Vec3, 3> columns = columnsOf(p);
    const std::array<std::vector<double>, 3> curves = greyCurves(columns, greys);
    if (curves[0].empty()) {
        return;
    }
    // Colorants are replaced only once the curves exist, so a singular result keeps
    // buildMatrixShaper's tags.
    profile.colorants = columns;
    const std::vector<double> offsets = offsetsOf(p);
    for (std::size_t c = 0; c < 3; ++c) {
        // The offsets of the inner steps, straight between them and zero at both ends.
        std::vector<double> knots(kSteps, 0.0);
        for (std::size_t k = 1; k + 1 < knots.size(); ++k) {
            knots[k] = offsets[c * (kSteps - 2) + k - 1];
        }
        double previous = 0.0;
        // Relies on buildMatrixShaper having sized trc to kCurveSize.
        for (std::size_t i = 0; i < profile.trc[c].size(); ++i) {
            const double position = static_cast<double>(i) / (profile.trc[c].size() - 1) * (kSteps - 1);
            // With nine knots, entry i sits at i/(size-1) * 8. below is clamped to 7, so the last
            // entry reads knots 7 and 8 with fraction 1 instead of past the end.
            const std::size_t below = std::min(static_cast<std::size_t>(position), knots.size() - 2);
            const double fraction = position - static_cast<double>(below);
            const double offset = knots[below] * (1.0 - fraction) + knots[below + 1] * fraction;
            // The running maximum keeps the tag's curve non-decreasing once the offsets are added.
            previous = std::clamp(std::max(curves[c][i] + offset, previous), 0.0, 1.0);
            profile.trc[c][i] = unitToWord(i + 1 == profile.trc[c].size() ? 1.0 : previous);
        }
    }
}

void buildLookupTables(BuiltProfile& profile)
{
    std::array<double, 3> top{};
    for (int c = 0; c < 3; ++c) {
        // The floor avoids dividing by zero for a channel with no light.
        top[static_cast<std::size_t>(c)] = std::max(calibratedLight(profile, c, 1.0), 1e-9);
    }

    // Forward: value -> relative channel light (to the power 1 / gridPower) -> XYZ. Channels that add
    // up mix linearly in light, which the grid then holds exactly; channels that bleed into each other
    // bend the dark colours, which the grid follows better on a scale that opens up the shadows.
    const bool bleeding = profile.model.hasCrosstalk();
    const double gridPower = bleeding ? kBleedingGridPower : 1.0;
    std::array<std::vector<uint16_t>, 3> lightCurves;
    for (int c = 0; c < 3; ++c) {
        auto& curve = profile.forwardCurves[static_cast<std::size_t>(c)];
        auto& lightCurve = lightCurves[static_cast<std::size_t>(c)];
        curve.resize(BuiltProfile::kCurveSize);
        lightCurve.resize(BuiltProfile::kCurveSize);
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const double value = static_cast<double>(i) / (BuiltProfile::kCurveSize - 1);
            // Light is relative to the channel's calibrated full light, so the grid's top node is
            // the calibrated maximum rather than the model's.
            const double light =
                std::clamp(calibratedLight(profile, c, value) / top[static_cast<std::size_t>(c)], 0.0, 1.0);
            lightCurve[static_cast<std::size_t>(i)] = unitToWord(light);
            // Encoding light^(1/gridPower) puts the grid nodes, which hold light
            // (i/(n-1))^gridPower, at even steps of the curve's output. With power 2.4 the middle
            // node holds light 0.5^2.4, about 0.19.
            curve[static_cast<std::size_t>(i)] = unitToWord(std::pow(light, 1.0 / gridPower));
        }
    }
    profile.forwardGrid = bleeding ? BuiltProfile::kFineForwardGrid : BuiltProfile::kForwardGrid;
    const int n = profile.forwardGrid;
    std::vector<double> nodeLight(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        nodeLight[static_cast<std::size_t>(i)] = std::pow(i / (n - 1.0), gridPower);
    }
    // Three words per node, red index outermost and blue innermost.
    profile.forwardTable.resize(static_cast<std::size_t>(n * n * n * 3));
    std::size_t forwardIndex = 0;
    for (int r = 0; r < n; ++r) {
        for (int g = 0; g < n; ++g) {
            for (int b = 0; b < n; ++b) {
                const Vec3 light = {top[0] * nodeLight[static_cast<std::size_t>(r)],
                                    top[1] * nodeLight[static_cast<std::size_t>(g)],
                                    top[2] * nodeLight[static_cast<std::size_t>(b)]};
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
            // Undoes xyzToWord's encoding: word 65535 is 65535/32768 in XYZ, and each channel is
            // then taken relative to its D50 component.
            const double xyz = encoded * 65535.0 / 32768.0;
            curve[static_cast<std::size_t>(i)] =
                unitToWord(lightnessScale(xyz / kD50[static_cast<std::size_t>(c)]));
        }
        auto& output = profile.inverseOutputCurves[static_cast<std::size_t>(c)];
        output.resize(BuiltProfile::kCurveSize);
        const auto& forward = lightCurves[static_cast<std::size_t>(c)];
        std::size_t k = 0;
        for (int i = 0; i < BuiltProfile::kCurveSize; ++i) {
            const uint16_t wanted = unitToWord(static_cast<double>(i) / (BuiltProfile::kCurveSize - 1));
            // Wanted rises with i, so k only moves forward, giving the last entry whose light is
            // still below the wanted light in a single pass.
            while (k + 1 < forward.size() && forward[k + 1] < wanted) {
                ++k;
            }
            // Between the forward curve's entries k and k + 1.
            const double low = forward[k];
            const double high = k + 1 < forward.size() ? forward[k + 1] : forward[k];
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
    // The inverse adaptation scaled by the white's luminance takes connection-space XYZ back to
    // absolute XYZ, as fromConnectionSpace does, in one matrix.
    Mat3 back{};
    invert(profile.adaptation, back);
    for (double& v : back) {
        v *= profile.white[1];
    }
    std::array<double, m> scaleSteps{};
    for (int i = 0; i < m; ++i) {
        // The grid's inputs lie at even steps of the lightness-like scale, matching the inverse
        // input curves.
        scaleSteps[static_cast<std::size_t>(i)] = inverseLightnessScale(i / (m - 1.0));
    }
    // One plane of the grid (first input fixed) after the other; planes share nothing, so several
    // threads fill them at once.
    auto fillPlanes = [&](int first, int step) {
        for (int x = first; x < m; x += step) {
            std::size_t index = static_cast<std::size_t>(x) * m * m * 3;
            for (int y = 0; y < m; ++y) {
                // Declared per row, so the first node of each row searches without a start.
                Vec3 previous{};
                for (int z = 0; z < m; ++z) {
                    const Vec3 pcs = {scaleSteps[static_cast<std::size_t>(x)] * kD50[0],
                                      scaleSteps[static_cast<std::size_t>(y)] * kD50[1],
                                      scaleSteps[static_cast<std::size_t>(z)] * kD50[2]};
                    const Vec3 xyz = multiply(back, pcs);
                    // The previous node's answer starts the search: neighbours lie close together.
                    Vec3 light{};
                    // First tries the neighbour's answer as the start, then a fresh search. If
                    // both fail, it falls back to the plain linear inverse of the primaries.
                    if (!profile.model.inverseLinear(xyz, light, z > 0 ? &previous : nullptr) &&
                        !profile.model.inverseLinear(xyz, light)) {
                        light = multiply(primariesInverse, subtract(xyz, profile.model.corners[0]));
                    }
                    previous = light;
                    for (std::size_t c = 0; c < 3; ++c) {
                        // Light is stored relative to the channel's full light and clipped to 0-1
                        // by unitToWord, so colours beyond the display end at its limits.
                        profile.inverseTable[index++] = unitToWord(light[c] / top[c]);
                    }
                }
            }
        }
    };
    // hardware_concurrency may report 0 when unknown; the clamp then uses one thread and never
    // more than four.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        // Thread t fills planes t, t + threads, ... Each writes only its own planes' ranges of
        // inverseTable and reads the shared data without changing it.
        workers.emplace_back(fillPlanes, t, threads);
    }
    fillPlanes(0, threads);
    // Joining before return is required: the workers hold references to this function's locals.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

} // namespace

Vec3 BuiltProfile::toConnectionSpace(const Vec3& xyz) const
{
    // Adapts with the profile's matrix, then divides by the calibrated white's luminance.
    return scale(multiply(adaptation, xyz), 1.0 / white[1]);
}

Vec3 BuiltProfile::fromConnectionSpace(const Vec3& pcs) const
{
    Mat3 inverse{};
    invert(adaptation, inverse);
    return multiply(inverse, scale(pcs, white[1]));
}

bool calibrateDisplay(const std::vector<Patch>& patches, const Vec3& flare, const ProfileSettings& settings,
                      const CheckReadings* check, BuiltProfile& profile, PRStatus* status)
{
    // Starts from a fresh profile, so nothing from an earlier build carries over.
    profile = BuiltProfile();
    profile.settings = settings;
    std::vector<Patch> readings = patches;
    if (check) {
        // The check's black readings join the patches, so the fit sees them along with the first
        // readings.
        const std::vector<Patch> blacks = checkBlackReadings(*check);
        readings.insert(readings.end(), blacks.begin(), blacks.end());
    }
    // The first pass may fit a lookup model; the second fits without one and ends the loop in any
    // case.
    for (bool allowLut : {true, false}) {
        // On failure fit has already set the status.
        if (!DisplayModel::fit(readings, profile.model, status, allowLut)) {
            return false;
        }
        if (check) {
            bendToCheck(profile.model, *check);
        }
        // Flare is added after the fit and the check's bending, so the calibration and all tags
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
        // Written as a negation so a NaN luminance also fails; toConnectionSpace divides by it.
        if (!(profile.white[1] > 0.0)) {
            setStatus(status, kZqProfileStatus_BuildFailed);
            return false;
        }
        // The adaptation tag states the white the calibrated display really reaches.
        profile.adaptation = bradford(profile.white, kD50);
        // The lookup tables hold connection-space XYZ from zero up: a display whose colours adapt to
        // negative XYZ (primaries outside the spectrum locus) keeps the shaper/matrix, which holds them.
        if (profile.model.kind != DisplayModel::Kind::Lut || !hasNegativeCorner(profile)) {
            break;
        }
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

bool buildDisplayProfile(const std::vector<Patch>& patches, const Vec3& flare,
                         const ProfileSettings& settings, BuiltProfile& profile, PRStatus* status,
                         const CheckReadings* check)
{
    if (!calibrateDisplay(patches, flare, settings, check, profile, status)) {
        return false;
    }
    // Must run before buildClosestMatrixShaper, which starts from these colorants and reuses these
    // curves' sizes.
    buildMatrixShaper(profile);
    if (profile.model.kind == DisplayModel::Kind::Lut) {
        buildClosestMatrixShaper(profile);
        buildLookupTables(profile);
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_display
