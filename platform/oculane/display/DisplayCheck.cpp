#include "DisplayCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace oculane_display {

namespace {

// Beyond this a difference is taken for a bad reading, not for the display (ln of the ratio).
constexpr double kLargestRatio = 0.5;
// Light this close to full is left as the measured white has it: a ratio there is mostly noise, and
// only colours beyond the calibrated white would see it.
constexpr double kFullLight = 0.99;

} // namespace

std::vector<Patch> checkBlackReadings(const CheckReadings& check)
{
    std::vector<Patch> blacks;
    for (const Patch& patch : check.readings) {
        if (patch.rgb[0] == 0.0 && patch.rgb[1] == 0.0 && patch.rgb[2] == 0.0) {
            blacks.push_back(patch);
        }
    }
    return blacks;
}

void bendToCheck(DisplayModel& model, const CheckReadings& check)
{
    // Mean reading of every grey between black and white.
    std::map<int, std::pair<Vec3, int>> greys;
    for (const Patch& patch : check.readings) {
        const int value = static_cast<int>(std::lround(patch.rgb[0]));
        if (value > 0 && patch.rgb[1] == patch.rgb[0] && patch.rgb[2] == patch.rgb[0]) {
            auto& entry = greys[value];
            entry.first = add(entry.first, patch.xyz);
            ++entry.second;
        }
    }
    // Per channel: (ln light, ln shown / light) at the light the model gave each grey.
    std::array<std::vector<std::pair<double, double>>, 3> knots;
    for (const auto& grey : greys) {
        const Vec3 xyz = scale(grey.second.first, 1.0 / grey.second.second);
        Vec3 shown{};
        if (!model.inverseLinear(xyz, shown)) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            const double light = model.curves[c](check.loaded.drive(static_cast<int>(c), grey.first / 255.0));
            // A channel at (nearly) full light is the measured white's: nothing to learn there.
            if (!(light > 1e-7 && light < kFullLight) || !(shown[c] > 0.0)) {
                continue;
            }
            const double ratio = std::log(shown[c] / light);
            if (std::fabs(ratio) <= kLargestRatio) {
                knots[c].emplace_back(std::log(light), ratio);
            }
        }
    }
    for (std::size_t c = 0; c < 3; ++c) {
        auto& points = knots[c];
        if (points.empty()) {
            continue;
        }
        std::sort(points.begin(), points.end());
        // Above the brightest grey the bend fades out halfway (in ln light) to full light.
        points.emplace_back(points.back().first / 2.0, 0.0);
        points.emplace_back(0.0, 0.0);
        // Linear in ln light between the greys, held below the darkest.
        model.curves[c].remap([&points](double light) {
            if (!(light > 0.0)) {
                return light;
            }
            const double position = std::log(light);
            if (position <= points.front().first) {
                return light * std::exp(points.front().second);
            }
            if (position >= 0.0) {
                return light;
            }
            const auto upper =
                std::upper_bound(points.begin(), points.end(), std::make_pair(position, -1e300));
            const auto lower = upper - 1;
            const double span = upper->first - lower->first;
            const double fraction = span > 0.0 ? (position - lower->first) / span : 0.0;
            return light * std::exp(lower->second * (1.0 - fraction) + upper->second * fraction);
        });
    }
}

} // namespace oculane_display
