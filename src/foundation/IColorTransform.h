/*
 * Declares the abstract colour-conversion service built around PatchMeasurementData records. The
 * bool conversions change the record passed by reference in place, so results are read back from
 * that record. Those that take a white record or white point need that reference first. Profile
 * conversions name an ICC profile by string, with RGB and CMYK each converted in both directions.
 */
#pragma once

#include "PatchInfo.h"
#include "PatchMeasurementData.h"
#include "WhitePoint.h"

#include <QColor>
#include <QList>
#include <QString>

// The program's colour conversions: spectra, XYZ, Lab and Yxy of measurement records, lux,
// white-point chromaticities, device colours through ICC profiles and the gamut test.
class IColorTransform
{
public:
    virtual ~IColorTransform() = default;

    virtual bool convertXYZToLab(PatchMeasurementData& data) = 0;
    // The given white record serves as the reference white for the Lab values.
    virtual bool convertXYZToLab_Tessacore(PatchMeasurementData& target,
                                           PatchMeasurementData const& white) = 0;
    // Takes white as a non-const reference, so the white record can be written as well.
    virtual bool convertSpectralToLabEmissive(PatchMeasurementData& target, PatchMeasurementData& white,
                                              WhitePoint const& whitePoint) = 0;
    virtual bool convertSpectralToXYZEmissive(PatchMeasurementData& data, WhitePoint const& whitePoint) = 0;
    // Takes the spectrum by value, as one list of samples, and returns a plain number rather than
    // filling a record.
    virtual double convertSpectralToLux(QList<double> spectrum) = 0;
    virtual bool convertSpectral2XYZ_Tessacore_Emissive(PatchMeasurementData& data,
                                                        WhitePoint const& whitePoint) = 0;
    virtual bool convertSpectral2Lab_Tessacore_Emissive(PatchMeasurementData& data,
                                                        WhitePoint const& whitePoint) = 0;
    virtual bool convertXYZ2Yxy_Tessacore_Emissive(PatchMeasurementData& data) = 0;
    // Answers through x and y, which must point to writable doubles.
    virtual bool calcColorXYFromWhitePoint(WhitePoint whitePoint, double* x, double* y) = 0;
    virtual PatchMeasurementData convertRgbToLab(PatchInfo& patch) = 0;
    virtual PatchMeasurementData convertCmykToLab(PatchInfo& patch) = 0;
    virtual QColor convertLab2RGB_WithProfile(PatchMeasurementData const& lab, QString const& profile) = 0;
    virtual QColor convertLab2CMYK_WithProfile(PatchMeasurementData const& lab, QString const& profile) = 0;
    virtual PatchMeasurementData convertRGB2Lab_WithProfile(QColor const& color, QString const& profile) = 0;
    virtual PatchMeasurementData convertCMYK2Lab_WithProfile(QColor const& color, QString const& profile) = 0;
    // True when the colour is out of the profile's gamut.
    virtual bool checkColorInGamut(PatchMeasurementData const& lab, QString const& profile, bool rgb) = 0;
};
