#include "DisplayModel.h"

#include "ZqStatusUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using oculane_detail::setStatus;

namespace oculane_display {

namespace {

constexpr int kRefinements = 3;
// How far (CIEDE2000, mean over the cube) the shaper/matrix may depart from the model that lets the
// channels interact and still be chosen.
constexpr double kAdditiveDeparture = 0.08;
constexpr int kComparisonSteps = 9;
// How far (CIEDE2000, mean over the cube) crosstalk must move the model's colours to be kept.
constexpr double kCrosstalkDeparture = 0.07;

struct Reading
{
    Vec3 drive; // 0-1
    Vec3 xyz;
    int count = 0;
};

// Readings of equal device values become one mean reading.
std::vector<Reading> meanReadings(const std::vector<Patch>& patches)
{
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

using Crosstalk = std::array<Vec3, 3>;

// Share of the other channels' drives a channel takes at its own drive: all at zero, none at full drive.
double crosstalkRoom(double drive)
{
    const double t = 1.0 - std::clamp(drive, 0.0, 1.0);
    return t * t;
}

double crosstalkGain(const Crosstalk& k, const Vec3& drive, std::size_t c)
{
    double gain = 0.0;
    for (std::size_t o = 0; o < 3; ++o) {
        if (o != c) {
            gain += k[c][o] * std::clamp(drive[o], 0.0, 1.0);
        }
    }
    return gain;
}

Vec3 applyCrosstalk(const Crosstalk& k, const Vec3& drive)
{
    Vec3 effective = drive;
    for (std::size_t c = 0; c < 3; ++c) {
        effective[c] += crosstalkGain(k, drive, c) * crosstalkRoom(drive[c]);
    }
    return effective;
}

// Tone samples of each channel from the readings of that channel alone, in the model's corners.
// Below the lowest such sample the near-black greys give the shape of the toe.
std::array<ToneCurve, 3> toneCurves(const std::vector<Reading>& readings, const std::array<Vec3, 8>& corners,
                                    const Crosstalk& crosstalk)
{
    const Vec3 black = corners[0];
    const Vec3 white = corners[7];
    std::array<ToneCurve, 3> curves;
    for (int c = 0; c < 3; ++c) {
        const Vec3 span = subtract(corners[static_cast<std::size_t>(1 << c)], black);
        const double norm = dot(span, span);
        std::vector<std::pair<double, double>> samples;
        double lowest = 1.0;
        for (const Reading& reading : readings) {
            const double d = reading.drive[static_cast<std::size_t>(c)];
            bool alone = d > 0.0 && d < 1.0;
            for (int o = 0; o < 3; ++o) {
                alone = alone && (o == c || reading.drive[static_cast<std::size_t>(o)] == 0.0);
            }
            if (!alone || norm <= 0.0) {
                continue;
            }
            samples.emplace_back(d, dot(subtract(reading.xyz, black), span) / norm);
            lowest = std::min(lowest, d);
        }
        // The toe: greys below the lowest channel sample, scaled to meet the channel at the lowest drive
        // where both were read, and bent by how much steeper or flatter the channel rises than the grey
        // there (channels of unequal gammas). A grey drives each channel harder by the crosstalk it
        // takes from the others: its samples sit at the channel's effective drive.
        std::sort(samples.begin(), samples.end());
        const double span1 = white[1] - black[1];
        auto greyDrive = [&](double d) {
            return applyCrosstalk(crosstalk, {d, d, d})[static_cast<std::size_t>(c)];
        };
        std::vector<std::pair<std::pair<double, double>, double>>
            anchors; // (drive, channel light), grey light
        for (const auto& sample : samples) {
            const Reading* grey = findReading(readings, {sample.first, sample.first, sample.first});
            if (grey && span1 > 0.0 && sample.second > 0.0 && grey->xyz[1] > black[1]) {
                anchors.push_back({sample, (grey->xyz[1] - black[1]) / span1});
                if (anchors.size() == 2) {
                    break;
                }
            }
        }
        if (!anchors.empty()) {
            const double anchorDrive = anchors[0].first.first;
            const double anchorGreyDrive = greyDrive(anchorDrive);
            double anchorLight = anchors[0].first.second;
            const double anchorGrey = anchors[0].second;
            double bend = 0.0;
            if (anchors.size() == 2 && anchors[1].first.second > anchorLight &&
                anchors[1].second > anchorGrey) {
                const double channelRise = std::log(anchors[1].first.second / anchorLight) /
                                           std::log(anchors[1].first.first / anchorDrive);
                const double greyRise = std::log(anchors[1].second / anchorGrey) /
                                        std::log(greyDrive(anchors[1].first.first) / anchorGreyDrive);
                bend = std::clamp(channelRise - greyRise, -1.0, 1.0);
                // The channel's light at the grey's effective drive.
                anchorLight *= std::pow(anchorGreyDrive / anchorDrive, std::clamp(channelRise, 1.0, 4.0));
            }
            for (const Reading& reading : readings) {
                const double d = reading.drive[0];
                const double x = greyDrive(d);
                if (d > 0.0 && x < lowest && reading.drive[1] == d && reading.drive[2] == d) {
                    const double grey = (reading.xyz[1] - black[1]) / span1;
                    samples.emplace_back(x, anchorLight * grey / anchorGrey *
                                                std::pow(x / anchorGreyDrive, bend));
                }
            }
        }
        curves[static_cast<std::size_t>(c)] = ToneCurve::fromSamples(samples);
    }
    return curves;
}

// Corners by weighted least squares over all readings, given the tone curves; each XYZ component is
// weighted as CIELab weighs it (errors in dark components count more). Black and white stay as measured:
// they are read several times, and every other colour of the calibrated display is relative to them.
bool fitCorners(const std::vector<Reading>& readings, const std::array<ToneCurve, 3>& curves,
                const Crosstalk& crosstalk, const Vec3& black, const Vec3& white, DisplayModel::Kind kind,
                std::array<Vec3, 8>& corners)
{
    // Unknowns: the six inner corners, or the red and green primaries (blue is what white leaves).
    const int n = kind == DisplayModel::Kind::Lut ? 6 : 2;
    for (int component = 0; component < 3; ++component) {
        const auto k = static_cast<std::size_t>(component);
        std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
        std::vector<double> b(static_cast<std::size_t>(n), 0.0);
        for (const Reading& reading : readings) {
            const Vec3 drive = applyCrosstalk(crosstalk, reading.drive);
            const Vec3 light = {curves[0](drive[0]), curves[1](drive[1]), curves[2](drive[2])};
            std::vector<double> row(static_cast<std::size_t>(n));
            double known = 0.0;
            if (kind == DisplayModel::Kind::Lut) {
                const auto w = cornerWeights(light);
                std::copy(w.begin() + 1, w.end() - 1, row.begin());
                known = w[0] * black[k] + w[7] * white[k];
            } else {
                row = {light[0] - light[2], light[1] - light[2]};
                known = black[k] + light[2] * (white[k] - black[k]);
            }
            const double value = reading.xyz[k];
            const double relative = std::max(value / white[k], 0.004);
            const double weight = reading.count * std::pow(relative, -4.0 / 3.0);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a[static_cast<std::size_t>(i * n + j)] +=
                        weight * row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(j)];
                }
                b[static_cast<std::size_t>(i)] += weight * row[static_cast<std::size_t>(i)] * (value - known);
            }
        }
        if (!solveLinear(a, b, n)) {
            return false;
        }
        corners[0][k] = black[k];
        corners[7][k] = white[k];
        if (kind == DisplayModel::Kind::Lut) {
            for (int v = 1; v < 7; ++v) {
                corners[static_cast<std::size_t>(v)][k] = b[static_cast<std::size_t>(v - 1)];
            }
        } else {
            const std::array<double, 3> primary = {b[0], b[1], white[k] - black[k] - b[0] - b[1]};
            for (int v = 1; v < 7; ++v) {
                double value = black[k];
                for (int c = 0; c < 3; ++c) {
                    value += (v >> c) & 1 ? primary[static_cast<std::size_t>(c)] : 0.0;
                }
                corners[static_cast<std::size_t>(v)][k] = value;
            }
        }
    }
    return true;
}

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

// The mean difference between two models of the same display over the RGB cube, against the white.
double departure(const DisplayModel& first, const DisplayModel& second)
{
    const Vec3 white = first.white();
    double sum = 0.0;
    for (int r = 0; r < kComparisonSteps; ++r) {
        for (int g = 0; g < kComparisonSteps; ++g) {
            for (int b = 0; b < kComparisonSteps; ++b) {
                const Vec3 drive = {r / (kComparisonSteps - 1.0), g / (kComparisonSteps - 1.0),
                                    b / (kComparisonSteps - 1.0)};
                const double e =
                    deltaE2000(lab(first.forward(drive), white), lab(second.forward(drive), white));
                sum += e;
            }
        }
    }
    return sum / (kComparisonSteps * kComparisonSteps * kComparisonSteps);
}

// Residuals of the model against the readings, each XYZ component relative to the white's and weighted
// as fitCorners weighs it, so that dark colours count as CIELab counts them.
void crosstalkResiduals(const std::vector<Reading>& readings, const DisplayModel& model,
                        std::vector<double>& out)
{
    const Vec3 white = model.white();
    out.clear();
    for (const Reading& reading : readings) {
        const Vec3 predicted = model.forward(reading.drive);
        for (std::size_t k = 0; k < 3; ++k) {
            const double relative = std::max(reading.xyz[k] / white[k], 0.004);
            const double weight = std::sqrt(reading.count) * std::pow(relative, -2.0 / 3.0);
            out.push_back(weight * (predicted[k] - reading.xyz[k]) / white[k]);
        }
    }
}

// The crosstalk shares by Levenberg-Marquardt on the readings; settle fits the rest of the model (tone
// curves, corners) to each trial's shares, so that they do not take up part of the crosstalk.
template <typename Settle>
void fitCrosstalk(const std::vector<Reading>& readings, DisplayModel& model, Settle settle)
{
    constexpr int kIterations = 8;
    constexpr double kStep = 1e-5;
    constexpr double kLimit = 0.1;
    std::array<std::pair<std::size_t, std::size_t>, 6> shares = {
        {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}};
    DisplayModel settledStart = model;
    if (!settle(settledStart)) {
        return;
    }
    model = settledStart;
    std::vector<double> residual;
    crosstalkResiduals(readings, model, residual);
    auto cost = [](const std::vector<double>& r) {
        double sum = 0.0;
        for (double v : r) {
            sum += v * v;
        }
        return sum;
    };
    double current = cost(residual);
    double damping = 1e-3;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        std::array<std::vector<double>, 6> jacobian;
        for (std::size_t j = 0; j < shares.size(); ++j) {
            DisplayModel moved = model;
            moved.crosstalk[shares[j].first][shares[j].second] += kStep;
            if (!settle(moved)) {
                return;
            }
            crosstalkResiduals(readings, moved, jacobian[j]);
            for (std::size_t i = 0; i < residual.size(); ++i) {
                jacobian[j][i] = (jacobian[j][i] - residual[i]) / kStep;
            }
        }
        std::vector<double> normal(36, 0.0);
        std::vector<double> gradient(6, 0.0);
        for (std::size_t a = 0; a < 6; ++a) {
            for (std::size_t b = 0; b < 6; ++b) {
                double sum = 0.0;
                for (std::size_t i = 0; i < residual.size(); ++i) {
                    sum += jacobian[a][i] * jacobian[b][i];
                }
                normal[a * 6 + b] = sum;
            }
            double sum = 0.0;
            for (std::size_t i = 0; i < residual.size(); ++i) {
                sum -= jacobian[a][i] * residual[i];
            }
            gradient[a] = sum;
        }
        // Levenberg-Marquardt: a failed step is tried again shorter, towards the gradient.
        bool improved = false;
        bool done = false;
        for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
            std::vector<double> a = normal;
            std::vector<double> delta = gradient;
            for (std::size_t k = 0; k < 6; ++k) {
                a[k * 6 + k] *= 1.0 + damping;
            }
            if (!solveLinear(a, delta, 6)) {
                return;
            }
            DisplayModel trial = model;
            for (std::size_t j = 0; j < shares.size(); ++j) {
                double& k = trial.crosstalk[shares[j].first][shares[j].second];
                k = std::clamp(k + delta[j], -kLimit, kLimit);
            }
            std::vector<double> trialResidual;
            const bool settled = settle(trial);
            crosstalkResiduals(readings, trial, trialResidual);
            const double value = settled ? cost(trialResidual) : std::numeric_limits<double>::infinity();
            if (value < current) {
                done = current - value < 1e-9 * current;
                model = trial;
                residual.swap(trialResidual);
                current = value;
                damping *= 0.3;
                improved = true;
            } else {
                damping *= 10.0;
            }
        }
        if (!improved || done) {
            return;
        }
    }
}

bool fitKind(const std::vector<Reading>& readings, const std::array<Vec3, 8>& measuredCorners,
             DisplayModel::Kind kind, bool withCrosstalk, DisplayModel& model)
{
    model.kind = kind;
    model.corners = measuredCorners;
    model.crosstalk = {};
    for (int round = 0; round < kRefinements; ++round) {
        model.curves = toneCurves(readings, model.corners, model.crosstalk);
        std::array<Vec3, 8> corners{};
        if (!fitCorners(readings, model.curves, model.crosstalk, measuredCorners[0], measuredCorners[7], kind,
                        corners)) {
            return false;
        }
        model.corners = corners;
    }
    if (withCrosstalk) {
        // Each trial's tone curves and corners refitted: fitted apart, the corners take up part of the
        // crosstalk and the crosstalk part of the corners' errors.
        fitCrosstalk(readings, model, [&](DisplayModel& trial) {
            trial.corners = measuredCorners;
            for (int round = 0; round < kRefinements; ++round) {
                trial.curves = toneCurves(readings, trial.corners, trial.crosstalk);
                std::array<Vec3, 8> corners{};
                if (!fitCorners(readings, trial.curves, trial.crosstalk, measuredCorners[0],
                                measuredCorners[7], kind, corners)) {
                    return false;
                }
                trial.corners = corners;
            }
            return true;
        });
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

bool DisplayModel::hasCrosstalk() const
{
    for (const Vec3& row : crosstalk) {
        for (double k : row) {
            if (k != 0.0) {
                return true;
            }
        }
    }
    return false;
}

Vec3 DisplayModel::effectiveDrive(const Vec3& drive) const
{
    return applyCrosstalk(crosstalk, drive);
}

Vec3 DisplayModel::driveOfEffective(const Vec3& effective) const
{
    // A contraction for shares well below one: each step takes off what the last guess's crosstalk adds.
    Vec3 drive = effective;
    for (int iteration = 0; iteration < 60; ++iteration) {
        Vec3 next{};
        double change = 0.0;
        for (std::size_t c = 0; c < 3; ++c) {
            next[c] = effective[c] - crosstalkGain(crosstalk, drive, c) * crosstalkRoom(drive[c]);
            change = std::max(change, std::fabs(next[c] - drive[c]));
        }
        drive = next;
        if (change < 1e-13) {
            break;
        }
    }
    return drive;
}

double DisplayModel::lightOf(int channel, double drive) const
{
    const ToneCurve& curve = curves[static_cast<std::size_t>(channel)];
    constexpr double h = 1.0 / 1024.0;
    if (drive < 0.0) {
        return drive * std::max(curve(h) / h, 1e-9);
    }
    if (drive > 1.0) {
        return 1.0 + (drive - 1.0) * std::max((1.0 - curve(1.0 - h)) / h, 1e-9);
    }
    return curve(drive);
}

double DisplayModel::driveOf(int channel, double light) const
{
    const ToneCurve& curve = curves[static_cast<std::size_t>(channel)];
    constexpr double h = 1.0 / 1024.0;
    if (light < 0.0) {
        return light / std::max(curve(h) / h, 1e-9);
    }
    if (light > 1.0) {
        return 1.0 + (light - 1.0) / std::max((1.0 - curve(1.0 - h)) / h, 1e-9);
    }
    return curve.inverse(light);
}

Vec3 DisplayModel::mixLight(const Vec3& light) const
{
    const auto w = cornerWeights(light);
    Vec3 xyz{};
    for (std::size_t v = 0; v < 8; ++v) {
        xyz = add(xyz, scale(corners[v], w[v]));
    }
    return xyz;
}

Vec3 DisplayModel::forwardLinear(const Vec3& light) const
{
    if (!hasCrosstalk()) {
        return mixLight(light);
    }
    const Vec3 effective = effectiveDrive({driveOf(0, light[0]), driveOf(1, light[1]), driveOf(2, light[2])});
    return mixLight({lightOf(0, effective[0]), lightOf(1, effective[1]), lightOf(2, effective[2])});
}

Vec3 DisplayModel::forward(const Vec3& drive) const
{
    if (!hasCrosstalk()) {
        return mixLight({curves[0](drive[0]), curves[1](drive[1]), curves[2](drive[2])});
    }
    const Vec3 effective = effectiveDrive(drive);
    return mixLight({lightOf(0, effective[0]), lightOf(1, effective[1]), lightOf(2, effective[2])});
}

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

bool DisplayModel::inverseLinear(const Vec3& xyz, Vec3& light, const Vec3* start) const
{
    if (!hasCrosstalk()) {
        return inverseMix(xyz, light, start);
    }
    // The light the channels give together, then the drives that give it through the crosstalk.
    Vec3 mixedStart{};
    if (start) {
        const Vec3 effective =
            effectiveDrive({driveOf(0, (*start)[0]), driveOf(1, (*start)[1]), driveOf(2, (*start)[2])});
        mixedStart = {lightOf(0, effective[0]), lightOf(1, effective[1]), lightOf(2, effective[2])};
    }
    Vec3 mixed{};
    if (!inverseMix(xyz, mixed, start ? &mixedStart : nullptr)) {
        return false;
    }
    const Vec3 drive = driveOfEffective({driveOf(0, mixed[0]), driveOf(1, mixed[1]), driveOf(2, mixed[2])});
    light = {lightOf(0, drive[0]), lightOf(1, drive[1]), lightOf(2, drive[2])};
    return std::isfinite(light[0]) && std::isfinite(light[1]) && std::isfinite(light[2]);
}

bool DisplayModel::inverseMix(const Vec3& xyz, Vec3& light, const Vec3* start) const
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
        const Vec3 residual = subtract(mixLight(l), xyz);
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

bool DisplayModel::fit(const std::vector<Patch>& patches, DisplayModel& model, PRStatus* status,
                       bool allowLut)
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
    const bool matrixFits = fitKind(readings, measured, Kind::Matrix, false, matrix);
    const bool lutFits =
        allowLut && have[3] && have[5] && have[6] && fitKind(readings, measured, Kind::Lut, false, lut);
    // Crosstalk only where it changes the colours beyond what the readings' noise would make of it.
    DisplayModel bleeding;
    if (lutFits && fitKind(readings, measured, Kind::Lut, true, bleeding)) {
        const double bleed = departure(lut, bleeding);
        if (bleed > kCrosstalkDeparture) {
            lut = bleeding;
        }
    }
    if (!matrixFits && !lutFits) {
        setStatus(status, kZqProfileStatus_BuildFailed);
        return false;
    }
    // Shaper/matrix while the channels add up: then both models tell the same colours apart from noise.
    // Channels that lose light to each other show as a structured departure of the shaper/matrix from
    // the model that follows them, over the whole cube, however the readings happen to scatter.
    const double apart = matrixFits && lutFits ? departure(matrix, lut) : 0.0;
    const bool additive = matrixFits && (!lutFits || apart <= kAdditiveDeparture);
    model = additive ? matrix : lut;
    for (ToneCurve& curve : model.curves) {
        curve.tabulate();
    }
    setStatus(status, kPRStatus_Success);
    return true;
}

} // namespace oculane_display
