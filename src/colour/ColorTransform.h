/*
 * Declares the concrete IColorTransform, which converts spectral measurements, XYZ, Lab, Yxy and
 * lux for emissive sources under a chosen white point, and converts between Lab and device RGB or
 * CMYK colours through ICC profile files. Most interface overrides take PatchMeasurementData by
 * non-const reference and return a bool, while the profile-based ones return a new QColor or
 * PatchMeasurementData. Static helpers build profile-to-profile transforms, pick emission tables
 * for white points and move spectra between QList and raw arrays, and they need no instance.
 */
#pragma once

#include "IColorTransform.h"

#include "CieSpectralTables.h"
#include "ZqTypes.h"

// Stateless colour conversions through the colour library.
class ColorTransform : public IColorTransform
{
public:
    static const char* const D50;
    static const char* const D65;

    bool convertXYZToLab(PatchMeasurementData& data) override;
    bool convertXYZToLab_Tessacore(PatchMeasurementData& target, PatchMeasurementData const& white) override;
    bool convertSpectralToLabEmissive(PatchMeasurementData& target, PatchMeasurementData& white,
                                      WhitePoint const& whitePoint) override;
    bool convertSpectralToXYZEmissive(PatchMeasurementData& data, WhitePoint const& whitePoint) override;
    double convertSpectralToLux(QList<double> spectrum) override;
    bool convertSpectral2XYZ_Tessacore_Emissive(PatchMeasurementData& data,
                                                WhitePoint const& whitePoint) override;
    bool convertSpectral2Lab_Tessacore_Emissive(PatchMeasurementData& data,
                                                WhitePoint const& whitePoint) override;
    bool convertXYZ2Yxy_Tessacore_Emissive(PatchMeasurementData& data) override;
    // The two results come back through x and y, so both pointers must be writable; the white
    // point is taken by value.
    bool calcColorXYFromWhitePoint(WhitePoint whitePoint, double* x, double* y) override;
    PatchMeasurementData convertRgbToLab(PatchInfo& patch) override;
    PatchMeasurementData convertCmykToLab(PatchInfo& patch) override;
    QColor convertLab2RGB_WithProfile(PatchMeasurementData const& lab, QString const& profile) override;
    QColor convertLab2CMYK_WithProfile(PatchMeasurementData const& lab, QString const& profile) override;
    PatchMeasurementData convertRGB2Lab_WithProfile(QColor const& color, QString const& profile) override;
    PatchMeasurementData convertCMYK2Lab_WithProfile(QColor const& color, QString const& profile) override;
    bool checkColorInGamut(PatchMeasurementData const& lab, QString const& profile, bool rgb) override;

    // A transform between two ICC profile files (relative colorimetric), or null; the caller
    // releases it with ZqTransformRelease.
    static ZqTransform* getHandle(QString const& sourceProfile, QString const& destinationProfile);

    static QColor convertLabToDeviceSpace(PatchMeasurementData const& lab, QString const& profile, bool rgb);
    static PatchMeasurementData convertDeviceToLabSpace(QColor const& color, QString const& profile,
                                                        bool rgb);

    // The emission table of a white point: none for 0, equal energy for 1, D50, D55, D65 and D75
    // for 2 to 5, D55 for anything else.
    static const qmx::SpectralTable* getSpectralEmission(WhitePoint const& whitePoint);
    static int convertWhitePointToColorTempK(WhitePoint whitePoint);
    static double illuminantKelvin(const char* name);
    // No length goes with the array, so the caller sizes it from the list it passes.
    static void convertListToArray(QList<double> list, double* array);
    // The measurement data is taken by value, so nothing done to it here reaches the caller's
    // copy.
    static bool getSpectral(double* array, PatchMeasurementData data);
};
