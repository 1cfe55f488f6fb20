/*
 * Converts patch measurements between XYZ, CIELAB, Yxy, spectral bands and device RGB or CMYK,
 * using two colour libraries side by side: the Zq calls work on reference-counted ZqColor objects,
 * and the qmx calls work on plain values. The helpers in the anonymous namespace wrap the Zq
 * handle pattern: create a colour, convert or transform it, read its coordinates, then release
 * every handle. Each converter writes its result fields into the PatchMeasurementData only after
 * the library reports success and returns the expected number of coordinates. Device conversions
 * open a transform between the system Lab profile and the given device profile through getHandle,
 * use it once and release it.
 */
#include "ColorTransform.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "OculaneQString.h"
#include "Qmx.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "SystemPaths.h"
#include "ZqColor.h"
#include "ZqConvert.h"
#include "ZqProfile.h"
#include "ZqTransform.h"
#include "ZqUniString.h"


#include <algorithm>
#include <cmath>
#include <vector>

const char* const ColorTransform::D50 = "D50";
const char* const ColorTransform::D65 = "D65";

namespace {

// Every band array here is sized by this count, and convertListToArray fills exactly this many
// entries.
constexpr int kBands = qmx::kSpectralBands;
// This is the CIEDE2000 difference at which checkColorInGamut returns true after a Lab round trip
// through a profile.
constexpr double kGamutLimit = 4.0;

// The first argument is reported as the Lab profile and the second as the device profile,
// whichever direction the failed transform ran.
void logHandleError(QString const& source, QString const& destination)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->error(TANDREL_SOURCE_LOCATION,
                QStringLiteral("Error getting the handle for Lab profile: %1 and device profile: %2")
                    .arg(source, destination));
}

// The record's spectrum as the 36 bands the library works on; false when it has none.
bool bandsOf(PatchMeasurementData const& data, double (&bands)[kBands])
{
    if (data.spectralData.isEmpty()) {
        return false;
    }
    ColorTransform::convertListToArray(data.spectralData, bands);
    return true;
}

// This returns an empty vector when the count is zero or negative, or when either library call
// reports failure. Callers compare the size against 3 or 4, so an empty result reads as a failed
// conversion.
std::vector<double> coordinatesOf(const ZqColor* color)
{
    PRStatus status = kPRStatus_Success;
    const int32_t count = ZqColorGetNumberOfCoordinates(color, &status);
    std::vector<double> values(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) {
        ZqColorGetCoordinates(color, values.data(), &status);
    }
    return status == kPRStatus_Success ? values : std::vector<double>();
}

// This returns nullptr when creation fails, after releasing whatever the create call produced.
// With no colour model passed, the library's defaults apply to the values.
ZqColor* makeColor(std::vector<double> const& values, ZqColorSpace space)
{
    PRStatus status = kPRStatus_Success;
    ZqColor* color =
        ZqColorCreate(values.data(), static_cast<int32_t>(values.size()), space, nullptr, &status);
    if (status != kPRStatus_Success) {
        ZqColorRelease(color);
        return nullptr;
    }
    return color;
}

} // namespace

// No reference white is passed, so the Lab values are relative to whatever white the library's
// conversion uses. The L, a and b fields keep their old values on failure.
bool ColorTransform::convertXYZToLab(PatchMeasurementData& data)
{
    ZqColor* xyz = makeColor({data.X, data.Y, data.Z}, kZqColorSpace_XYZ);
    PRStatus status = kPRStatus_Success;
    ZqColor* lab = ZqConvertColor(xyz, kZqColorSpace_CIELab, &status);
    // The source colour is released at once, because only the converted colour is read from here
    // on.
    ZqColorRelease(xyz);
    const std::vector<double> values = coordinatesOf(lab);
    ZqColorRelease(lab);
    if (status != kPRStatus_Success || values.size() != 3) {
        return false;
    }
    data.L = values[0];
    data.a = values[1];
    data.b = values[2];
    return true;
}

// The qmx conversion's return value is not read. Instead, lab is pre-filled with -1 and an L still
// equal to -1 afterwards counts as failure.
bool ColorTransform::convertXYZToLab_Tessacore(PatchMeasurementData& target,
                                               PatchMeasurementData const& white)
{
    qmx::LabColor lab(-1.0, -1.0, -1.0);
    qmx::XYZ2Lab(qmx::XYZColor(target.X, target.Y, target.Z), lab, qmx::XYZColor(white.X, white.Y, white.Z));
    if (lab.L == -1.0) {
        return false;
    }
    target.L = lab.L;
    target.a = lab.a;
    target.b = lab.b;
    return true;
}

bool ColorTransform::convertSpectralToLabEmissive(PatchMeasurementData& target, PatchMeasurementData& white,
                                                  WhitePoint const&)
{
    double bands[kBands];
    if (!bandsOf(target, bands)) {
        return false;
    }
    // The reference white is scaled from a 0-100 range to 0-1. For example, a white with Y = 100
    // is passed as Y = 1.0. The white record itself is not changed, and the WhitePoint argument is
    // not used.
    ZqColor* reference = makeColor({white.X / 100.0, white.Y / 100.0, white.Z / 100.0}, kZqColorSpace_XYZ);
    PRStatus status = kPRStatus_Success;
    ZqColor* lab = ZqConvertSpectralToLab(bands, kBands, reference, &status);
    ZqColorRelease(reference);
    const std::vector<double> values = coordinatesOf(lab);
    ZqColorRelease(lab);
    if (status != kPRStatus_Success || values.size() != 3) {
        return false;
    }
    target.L = values[0];
    target.a = values[1];
    target.b = values[2];
    return true;
}

// The WhitePoint argument is not used. X, Y and Z are overwritten only when the conversion returns
// exactly three coordinates.
bool ColorTransform::convertSpectralToXYZEmissive(PatchMeasurementData& data, WhitePoint const&)
{
    double bands[kBands];
    if (!bandsOf(data, bands)) {
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqColor* xyz = ZqConvertSpectralToXyz(bands, kBands, &status);
    const std::vector<double> values = coordinatesOf(xyz);
    ZqColorRelease(xyz);
    if (status != kPRStatus_Success || values.size() != 3) {
        return false;
    }
    data.X = values[0];
    data.Y = values[1];
    data.Z = values[2];
    return true;
}

// An empty list yields -1. Otherwise the whole list is passed with its own length, without being
// cut or padded to kBands, and the library's result is divided by 5.
double ColorTransform::convertSpectralToLux(QList<double> spectrum)
{
    if (spectrum.isEmpty()) {
        return -1.0;
    }
    const std::vector<double> values(spectrum.begin(), spectrum.end());
    PRStatus status = kPRStatus_Success;
    return ZqGetLUXFromSpectral(values.data(), static_cast<int32_t>(values.size()), &status) / 5.0;
}

// A nonzero result from Emission2XYZ, or a record with no spectrum, leaves the record's XYZ
// untouched and returns false.
bool ColorTransform::convertSpectral2XYZ_Tessacore_Emissive(PatchMeasurementData& data, WhitePoint const&)
{
    double bands[kBands];
    qmx::XYZColor xyz;
    if (!bandsOf(data, bands) || qmx::Emission2XYZ(bands, qmx::NormWeightsTwoDegrees, xyz) != 0) {
        return false;
    }
    data.X = xyz.X;
    data.Y = xyz.Y;
    data.Z = xyz.Z;
    return true;
}

// The Lab values come directly from the spectrum with the two-degree weights and do not pass
// through the record's X, Y and Z.
bool ColorTransform::convertSpectral2Lab_Tessacore_Emissive(PatchMeasurementData& data, WhitePoint const&)
{
    double bands[kBands];
    double lab[3];
    if (!bandsOf(data, bands) ||
        qmx::Emission2CIE(bands, qmx::NormWeightsTwoDegrees, qmx::kSignatureLab, lab) != 0) {
        return false;
    }
    data.L = lab[0];
    data.a = lab[1];
    data.b = lab[2];
    return true;
}

bool ColorTransform::convertXYZ2Yxy_Tessacore_Emissive(PatchMeasurementData& data)
{
    // An X of -1 is treated as the mark of a record with no XYZ measurement.
    if (data.X == -1.0) {
        return false;
    }
    double Y = -1.0;
    double x = -1.0;
    double y = -1.0;
    if (qmx::XYZ2Yxy(data.X, data.Y, data.Z, Y, x, y) != 0) {
        return false;
    }
    data.Yxy_Y = Y;
    data.Yxy_x = x;
    data.Yxy_y = y;
    return true;
}

// The native white yields -1 for both coordinates, with true, meaning it has no fixed
// chromaticity. Null pointers, and any white point not listed (D75 among them), return false with
// the outputs untouched.
bool ColorTransform::calcColorXYFromWhitePoint(WhitePoint whitePoint, double* x, double* y)
{
    if (!x || !y) {
        return false;
    }
    switch (whitePoint) {
    case WHITE_POINT_NATIVE:
        *x = -1.0;
        *y = -1.0;
        return true;
    case WHITE_POINT_D50:
        *x = 0.3456;
        *y = 0.3586;
        return true;
    case WHITE_POINT_D55:
        *x = 0.3325;
        *y = 0.3476;
        return true;
    case WHITE_POINT_D65:
        *x = 0.3127;
        *y = 0.3291;
        return true;
    default:
        return false;
    }
}

// The patch colour goes through the system RGB profile. The CMYK variant below uses the system
// CMYK profile in the same way.
PatchMeasurementData ColorTransform::convertRgbToLab(PatchInfo& patch)
{
    return convertDeviceToLabSpace(patch.color, SystemPaths::getRgbProfilePath(), true);
}

PatchMeasurementData ColorTransform::convertCmykToLab(PatchInfo& patch)
{
    return convertDeviceToLabSpace(patch.color, SystemPaths::getCMYKProfilePath(), false);
}

QColor ColorTransform::convertLab2RGB_WithProfile(PatchMeasurementData const& lab, QString const& profile)
{
    return convertLabToDeviceSpace(lab, profile, true);
}

QColor ColorTransform::convertLab2CMYK_WithProfile(PatchMeasurementData const& lab, QString const& profile)
{
    return convertLabToDeviceSpace(lab, profile, false);
}

PatchMeasurementData ColorTransform::convertRGB2Lab_WithProfile(QColor const& color, QString const& profile)
{
    return convertDeviceToLabSpace(color, profile, true);
}

PatchMeasurementData ColorTransform::convertCMYK2Lab_WithProfile(QColor const& color, QString const& profile)
{
    return convertDeviceToLabSpace(color, profile, false);
}

// The check runs Lab to device and back through the same profile, then compares the two Lab
// colours by CIEDE2000 with unit weights. It returns true only when both conversions and the
// difference succeed and the drift reaches kGamutLimit.
bool ColorTransform::checkColorInGamut(PatchMeasurementData const& lab, QString const& profile, bool rgb)
{
    // A colour that cannot go through the profile has no answer: it is not compared with -1 values.
    const QColor device = convertLabToDeviceSpace(lab, profile, rgb);
    if (!device.isValid()) {
        return false;
    }
    const PatchMeasurementData back = convertDeviceToLabSpace(device, profile, rgb);
    if (!back.isLabDataAvailable()) {
        return false;
    }
    ZqColor* given = makeColor({lab.L, lab.a, lab.b}, kZqColorSpace_CIELab);
    ZqColor* returned = makeColor({back.L, back.a, back.b}, kZqColorSpace_CIELab);
    PRStatus status = kPRStatus_Success;
    const double deltaE = ZqCalculateDeltaE2000(given, returned, 1.0, 1.0, 1.0, &status);
    ZqColorRelease(given);
    ZqColorRelease(returned);
    return status == kPRStatus_Success && deltaE >= kGamutLimit;
}

// The destination profile is opened only when the source profile opened. Both profiles are
// released once the transform is created. The result is nullptr on any failure, and the caller
// releases a non-null transform with ZqTransformRelease.
ZqTransform* ColorTransform::getHandle(QString const& sourceProfile, QString const& destinationProfile)
{
    ZqUniString* sourcePath = QtUnicodeUtil::createUnicodeStringRef(sourceProfile);
    ZqUniString* destinationPath = QtUnicodeUtil::createUnicodeStringRef(destinationProfile);
    PRStatus status = kPRStatus_Success;
    ZqProfile* profiles[2] = {ZqProfileFromPathCreate(sourcePath, &status), nullptr};
    if (profiles[0]) {
        profiles[1] = ZqProfileFromPathCreate(destinationPath, &status);
    }
    ZqUniStringRelease(sourcePath);
    ZqUniStringRelease(destinationPath);
    ZqTransform* transform = nullptr;
    if (profiles[0] && profiles[1]) {
        // A single relative-colorimetric intent is given for the two-profile chain.
        const int32_t intents[1] = {kZqIntent_RelativeColorimetric};
        transform = ZqTransformCreate(profiles, 2, intents, &status);
    }
    ZqProfileRelease(profiles[0]);
    ZqProfileRelease(profiles[1]);
    return transform;
}

// A failed transform, or a coordinate count that does not match the colour model (3 for RGB, 4 for
// CMYK), leaves the returned QColor invalid.
QColor ColorTransform::convertLabToDeviceSpace(PatchMeasurementData const& lab, QString const& profile,
                                               bool rgb)
{
    QColor result;
    const QString labProfile = SystemPaths::getLabProfilePath();
    ZqTransform* transform = getHandle(labProfile, profile);
    if (!transform) {
        logHandleError(labProfile, profile);
        return result;
    }
    ZqColor* input = makeColor({lab.L, lab.a, lab.b}, kZqColorSpace_CIELab);
    PRStatus status = kPRStatus_Success;
    ZqColor* output = ZqTransformDoTransform(transform, input, &status);
    // The transform is released before the output is read, because the output colour is a separate
    // handle released further down.
    ZqTransformRelease(transform);
    const std::vector<double> values = coordinatesOf(output);
    ZqColorRelease(input);
    ZqColorRelease(output);
    if (rgb && values.size() == 3) {
        // Each RGB value is truncated and then clamped. For example, 255.7 becomes 255 and -3.2
        // becomes -3 and then 0.
        const auto channel = [](double value) { return std::clamp(static_cast<int>(value), 0, 255); };
        result = QColor::fromRgb(channel(values[0]), channel(values[1]), channel(values[2]), 255);
    } else if (!rgb && values.size() == 4) {
        // CMYK values come back as percentages and are mapped to 0-1. For example, 45 becomes
        // 0.45, and 120 clamps to 1.
        const auto channel = [](double value) {
            return std::clamp(static_cast<float>(value / 100.0), 0.0f, 1.0f);
        };
        result = QColor::fromCmykF(channel(values[0]), channel(values[1]), channel(values[2]),
                                   channel(values[3]), 1.0f);
    }
    return result;
}

// RGB is sent as 0-255 channel values, and CMYK is sent as percentages, which is the inverse of
// the scaling in convertLabToDeviceSpace. On failure, the result stays default-constructed.
PatchMeasurementData ColorTransform::convertDeviceToLabSpace(QColor const& color, QString const& profile,
                                                             bool rgb)
{
    PatchMeasurementData result;
    const QString labProfile = SystemPaths::getLabProfilePath();
    ZqTransform* transform = getHandle(profile, labProfile);
    if (!transform) {
        logHandleError(labProfile, profile);
        return result;
    }
    ZqColor* input = nullptr;
    if (rgb) {
        input =
            makeColor({double(color.red()), double(color.green()), double(color.blue())}, kZqColorSpace_RGB);
    } else {
        input = makeColor({color.cyanF() * 100.0, color.magentaF() * 100.0, color.yellowF() * 100.0,
                           color.blackF() * 100.0},
                          kZqColorSpace_CMYK);
    }
    PRStatus status = kPRStatus_Success;
    ZqColor* output = ZqTransformDoTransform(transform, input, &status);
    ZqTransformRelease(transform);
    const std::vector<double> values = coordinatesOf(output);
    if (values.size() == 3) {
        result.L = values[0];
        result.a = values[1];
        result.b = values[2];
    }
    ZqColorRelease(input);
    ZqColorRelease(output);
    return result;
}

// The switch is on the enum's integer value. Zero gives no table, and any value above 5 falls back
// to the D55 table.
const qmx::SpectralTable* ColorTransform::getSpectralEmission(WhitePoint const& whitePoint)
{
    switch (static_cast<int>(whitePoint)) {
    case 0:
        return nullptr;
    case 1:
        return &qmx::SpectralEmissionIdeal;
    case 2:
        return &qmx::SpectralEmissionD50;
    case 3:
        return &qmx::SpectralEmissionD55;
    case 4:
        return &qmx::SpectralEmissionD65;
    case 5:
        return &qmx::SpectralEmissionD75;
    default:
        return &qmx::SpectralEmissionD55;
    }
}

// The native white point, and any value not listed, gives 0.
int ColorTransform::convertWhitePointToColorTempK(WhitePoint whitePoint)
{
    switch (whitePoint) {
    case WHITE_POINT_D50:
        return 5003;
    case WHITE_POINT_D55:
        return 5500;
    case WHITE_POINT_D65:
        return 6504;
    case WHITE_POINT_D75:
        return 7500;
    default:
        return 0;
    }
}

// Only the exact name in D65 gives 6504 K. A null pointer or any other name gives 5003 K, the
// value used for D50.
double ColorTransform::illuminantKelvin(const char* name)
{
    if (name && qstrcmp(name, D65) == 0) {
        return 6504.0;
    }
    return 5003.0;
}

void ColorTransform::convertListToArray(QList<double> list, double* array)
{
    if (!array) {
        return;
    }
    // The caller's array holds the instrument's 36 bands: a longer list is cut, a shorter one padded.
    for (int i = 0; i < kBands; ++i) {
        array[i] = i < list.size() ? list.at(i) : 0.0;
    }
}

// This always returns true, even for an empty spectrum, which fills the array with zeros. The
// array must hold kBands entries.
bool ColorTransform::getSpectral(double* array, PatchMeasurementData data)
{
    convertListToArray(data.spectralData, array);
    return true;
}
