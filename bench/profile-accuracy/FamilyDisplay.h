#pragma once

// A display drawn at random from a wide, physically plausible family: primaries from sRGB-like to beyond
// P3, unequal channel tone curves (gamma 1.8-2.6, a linear or flare toe, a shoulder), black 0.05-1 cd/m^2,
// white 80-400 cd/m^2 off D65 by up to 800 K, and channels that leak into each other by a drive-dependent
// crosstalk (0-8 %: the darkest greys show that much more light than their channels alone add up to;
// it fades to nothing at full drive). Read with the lab colorimeters' noise.

#include "TruthDisplay.h"

#include <array>

class FamilyDisplay : public TruthDisplay
{
public:
    // The member drawn by seed (the same seed, the same display); the readings' noise by noiseSeed. A lower
    // crosstalk limit scales every member's crosstalk down and leaves the rest as drawn.
    FamilyDisplay(quint64 seed, quint64 noiseSeed, double crosstalkLimit = 0.08);

    TruthXyz measure(int red, int green, int blue) override;
    // One line about the drawn display.
    QString description() const;

protected:
    TruthXyz driveXyz(double red, double green, double blue) const override;

private:
    enum class Toe
    {
        None,
        Linear,
        Flare
    };
    double light(int channel, double drive) const;

    std::array<std::array<double, 3>, 3> m_primaries{}; // XYZ (cd/m^2) of each channel at full light
    std::array<double, 3> m_black{};
    std::array<double, 3> m_gamma{};
    Toe m_toe = Toe::None;
    double m_toeSize = 0.0;  // linear toe: the drive it ends at; flare: the offset
    double m_shoulder = 0.0; // compression of the top: slope at full drive 1 / (1 + shoulder)
    std::array<std::array<double, 3>, 3> m_crosstalk{}; // [channel][other]: drive leaked from other
    double m_gamut = 0.0;
    double m_kelvin = 0.0;
    double m_whiteLuminance = 0.0;
    double m_blackLuminance = 0.0;
    double m_crosstalkStrength = 0.0;
    std::mt19937_64 m_noise;
    std::normal_distribution<double> m_normal{0.0, 1.0};
};
