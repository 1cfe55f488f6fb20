/*
 * Fits a display model to measured patches and evaluates it both ways. Readings with equal device
 * values are averaged first. Two kinds are then fitted from the measured black, primaries,
 * secondaries and white: Matrix, whose corners are an offset plus one slope per channel, and Lut,
 * whose eight corners are free. For each kind, per-channel tone curves and a weighted
 * least-squares corner fit are refined in turn. fit keeps the Matrix kind unless the Lut kind
 * meets the readings clearly better. forward maps drive through the tone curves to channel light
 * and then to XYZ by multilinear interpolation of the corners, and inverseLinear undoes the second
 * step by Newton iteration.
 */
#include "DisplayModel.h"

#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <map>

using oculane_detail::setStatus;

namespace oculane_display {

namespace {

// Rounds of re-deriving tone curves from the current corners and refitting the corners to those
// curves.
constexpr int kRefinements = 3;
// How much worse (relative, and in CIEDE2000) the shaper/matrix may meet the readings and still be chosen.
constexpr double kAdditiveMargin = 1.25;
constexpr double kAdditiveFloor = 0.005;

// count is how many patches were averaged; fitCorners uses it as a weight.
struct Reading
{
    Vec3 drive; // 0-1
    Vec3 xyz;
    int count = 0;
};

// Readings of equal device values become one mean reading.
std::vector<Reading> meanReadings(const std::vector<Patch>& patches)
{
    // Patch RGB is on a 0-255 scale. Keys round it at thousandths, so 127.9999 and 128.0001 both
    // map to 128000 and merge into one reading. The map also returns readings in ascending key
    // order.
    std::map<std::array<long, 3>, Reading> byValue;
    for (const Patch& patch : patches) {
        const std::array<long, 3> key = {std::lround(patch.rgb[0] * 1000.0),
                                         std::lround(patch.rgb[1] * 1000.0),
                                         std::lround(patch.rgb[2] * 1000.0)};
        Reading& reading = byValue[key];
        reading.drive = scale(patch.rgb, 1.0 / 255.0);
        reading.xyz = add(reading.xyz, patch.xyz);
        ++reading.count;
    }
    std::vector<Reading> readings;
    for (auto& entry : byValue) {
        entry.second.xyz = scale(entry.second.xyz, 1.0 / entry.second.count);
        readings.push_back(entry.second);
    }
    return readings;
}

// Linear search matching each drive channel within 1e-6; the first match wins, and null means
// there is none.
const Reading* findReading(const std::vector<Reading>& readings, const Vec3& drive)
{
    for (const Reading& reading : readings) {
        if (std::fabs(reading.drive[0] - drive[0]) < 1e-6 && std::fabs(reading.drive[1] - drive[1]) < 1e-6 &&
            std::fabs(reading.drive[2] - drive[2]) < 1e-6) {
            return &reading;
        }
    }
    return nullptr;
}

// Bit c of the corner index sets channel c to full; corner 5 is (1, 0, 1), corner 7 is white.
Vec3 cornerDrive(int corner)
{
    return {double(corner & 1), double((corner >> 1) & 1), double((corner >> 2) & 1)};
}

// Weights of the eight corners for channel light (multilinear interpolation).
std::array<double, 8> cornerWeights(const Vec3& light)
{
    std::array<double, 8> w{};
    for (int v = 0; v < 8; ++v) {
        double weight = 1.0;
        for (int c = 0; c < 3; ++c) {
            weight *=
                (v >> c) & 1 ? light[static_cast<std::size_t>(c)] : 1.0 - light[static_cast<std::size_t>(c)];
        }
        w[static_cast<std::size_t>(v)] = weight;
    }
    return w;
}

// Solves the n x n system a x = b in place (partial pivoting); false when singular.
bool solve(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row) {
            if (std::fabs(a[static_cast<std::size_t>(row * n + col)]) >
                std::fabs(a[static_cast<std::size_t>(pivot * n + col)])) {
                pivot = row;
            }
        }
        if (std::fabs(a[static_cast<std::size_t>(pivot * n + col)]) < 1e-300) {
            return false;
        }
        if (pivot != col) {
            for (int k = 0; k < n; ++k) {
                std::swap(a[static_cast<std::size_t>(col * n + k)],
                          a[static_cast<std::size_t>(pivot * n + k)]);
            }
            std::swap(b[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(pivot)]);
        }
        for (int row = col + 1; row < n; ++row) {
            const double f =
                a[static_cast<std::size_t>(row * n + col)] / a[static_cast<std::size_t>(col * n + col)];
            for (int k = col; k < n; ++k) {
                a[static_cast<std::size_t>(row * n + k)] -= f * a[static_cast<std::size_t>(col * n + k)];
            }
            b[static_cast<std::size_t>(row)] -= f * b[static_cast<std::size_t>(col)];
        }
    }
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[static_cast<std::size_t>(row)];
        for (int k = row + 1; k < n; ++k) {
            sum -= a[static_cast<std::size_t>(row * n + k)] * b[static_cast<std::size_t>(k)];
        }
        b[static_cast<std::size_t>(row)] = sum / a[static_cast<std::size_t>(row * n + row)];
    }
    return true;
}

// Tone samples of each channel from the readings of that channel alone, in the model's corners.
// Below the lowest such sample the near-black greys give the shape of the toe.
std::array<ToneCurve, 3> toneCurves(const std::vector<Reading>& readings, const std::array<Vec3, 8>& corners)
{
    const Vec3 black = corners[0];
    const Vec3 white = corners[7];
    std::array<ToneCurve, 3> curves;
    for (int c = 0; c < 3; ++c) {
        const Vec3 span = subtract(corners[static_cast<std::size_t>(1 << c)], black);
        const double norm = dot(span, span);
        std::vector<std::pair<double, double>> samples;
        double lowest = 1.0;
        double lowestLight = 1.0;
        for (const Reading& reading : readings) {
            const double d = reading.drive[static_cast<std::size_t>(c)];
            bool alone = d > 0.0 && d < 1.0;
            for (int o = 0; o < 3; ++o) {
                alone = alone && (o == c || reading.drive[static_cast<std::size_t>(o)] == 0.0);
            }
            if (!alone || norm <= 0.0) {
                continue;
            }
            const double light = dot(subtract(reading.xyz, black), span) / norm;
            samples.emplace_back(d, light);
            if (d < lowest) {
                lowest = d;
                lowestLight = light;
            }
        }
        // The toe: greys below the lowest channel sample, scaled to meet it.
        const Reading* anchor = findReading(readings, {lowest, lowest, lowest});
        const double span1 = white[1] - black[1];
        if (anchor && span1 > 0.0 && lowest < 1.0) {
            const double anchorGrey = (anchor->xyz[1] - black[1]) / span1;
            for (const Reading& reading : readings) {
                const double d = reading.drive[0];
                if (d > 0.0 && d < lowest && reading.drive[1] == d && reading.drive[2] == d &&
                    anchorGrey > 0.0) {
                    const double grey = (reading.xyz[1] - black[1]) / span1;
                    samples.emplace_back(d, lowestLight * grey / anchorGrey);
                }
            }
        }
        curves[static_cast<std::size_t>(c)] = ToneCurve::fromSamples(samples);
    }
    return curves;
}

// Corners by weighted least squares over all readings, given the tone curves; each XYZ component is
// weighted as CIELab weighs it (errors in dark components count more).
bool fitCorners(const std::vector<Reading>& readings, const std::array<ToneCurve, 3>& curves,
                const Vec3& white, DisplayModel::Kind kind, std::array<Vec3, 8>& corners)
{
    const int n = kind == DisplayModel::Kind::Lut ? 8 : 4;
    for (int component = 0; component < 3; ++component) {
        std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
        std::vector<double> b(static_cast<std::size_t>(n), 0.0);
        for (const Reading& reading : readings) {
            const Vec3 light = {curves[0](reading.drive[0]), curves[1](reading.drive[1]),
                                curves[2](reading.drive[2])};
            std::vector<double> row(static_cast<std::size_t>(n));
            if (kind == DisplayModel::Kind::Lut) {
                const auto w = cornerWeights(light);
                std::copy(w.begin(), w.end(), row.begin());
            } else {
                row = {1.0, light[0], light[1], light[2]};
            }
            const double value = reading.xyz[static_cast<std::size_t>(component)];
            // Lab's cube root makes a squared error in a component scale as its relative value to
            // the power -4/3. So relative 0.125 weighs 16 times relative 1. The 0.004 floor caps
            // the weight near 1575 per averaged patch.
            const double relative = std::max(value / white[static_cast<std::size_t>(component)], 0.004);
            const double weight = reading.count * std::pow(relative, -4.0 / 3.0);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a[static_cast<std::size_t>(i * n + j)] +=
                        weight * row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(j)];
                }
                b[static_cast<std::size_t>(i)] += weight * row[static_cast<std::size_t>(i)] * value;
            }
        }
        if (!solve(a, b, n)) {
            return false;
        }
        for (int v = 0; v < 8; ++v) {
            double value = 0.0;
            if (kind == DisplayModel::Kind::Lut) {
                value = b[static_cast<std::size_t>(v)];
            } else {
                value = b[0];
                for (int c = 0; c < 3; ++c) {
                    value += (v >> c) & 1 ? b[static_cast<std::size_t>(c + 1)] : 0.0;
                }
            }
            corners[static_cast<std::size_t>(v)][static_cast<std::size_t>(component)] = value;
        }
    }
    return true;
}

// Both model and reading are converted to Lab against the model's own white. With no readings the
// mean is 0.
void measureErrors(const std::vector<Reading>& readings, DisplayModel& model)
{
    const Vec3 white = model.white();
    double sum = 0.0;
    double worst = 0.0;
    for (const Reading& reading : readings) {
        const double error = deltaE2000(lab(model.forward(reading.drive), white), lab(reading.xyz, white));
        sum += error;
        worst = std::max(worst, error);
    }
    model.meanError = readings.empty() ? 0.0 : sum / static_cast<double>(readings.size());
    model.maxError = worst;
}

// Starts from the measured corners. The curves kept are the ones the final corners were fitted
// against. The negated comparisons also reject a white or black whose Y is NaN.
bool fitKind(const std::vector<Reading>& readings, const std::array<Vec3, 8>& measuredCorners,
             DisplayModel::Kind kind, DisplayModel& model)
{
    model.kind = kind;
    model.corners = measuredCorners;
    for (int round = 0; round < kRefinements; ++round) {
        model.curves = toneCurves(readings, model.corners);
        std::array<Vec3, 8> corners{};
        if (!fitCorners(readings, model.curves, measuredCorners[7], kind, corners)) {
            return false;
        }
        model.corners = corners;
    }
    const Vec3 white = model.white();
    const Vec3 black = model.black();
    if (!(white[1] > black[1]) || !(white[1] > 0.0)) {
        return false;
    }
    measureErrors(readings, model);
    return true;
}

} // namespace

// For the Matrix kind the corners are affine in light, so this reduces to black plus a matrix
// product.
Vec3 DisplayModel::forwardLinear(const Vec3& light) const
{
    const auto w = cornerWeights(light);
    Vec3 xyz{};
    for (std::size_t v = 0; v < 8; ++v) {
        xyz = add(xyz, scale(corners[v], w[v]));
    }
    return xyz;
}

Vec3 DisplayModel::forward(const Vec3& drive) const
{
    return forwardLinear({curves[0](drive[0]), curves[1](drive[1]), curves[2](drive[2])});
}

// Column c holds the derivative in channel c: corners with bit c set count positive, the others
// negative, each weighted by the other two channels. out is row-major, so XYZ row r sits at 3 * r
// + c.
void DisplayModel::jacobian(const Vec3& light, Mat3& out) const
{
    for (int c = 0; c < 3; ++c) {
        Vec3 column{};
        for (int v = 0; v < 8; ++v) {
            double weight = (v >> c) & 1 ? 1.0 : -1.0;
            for (int o = 0; o < 3; ++o) {
                if (o != c) {
                    weight *= (v >> o) & 1 ? light[static_cast<std::size_t>(o)]
                                           : 1.0 - light[static_cast<std::size_t>(o)];
                }
            }
            column = add(column, scale(corners[static_cast<std::size_t>(v)], weight));
        }
        out[static_cast<std::size_t>(c)] = column[0];
        out[static_cast<std::size_t>(3 + c)] = column[1];
        out[static_cast<std::size_t>(6 + c)] = column[2];
    }
}

// Without a start, the guess inverts the black-relative primaries, which is already exact for the
// Matrix kind. Newton steps then run for up to 30 iterations. A singular Jacobian or a non-finite
// step gives false.
bool DisplayModel::inverseLinear(const Vec3& xyz, Vec3& light, const Vec3* start) const
{
    Vec3 l{};
    if (start) {
        l = *start;
    } else {
        const Mat3 primaries = fromColumns(subtract(corners[1], corners[0]), subtract(corners[2], corners[0]),
                                           subtract(corners[4], corners[0]));
        Mat3 inverse{};
        if (!invert(primaries, inverse)) {
            return false;
        }
        l = multiply(inverse, subtract(xyz, corners[0]));
    }
    // Far below what a 16-bit table or a reading resolves.
    const double tolerance = 1e-10 * std::max(1.0, corners[7][1]);
    for (int iteration = 0; iteration < 30; ++iteration) {
        const Vec3 residual = subtract(forwardLinear(l), xyz);
        if (std::fabs(residual[0]) + std::fabs(residual[1]) + std::fabs(residual[2]) < tolerance) {
            break;
        }
        Mat3 j{};
        jacobian(l, j);
        Mat3 jInverse{};
        if (!invert(j, jInverse)) {
            return false;
        }
        l = subtract(l, multiply(jInverse, residual));
        if (!std::isfinite(l[0]) || !std::isfinite(l[1]) || !std::isfinite(l[2])) {
            return false;
        }
    }
    light = l;
    return true;
}

// Black, the three primaries and white must all be measured. A missing secondary starts as black
// plus the differences of its primaries from black; corner 3, for example, is corners 1 + 2 - 0.
bool DisplayModel::fit(const std::vector<Patch>& patches, DisplayModel& model, PRStatus* status)
{
    const std::vector<Reading> readings = meanReadings(patches);
    std::array<Vec3, 8> measured{};
    std::array<bool, 8> have{};
    for (int v = 0; v < 8; ++v) {
        const Reading* reading = findReading(readings, cornerDrive(v));
        have[static_cast<std::size_t>(v)] = reading != nullptr;
        if (reading) {
            measured[static_cast<std::size_t>(v)] = reading->xyz;
        }
    }
    if (!have[0] || !have[1] || !have[2] || !have[4] || !have[7]) {
        setStatus(status, kZqProfileStatus_NotEnoughPatches);
        return false;
    }
    // Missing secondaries start as sums of their primaries.
    for (int v : {3, 5, 6}) {
        if (!have[static_cast<std::size_t>(v)]) {
            measured[static_cast<std::size_t>(v)] = measured[0];
            for (int c = 0; c < 3; ++c) {
                if ((v >> c) & 1) {
                    measured[static_cast<std::size_t>(v)] =
                        add(measured[static_cast<std::size_t>(v)],
                            subtract(measured[static_cast<std::size_t>(1 << c)], measured[0]));
                }
            }
        }
    }

    DisplayModel matrix;
    DisplayModel lut;
    const bool matrixFits = fitKind(readings, measured, Kind::Matrix, matrix);
    // The Lut kind is tried only when all three secondaries were measured.
    const bool lutFits = have[3] && have[5] && have[6] && fitKind(readings, measured, Kind::Lut, lut);
    if (!matrixFits && !lutFits) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return false;
    }
    // Shaper/matrix while the channels add up well enough: it meets the readings about as well as the
    // model that lets the channels interact. Noise alone leaves the two within a few percent of each
    // other; channels that lose light to each other leave the shaper/matrix clearly behind.
    const bool additive =
        matrixFits && (!lutFits || matrix.meanError <= kAdditiveMargin * lut.meanError + kAdditiveFloor);
    model = additive ? matrix : lut;
    // Only the chosen model's curves are tabulated.
    for (ToneCurve& curve : model.curves) {
        curve.tabulate();
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_display
