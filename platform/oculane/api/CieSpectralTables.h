#pragma once

// Published CIE spectral tables: the 1931 2-degree standard observer and the standard illuminants.
// The 36-sample tables run from 380 nm to 730 nm in 10 nm steps, the bands the instruments report.

namespace qmx {

constexpr int kSpectralBands = 36;
constexpr int kFirstWavelength = 380;
constexpr int kWavelengthStep = 10;

// One value per 10 nm band, 380 nm first.
struct SpectralTable
{
    double values[kSpectralBands];
};

// CIE 1931 2-degree colour-matching functions at 10 nm (CIE 15:2004, six decimals).
extern const SpectralTable Cie1931TwoDegree10nmX;
extern const SpectralTable Cie1931TwoDegree10nmY;
extern const SpectralTable Cie1931TwoDegree10nmZ;

// CIE 1931 2-degree colour-matching functions at 5 nm from 380 nm to 780 nm (four decimals).
constexpr int kObserver5nmSamples = 81;
extern const double Cie1931TwoDegree5nmX[kObserver5nmSamples];
extern const double Cie1931TwoDegree5nmY[kObserver5nmSamples];
extern const double Cie1931TwoDegree5nmZ[kObserver5nmSamples];

// Relative spectral power of the CIE standard illuminants, 100 at 560 nm (CIE 15:2004).
extern const SpectralTable IlluminantA;
extern const SpectralTable IlluminantC;
extern const SpectralTable IlluminantD50;
extern const SpectralTable IlluminantD55;
extern const SpectralTable IlluminantD65;
extern const SpectralTable IlluminantD75;

// The CIE daylight basis functions S0, S1, S2 from which the D illuminants are derived.
extern const SpectralTable DaylightS0;
extern const SpectralTable DaylightS1;
extern const SpectralTable DaylightS2;

// Emission tables handed out for white points: equal energy (illuminant E) and the D illuminants.
extern const SpectralTable SpectralEmissionIdeal;
extern const SpectralTable& SpectralEmissionD50;
extern const SpectralTable& SpectralEmissionD55;
extern const SpectralTable& SpectralEmissionD65;
extern const SpectralTable& SpectralEmissionD75;

} // namespace qmx
