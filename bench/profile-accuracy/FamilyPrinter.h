#pragma once

// A printer drawn at random from a wide family: offset presses on coated or uncoated paper and CMYK
// inkjets, each ink with its own strength, hue and dot gain, trapping, the paper's white and its optical
// brightener, the halftone's optical gain, a total ink limit of 300-340 %; and inkjets behind an RGB
// driver whose own hidden separation (tone curve, black generation, ink limit) comes first. Reflectance by
// the Yule-Nielsen spectral Neugebauer model, read with the lab spectrophotometer's noise.

#include "PrinterTruth.h"
#include "SpectralCurve.h"

#include <QString>

#include <array>
#include <random>

class FamilyPrinter : public PrinterTruth
{
public:
    FamilyPrinter(quint64 seed, quint64 noiseSeed);

    ZqColorSpace space() const override;
    Lab lab(const Coordinates& device, bool measured) override;
    // The total ink limit in percent (CMYK printers).
    int inkLimit() const { return m_inkLimit; }
    QString description() const;

private:
    enum class Kind
    {
        CoatedPress,
        UncoatedPress,
        Inkjet,
        RgbInkjet
    };
    SpectralCurve reflectance(std::array<double, 4> ink) const;
    std::array<double, 4> separate(double red, double green, double blue) const;

    Kind m_kind = Kind::CoatedPress;
    std::array<SpectralCurve, 16> m_overprints; // each raised to 1 / n
    std::array<double, 4> m_dotGain{};
    std::array<double, 4> m_gainSkew{};
    double m_yuleNielsen = 1.7;
    int m_inkLimit = 300;
    double m_brightener = 0.0;
    // The RGB driver's separation.
    double m_driverGamma = 1.0;
    double m_blackStart = 0.35;
    double m_blackStrength = 0.9;
    double m_driverInkLimit = 2.8;
    std::mt19937_64 m_noise;
    std::normal_distribution<double> m_normal{0.0, 1.0};
};
