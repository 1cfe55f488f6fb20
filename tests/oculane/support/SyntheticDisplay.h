#pragma once

// A display for tests: primaries, a white, per-channel gammas with a shoulder, a black glow, channels that
// lose light to each other and channels whose drive bleeds into each other (most where a channel's own drive
// is low, none at full drive), behind a video LUT. XYZ in cd/m^2.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

class SyntheticDisplay
{
public:
    std::array<double, 3> gamma = {2.2, 2.2, 2.2};
    double interaction = 0.0;
    // Share of each other channel's drive a channel takes at zero drive of its own.
    double bleed = 0.0;
    // Light that rises more slowly near full drive: y -> (1 + shoulder) y / (1 + shoulder y).
    double shoulder = 0.0;
    double luminance = 200.0;
    double blackShare = 0.001;
    // Columns: XYZ of each channel at full drive for a white of luminance 1 (sRGB primaries, D65).
    std::array<double, 9> primaries = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152,
                                       0.0722, 0.0193, 0.1192, 0.9505};
    std::array<std::vector<uint16_t>, 3> lut;

    std::array<double, 3> xyzOfDrive(double r, double g, double b) const
    {
        double drive[3] = {std::fmin(std::fmax(r, 0.0), 1.0), std::fmin(std::fmax(g, 0.0), 1.0),
                           std::fmin(std::fmax(b, 0.0), 1.0)};
        double light[3];
        // Unequal shares: red takes most from green, blue least from red.
        const double shares[3][3] = {{0.0, 0.7, 0.3}, {0.5, 0.0, 0.5}, {0.2, 0.8, 0.0}};
        for (int c = 0; c < 3; ++c) {
            double effective = drive[c];
            for (int o = 0; o < 3; ++o) {
                effective += bleed * shares[c][o] * drive[o] * (1.0 - drive[c]) * (1.0 - drive[c]);
            }
            const double y = std::pow(effective, gamma[static_cast<std::size_t>(c)]);
            light[c] = (1.0 + shoulder) * y / (1.0 + shoulder * y);
        }
        std::array<double, 3> xyz{};
        for (int c = 0; c < 3; ++c) {
            const double others = (light[0] + light[1] + light[2] - light[c]) / 2.0;
            const double output = blackShare + (1.0 - blackShare) * light[c] * (1.0 - interaction * others) /
                                                   (1.0 - interaction);
            for (int k = 0; k < 3; ++k) {
                xyz[static_cast<std::size_t>(k)] +=
                    primaries[static_cast<std::size_t>(k * 3 + c)] * output * luminance;
            }
        }
        return xyz;
    }

    double drive(int channel, int value) const
    {
        const auto& ramp = lut[static_cast<std::size_t>(channel)];
        if (ramp.size() != 256) {
            return value / 255.0;
        }
        return ramp[static_cast<std::size_t>(value)] / 65535.0;
    }

    // The colour of 8-bit frame-buffer values through the video LUT.
    std::array<double, 3> xyz(int r, int g, int b) const
    {
        return xyzOfDrive(drive(0, r), drive(1, g), drive(2, b));
    }
};
