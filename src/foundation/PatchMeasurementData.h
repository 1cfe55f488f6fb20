#pragma once

#include <QList>

#include "ZqTypes.h"

// One instrument reading. A numeric field holding exactly -1.0 is not available.
class PatchMeasurementData
{
public:
    PatchMeasurementData() = default;

    // Sets every numeric field back to -1.0; the spectrum is kept.
    void reset();

    bool isLabDataAvailable() const;
    bool isXYZDataAvailable() const;
    bool isLuxValueAvailable() const;
    // The chromaticity x decides, not the luminance.
    bool isYxyValueAvailable() const;
    bool isSpectralDataAvailable() const;

    // Compares the numeric fields exactly; the spectrum is not compared.
    bool operator==(const PatchMeasurementData& other) const;
    bool operator!=(const PatchMeasurementData& other) const;

    // Fills the fields of the colour's space (XYZ, Lab, Yxy or spectral) from a colour of the colour library.
    // False, with nothing stored, when the library reports a failure.
    bool setMeasuredColor(ZqColor* color);

    double L = -1.0;
    double a = -1.0;
    double b = -1.0;
    QList<double> spectralData;
    double X = -1.0;
    double Y = -1.0;
    double Z = -1.0;
    double lux = -1.0;
    double Yxy_Y = -1.0;
    double Yxy_x = -1.0;
    double Yxy_y = -1.0;
};
