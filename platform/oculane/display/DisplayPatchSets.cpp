#include "DisplayPatchSets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace oculane_display {

namespace {

constexpr int kChannelRefinements = 8;
constexpr int kGreyRefinements = 6;

// Mean reading of each device value that was measured.
std::map<std::array<int, 3>, Vec3> meanReadings(const std::vector<Patch>& measured)
{
    std::map<std::array<int, 3>, std::pair<Vec3, int>> sums;
    for (const Patch& patch : measured) {
        const std::array<int, 3> rgb = {static_cast<int>(std::lround(patch.rgb[0])),
                                        static_cast<int>(std::lround(patch.rgb[1])),
                                        static_cast<int>(std::lround(patch.rgb[2]))};
        auto& entry = sums[rgb];
        entry.first = add(entry.first, patch.xyz);
        ++entry.second;
    }
    std::map<std::array<int, 3>, Vec3> means;
    for (const auto& entry : sums) {
        means[entry.first] = scale(entry.second.first, 1.0 / entry.second.second);
    }
    return means;
}

// Picks count intervals of levels by score (highest first, lower levels on ties) and gives their midpoints.
std::vector<int> midpointsOfBest(const std::vector<int>& levels, std::vector<double> scores, int count)
{
    std::vector<std::size_t> order(scores.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    std::vector<int> picked;
    for (std::size_t i : order) {
        const int mid = (levels[i] + levels[i + 1] + 1) / 2;
        if (mid > levels[i] && mid < levels[i + 1]) {
            picked.push_back(mid);
        }
        if (static_cast<int>(picked.size()) == count) {
            break;
        }
    }
    std::sort(picked.begin(), picked.end());
    return picked;
}

// Scores of the intervals of a ramp: how far its light departs from a power law around each interval,
// more so in the dark where a relative error weighs most. Unknown readings give a dark-first default.
std::vector<double> rampScores(const std::vector<int>& levels, const std::vector<double>& light)
{
    const std::size_t intervals = levels.size() - 1;
    std::vector<double> scores(intervals, 0.0);
    bool known = light.size() == levels.size();
    for (double value : light) {
        known = known && std::isfinite(value);
    }
    if (!known) {
        for (std::size_t i = 0; i < intervals; ++i) {
            scores[i] = 1.0 / (1.0 + static_cast<double>(i));
        }
        return scores;
    }
    // Local exponents between neighbouring levels; a bend is where they change.
    std::vector<double> exponent(intervals, 0.0);
    for (std::size_t i = 0; i < intervals; ++i) {
        const double x0 = std::max(levels[i], 1) / 255.0;
        const double x1 = levels[i + 1] / 255.0;
        const double y0 = std::max(light[i], 1e-6);
        const double y1 = std::max(light[i + 1], 1e-6);
        exponent[i] = i == 0 ? std::log(y1) / std::log(x1) : std::log(y1 / y0) / std::log(x1 / x0);
    }
    for (std::size_t i = 0; i < intervals; ++i) {
        const double before = i > 0 ? std::fabs(exponent[i] - exponent[i - 1]) : 0.0;
        const double after = i + 1 < intervals ? std::fabs(exponent[i + 1] - exponent[i]) : 0.0;
        const double darkness = 1.0 / (0.05 + (levels[i] + levels[i + 1]) / 510.0);
        scores[i] = (before + after + 0.02) * darkness;
    }
    return scores;
}

} // namespace

std::vector<int> rampLevels()
{
    std::vector<int> levels;
    for (int v = 17; v < 255; v += 17) {
        levels.push_back(v);
    }
    return levels;
}

std::vector<int> nearBlackLevels()
{
    return {3, 6, 10, 13};
}

std::vector<Vec3> firstPatchSet()
{
    std::vector<Vec3> set = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                             {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
    for (int v : rampLevels()) {
        set.push_back({double(v), double(v), double(v)});
    }
    for (int v : nearBlackLevels()) {
        set.push_back({double(v), double(v), double(v)});
    }
    for (int c = 0; c < 3; ++c) {
        for (int v : rampLevels()) {
            Vec3 rgb = {0, 0, 0};
            rgb[static_cast<std::size_t>(c)] = v;
            set.push_back(rgb);
        }
    }
    return set;
}

std::vector<Vec3> secondPatchSet(const std::vector<Patch>& measured)
{
    const auto readings = meanReadings(measured);
    auto reading = [&](int r, int g, int b, Vec3& xyz) {
        const auto it = readings.find({r, g, b});
        if (it == readings.end()) {
            return false;
        }
        xyz = it->second;
        return true;
    };
    Vec3 black{};
    const bool haveBlack = reading(0, 0, 0, black);

    // White and black are read again and again, spread over the set: every colour of the calibrated
    // display is relative to them, and their mean is what the calibration aims from.
    const Vec3 whitePatch = {255, 255, 255};
    const Vec3 blackPatch = {0, 0, 0};
    std::vector<Vec3> set = {whitePatch, blackPatch, whitePatch};

    // Mixed colours: the half-drive points of the cube's edges and faces.
    for (int r : {0, 128, 255}) {
        for (int g : {0, 128, 255}) {
            for (int b : {0, 128, 255}) {
                const int halves = (r == 128) + (g == 128) + (b == 128);
                if (halves == 1 || halves == 2) {
                    set.push_back({double(r), double(g), double(b)});
                }
            }
        }
    }

    set.push_back(whitePatch);
    // Black more often than white: every shadow grey is measured against it, and its reading is mostly
    // instrument noise.
    set.push_back(blackPatch);
    set.push_back(blackPatch);
    set.push_back(blackPatch);
    set.push_back(blackPatch);

    // Channel ramps: more levels where the response bends.
    std::vector<int> levels = {0};
    for (int v : rampLevels()) {
        levels.push_back(v);
    }
    levels.push_back(255);
    for (int c = 0; c < 3; ++c) {
        std::vector<double> light;
        Vec3 full{};
        std::array<int, 3> fullRgb = {0, 0, 0};
        fullRgb[static_cast<std::size_t>(c)] = 255;
        if (haveBlack && reading(fullRgb[0], fullRgb[1], fullRgb[2], full)) {
            const Vec3 span = subtract(full, black);
            for (int v : levels) {
                std::array<int, 3> rgb = {0, 0, 0};
                rgb[static_cast<std::size_t>(c)] = v;
                Vec3 xyz{};
                light.push_back(reading(rgb[0], rgb[1], rgb[2], xyz) && dot(span, span) > 0.0
                                    ? dot(subtract(xyz, black), span) / dot(span, span)
                                    : NAN);
            }
        }
        for (int v : midpointsOfBest(levels, rampScores(levels, light), kChannelRefinements)) {
            Vec3 rgb = {0, 0, 0};
            rgb[static_cast<std::size_t>(c)] = v;
            set.push_back(rgb);
        }
        set.push_back(whitePatch);
    }

    // Greys: more levels where the grey drifts in colour or bends.
    std::vector<int> greys = {0};
    for (int v : nearBlackLevels()) {
        greys.push_back(v);
    }
    for (int v : rampLevels()) {
        greys.push_back(v);
    }
    greys.push_back(255);
    std::vector<double> light;
    std::vector<Vec3> chromaticity;
    Vec3 white{};
    if (haveBlack && reading(255, 255, 255, white) && white[1] > black[1]) {
        for (int v : greys) {
            Vec3 xyz{};
            if (!reading(v, v, v, xyz)) {
                light.clear();
                break;
            }
            light.push_back((xyz[1] - black[1]) / (white[1] - black[1]));
            const double sum = xyz[0] + xyz[1] + xyz[2];
            chromaticity.push_back(sum > 0.0 ? Vec3{xyz[0] / sum, xyz[1] / sum, 0.0} : Vec3{0.0, 0.0, 0.0});
        }
    }
    std::vector<double> scores = rampScores(greys, light);
    if (chromaticity.size() == greys.size()) {
        for (std::size_t i = 0; i + 1 < greys.size(); ++i) {
            const double drift = std::hypot(chromaticity[i + 1][0] - chromaticity[i][0],
                                            chromaticity[i + 1][1] - chromaticity[i][1]);
            scores[i] += 100.0 * drift;
        }
    }
    for (int v : midpointsOfBest(greys, scores, kGreyRefinements)) {
        set.push_back({double(v), double(v), double(v)});
    }
    set.push_back(whitePatch);
    set.push_back(blackPatch);
    set.push_back(whitePatch);
    return set;
}

std::vector<Vec3> checkPatchSet()
{
    // The shadow greys, each read twice, with black among them: every shadow grey is relative to black.
    constexpr int kLevels[] = {5, 7, 9, 12, 16, 24, 32, 48};
    std::vector<Vec3> set = {{0, 0, 0}};
    for (int level : kLevels) {
        const double v = level;
        set.push_back({v, v, v});
        set.push_back({v, v, v});
        if (level == 9 || level == 24) {
            set.push_back({0, 0, 0});
        }
    }
    set.push_back({0, 0, 0});
    return set;
}

} // namespace oculane_display
