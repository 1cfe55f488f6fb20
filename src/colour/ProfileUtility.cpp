/*
 * Converts between the app's PatchInfo and PatchMeasurementData records and the colour library's
 * ZqColor objects, making every library call through the profiling adapter. Patches become paired
 * lists of target and measured library colours, which feed printer profile creation, second-pass
 * targets, spot corrections and target luminance. Library results come back as PatchInfo lists
 * through deviceColor. Every library list made here is released through the adapter before its
 * method returns. Profile creation catches exceptions, logs them and returns false, while settings
 * supply the profile version and the display Delta E limit.
 */
#include "ProfileUtility.h"

#include "IBrondoSettings.h"
#include "IMeasurementLogger.h"
#include "IProfileSDKWrapper.h"
#include "QtUnicodeUtil.h"
#include "ZqUniString.h"
#include "ZqVideoLut.h"

#include <QtMath>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Number of unsigned shorts extractVideoLuts asks for and requires back.
constexpr int VIDEO_LUT_VALUES = 768;

using Utf8 = std::unique_ptr<char[]>;

Utf8 utf8Of(QString const& text)
{
    return Utf8(QtUnicodeUtil::createUnicodeString(text));
}

// Up to `wanted` coordinates of a library colour; those it lacks read as 0, so a colour of the wrong
// kind never reads past its coordinates.
QVector<double> coordinatesOf(IProfileSDKWrapper* adapter, ZqColor* color, int wanted)
{
    QVector<double> values(wanted, 0.0);
    PRStatus status = kPRStatus_Success;
    // A null colour, a zero count or a failed count query returns all zeros without calling
    // getColorCords.
    const int available = color ? ZqColorGetNumberOfCoordinates(color, &status) : 0;
    if (available <= 0 || status != kPRStatus_Success) {
        return values;
    }
    // The adapter's array is freed here with delete[]; only min(wanted, available) entries are
    // read, so wanting 4 from a colour with 3 fills the first three and leaves the fourth 0.
    std::unique_ptr<double[]> coordinates(adapter->getColorCords(color));
    for (int i = 0; i < std::min(wanted, available); ++i) {
        values[i] = coordinates[static_cast<std::size_t>(i)];
    }
    return values;
}

} // namespace

ProfileUtility::ProfileUtility(IProfileSDKWrapper* adapter, IMeasurementLogger* logger,
                               IBrondoSettings* settings, IUtilities* utilities)
    : QObject(nullptr), m_adapter(adapter), m_logger(logger), m_settings(settings), m_utilities(utilities)
{
}

// CMYK coordinates on a 0 to 100 scale are divided into QColor's 0 to 1 range, so 50 becomes 0.5;
// RGB coordinates are truncated to int, so 127.9 becomes 127. Alpha is always opaque.
QColor ProfileUtility::deviceColor(ZqColor* color, Space space)
{
    QColor result;
    if (space == Space::Cmyk) {
        const QVector<double> c = coordinatesOf(m_adapter, color, 4);
        result.setCmykF(c[0] / 100.0, c[1] / 100.0, c[2] / 100.0, c[3] / 100.0, 1.0);
    } else {
        const QVector<double> c = coordinatesOf(m_adapter, color, 3);
        result.setRgb(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]), 255);
    }
    return result;
}

ZqColor* ProfileUtility::getZqCmykValues(QColor& color)
{
    float c = 0, m = 0, y = 0, k = 0;
    color.getCmykF(&c, &m, &y, &k);
    double values[4] = {c * 100.0, m * 100.0, y * 100.0, k * 100.0};
    return m_adapter->createColorRef(values, 4, kZqColorSpace_CMYK);
}

// RGB components go over unscaled as 0 to 255 values.
ZqColor* ProfileUtility::getZqRgbValues(QColor& color)
{
    int r = 0, g = 0, b = 0;
    color.getRgb(&r, &g, &b);
    double values[3] = {double(r), double(g), double(b)};
    return m_adapter->createColorRef(values, 3, kZqColorSpace_RGB);
}

// Reads only the Lab fields of the measurement.
ZqColor* ProfileUtility::measurementColor(PatchMeasurementData const& measurement)
{
    double lab[3] = {measurement.L, measurement.a, measurement.b};
    return m_adapter->createColorRef(lab, 3, kZqColorSpace_CIELab);
}

// Appends one target and one measured colour per patch, so index i of both lists belongs to the
// same patch; the lists are appended to, not cleared.
void ProfileUtility::getCMYKTargetAndMeasuredPatches(QList<PatchInfo> const& patches,
                                                     QList<ZqColor*>* targets, QList<ZqColor*>* measured)
{
    for (PatchInfo patch : patches) {
        targets->append(getZqCmykValues(patch.color));
        measured->append(measurementColor(patch.measuredColor));
    }
}

void ProfileUtility::getRGBTargetAndMeasuredPatches(QList<PatchInfo> const& patches, QList<ZqColor*>* targets,
                                                    QList<ZqColor*>* measured)
{
    for (PatchInfo patch : patches) {
        targets->append(getZqRgbValues(patch.color));
        measured->append(measurementColor(patch.measuredColor));
    }
}

// Every patch made here is marked in gamut; the input colours stay owned by the caller.
QList<PatchInfo> ProfileUtility::convertCMYKToPatchInfo(QList<ZqColor*> const& colors)
{
    QList<PatchInfo> patches;
    for (ZqColor* color : colors) {
        PatchInfo patch(deviceColor(color, Space::Cmyk));
        patch.outOfGamut = false;
        patches.append(patch);
    }
    return patches;
}

QList<PatchInfo> ProfileUtility::convertRGBToPatchInfo(QList<ZqColor*> const& colors)
{
    QList<PatchInfo> patches;
    for (ZqColor* color : colors) {
        PatchInfo patch(deviceColor(color, Space::Rgb));
        patch.outOfGamut = false;
        patches.append(patch);
    }
    return patches;
}

// XYZ wins when both kinds are present, and measurements with neither are skipped, so the result
// can be shorter than the input and its indices need not match.
QList<ZqColor*> ProfileUtility::extractLabXYZMeasurement(QList<PatchMeasurementData> const& measurements)
{
    QList<ZqColor*> colors;
    for (PatchMeasurementData const& m : measurements) {
        if (m.isXYZDataAvailable()) {
            double xyz[3] = {m.X, m.Y, m.Z};
            colors.append(m_adapter->createColorRef(xyz, 3, kZqColorSpace_XYZ));
        } else if (m.isLabDataAvailable()) {
            colors.append(measurementColor(m));
        }
    }
    return colors;
}

QList<ZqColor*> ProfileUtility::extractLabXYZMeasurement(QList<PatchInfo> const& patches)
{
    QList<PatchMeasurementData> measurements;
    for (PatchInfo const& patch : patches) {
        measurements.append(patch.measuredColor);
    }
    return extractLabXYZMeasurement(measurements);
}

// The lists live outside the try block, so colours appended before an exception are still released
// below. Only whether a profile came back matters; the handle is released at once.
bool ProfileUtility::createProfile(Space space, QList<PatchInfo> const& patches, QString const& path)
{
    QList<ZqColor*> targets;
    QList<ZqColor*> measured;
    bool made = false;
    try {
        if (space == Space::Cmyk) {
            getCMYKTargetAndMeasuredPatches(patches, &targets, &measured);
        } else {
            getRGBTargetAndMeasuredPatches(patches, &targets, &measured);
        }
        const bool version2 = m_settings->isVersion2PrinterProfile();
        const Utf8 utf8 = utf8Of(path);
        // patches.count() is passed as the count and the adapter clamps it to the list lengths.
        _ZqDeviceProfile* profile = m_adapter->createPrinterProfile(
            targets, measured, utf8.get(), static_cast<int>(patches.count()), version2);
        if (profile) {
            m_adapter->releaseDeviceProfile(profile);
            made = true;
        }
    } catch (std::exception const& e) {
        // Creation runs on a worker thread: no message box here, the caller reports the false result.
        logErrorMsg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logErrorMsg(tr("Error Creating Profile."));
    }
    m_adapter->releaseColorRefList(targets);
    m_adapter->releaseColorRefList(measured);
    return made;
}

bool ProfileUtility::createOptimizedProfile(Space space, QList<PatchInfo> const& firstPass,
                                            QList<PatchInfo> const& secondPass, QString const& path)
{
    QList<ZqColor*> targets1, measured1, targets2, measured2;
    bool made = false;
    try {
        if (space == Space::Cmyk) {
            getCMYKTargetAndMeasuredPatches(firstPass, &targets1, &measured1);
            getCMYKTargetAndMeasuredPatches(secondPass, &targets2, &measured2);
        } else {
            getRGBTargetAndMeasuredPatches(firstPass, &targets1, &measured1);
            getRGBTargetAndMeasuredPatches(secondPass, &targets2, &measured2);
        }
        const bool version2 = m_settings->isVersion2PrinterProfile();
        const Utf8 utf8 = utf8Of(path);
        if (space == Space::Cmyk) {
            // Prints the two pass sizes to standard output for CMYK builds only.
            std::printf(" Before profileSDKWrapper->createOptimizedPrinterProfile %d %d\n",
                        static_cast<int>(firstPass.count()), static_cast<int>(secondPass.count()));
        }
        _ZqDeviceProfile* profile = m_adapter->createOptimizedPrinterProfile(
            targets1, measured1, targets2, measured2, utf8.get(), static_cast<int>(firstPass.count()),
            static_cast<int>(secondPass.count()), version2);
        if (profile) {
            m_adapter->releaseDeviceProfile(profile);
            made = true;
        }
    } catch (std::exception const& e) {
        logErrorMsg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logErrorMsg(tr("Error Creating Profile."));
    }
    m_adapter->releaseColorRefList(targets1);
    m_adapter->releaseColorRefList(measured1);
    m_adapter->releaseColorRefList(targets2);
    m_adapter->releaseColorRefList(measured2);
    return made;
}

bool ProfileUtility::createCMYKProfile(QList<PatchInfo> patches, QString const& path)
{
    return createProfile(Space::Cmyk, patches, path);
}

bool ProfileUtility::createRGBProfile(QList<PatchInfo> patches, QString const& path)
{
    return createProfile(Space::Rgb, patches, path);
}

bool ProfileUtility::createOptimizedCMYKProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                                QString const& path)
{
    return createOptimizedProfile(Space::Cmyk, firstPass, secondPass, path);
}

bool ProfileUtility::createOptimizedRGBProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                               QString const& path)
{
    return createOptimizedProfile(Space::Rgb, firstPass, secondPass, path);
}

// The chart is converted to patches and then released, so the caller gets plain PatchInfo values;
// count receives the chart size from the adapter.
QList<PatchInfo> ProfileUtility::getReferenceValues(int* count, bool cmyk)
{
    const QList<ZqColor*> chart =
        cmyk ? m_adapter->generateCmykShortTestChart(count) : m_adapter->generateRgbShortTestChart(count);
    const QList<PatchInfo> patches = cmyk ? convertCMYKToPatchInfo(chart) : convertRGBToPatchInfo(chart);
    m_adapter->releaseColorRefList(chart);
    return patches;
}

// Corrections and first-pass targets and measurements are built, passed to the second-pass
// generator, and all released before returning; an empty second chart gives an empty result.
QList<PatchInfo> ProfileUtility::getOptimizedReferenceValues(QList<PatchInfo> firstPass, bool cmyk)
{
    QList<PatchInfo> result;
    int correctionCount = 0;
    const QList<ZqColor*> corrections = m_adapter->getLabCorrectionValues(&correctionCount);
    QList<ZqColor*> targets;
    QList<ZqColor*> measured;
    if (cmyk) {
        getCMYKTargetAndMeasuredPatches(firstPass, &targets, &measured);
    } else {
        getRGBTargetAndMeasuredPatches(firstPass, &targets, &measured);
    }
    const QList<ZqColor*> second =
        cmyk ? m_adapter->generateOptimizedCmykTarget(corrections, targets, measured)
             : m_adapter->generateOptimizedRgbTarget(corrections, targets, measured);
    if (!second.isEmpty()) {
        result = cmyk ? convertCMYKToPatchInfo(second) : convertRGBToPatchInfo(second);
    }
    m_adapter->releaseColorRefList(targets);
    m_adapter->releaseColorRefList(measured);
    m_adapter->releaseColorRefList(corrections);
    if (!second.isEmpty()) {
        m_adapter->releaseColorRefList(second);
    }
    return result;
}

QList<PatchInfo> ProfileUtility::generateSpotColorCorrecionPatches(QString const& printerProfilePath,
                                                                   QString const& labProfilePath,
                                                                   QList<PatchMeasurementData> const& spots,
                                                                   bool rgb, int* count)
{
    const Utf8 printerProfile = utf8Of(printerProfilePath);
    const Utf8 labProfile = utf8Of(labProfilePath);
    // spots.count() is passed as the spot count and the adapter clamps it to the converted list,
    // e.g. 10 spots with 2 lacking data give 8 colours and a count of 8.
    const QList<ZqColor*> spotColors = extractLabXYZMeasurement(spots);
    const QList<ZqColor*> result = m_adapter->generateSpotColorCorrection(
        printerProfile.get(), labProfile.get(), spotColors, static_cast<int>(spots.count()), count);
    const QList<PatchInfo> patches = rgb ? convertRGBToPatchInfo(result) : convertCMYKToPatchInfo(result);
    m_adapter->releaseColorRefList(result);
    m_adapter->releaseColorRefList(spotColors);
    return patches;
}

QList<PatchMeasurementData> ProfileUtility::extractColorsFromImage(QString const& imagePath, int count)
{
    QList<PatchMeasurementData> colors;
    // A zero or negative count returns no colours without calling the library.
    if (count <= 0) {
        return colors;
    }
    // Zero-filled, three doubles per colour: colour i reads L, a and b from entries 3i, 3i+1 and
    // 3i+2, so colour 2 uses entries 6 to 8.
    std::unique_ptr<double[]> lab(new double[static_cast<std::size_t>(count) * 3]());
    const Utf8 path = utf8Of(imagePath);
    // On failure the list stays empty rather than holding zeros.
    if (m_adapter->extractColorsFromImage(path.get(), count, lab.get())) {
        for (int i = 0; i < count; ++i) {
            PatchMeasurementData data;
            data.L = lab[static_cast<std::size_t>(i) * 3];
            data.a = lab[static_cast<std::size_t>(i) * 3 + 1];
            data.b = lab[static_cast<std::size_t>(i) * 3 + 2];
            colors.append(data);
        }
    }
    return colors;
}

QList<PatchMeasurementData> ProfileUtility::getMeasuredPatchesFromFile(QString const& path, bool xyz)
{
    int count = 0;
    const QList<ZqColor*> colors = m_adapter->getMeasuredPatchesFromFile(path, &count, xyz);
    QList<PatchMeasurementData> result;
    for (ZqColor* color : colors) {
        // Only the fields of the chosen space are set here.
        const QVector<double> c = coordinatesOf(m_adapter, color, 3);
        PatchMeasurementData data;
        if (xyz) {
            data.X = c[0];
            data.Y = c[1];
            data.Z = c[2];
        } else {
            data.L = c[0];
            data.a = c[1];
            data.b = c[2];
        }
        result.append(data);
    }
    m_adapter->releaseColorRefList(colors);
    return result;
}

QList<PatchInfo> ProfileUtility::getInkPatchesFromFile(QString const& path, bool rgb)
{
    int count = 0;
    // The adapter's flag asks for CMYK, hence the inverted rgb.
    const QList<ZqColor*> colors = m_adapter->getInkPatchesFromFile(path, &count, !rgb);
    const QList<PatchInfo> patches = rgb ? convertRGBToPatchInfo(colors) : convertCMYKToPatchInfo(colors);
    m_adapter->releaseColorRefList(colors);
    return patches;
}

QList<PatchInfo> ProfileUtility::extractMeasuredData(QString const& profilePath, bool rgb)
{
    const Utf8 path = utf8Of(profilePath);
    QList<ZqColor*> measured;
    QList<ZqColor*> device;
    int count = 0;
    if (!rgb) {
        std::printf("before calling profileSDKWrapper->extractMeasuredData; unicodeStr: %s\n", path.get());
    }
    const bool ok = m_adapter->extractMeasuredData(path.get(), &measured, &device, &count);
    if (ok && !rgb) {
        std::printf("Extraction successful\n");
    }
    QList<PatchInfo> patches;
    if (ok) {
        // Only indices inside count and both lists are used, so measured and device colours stay
        // paired.
        const int usable =
            std::min({count, static_cast<int>(measured.size()), static_cast<int>(device.size())});
        for (int i = 0; i < usable; ++i) {
            PatchInfo patch;
            patch.color = QColor();
            patch.color = deviceColor(device.at(i), rgb ? Space::Rgb : Space::Cmyk);
            // The measured colour is read as Lab; its first three coordinates fill L, a and b.
            const QVector<double> lab = coordinatesOf(m_adapter, measured.at(i), 3);
            PatchMeasurementData data;
            data.L = lab[0];
            data.a = lab[1];
            data.b = lab[2];
            patch.setMeasuredColor(data);
            patches.append(patch);
        }
    }
    m_adapter->releaseColorRefList(measured);
    m_adapter->releaseColorRefList(device);
    return patches;
}

bool ProfileUtility::extractVideoLuts(QString const& profilePath, QVector<unsigned short>& lut)
{
    // The library path string is released right after the call, before status is examined.
    ZqUniString* path = QtUnicodeUtil::createUnicodeStringRef(profilePath);
    QVector<unsigned short> buffer(VIDEO_LUT_VALUES, 0);
    int32_t length = VIDEO_LUT_VALUES;
    PRStatus status = kPRStatus_Success;
    ZqProfileExtractLutData(path, buffer.data(), &length, &status);
    ZqUniStringRelease(path);
    // lut is replaced only when the call succeeds and reports exactly VIDEO_LUT_VALUES entries;
    // otherwise the caller's vector is left as it was.
    if (status != kPRStatus_Success || length != VIDEO_LUT_VALUES) {
        return false;
    }
    lut = buffer;
    return true;
}

void ProfileUtility::logDeltaE(double value)
{
    // Writes six significant digits, so 2.345678 appears as 2.34568.
    m_logger->write(QStringLiteral("DeltaE: ") + QString::number(value, 'g', 6) + QStringLiteral("\n"));
}

void ProfileUtility::logErrorMsg(QString const& text)
{
    if (m_logger) {
        m_logger->write(text);
    }
}

bool ProfileUtility::isVersion2PrinterProfile()
{
    return m_settings->isVersion2PrinterProfile();
}

// Euclidean distance over the first three entries of each array, logged before it is returned;
// (50, 0, 0) against (53, 4, 0) gives 5.
double ProfileUtility::checkDeltaE(double* first, double* second)
{
    const double distance =
        qSqrt(qPow(first[0] - second[0], 2) + qPow(first[1] - second[1], 2) + qPow(first[2] - second[2], 2));
    logDeltaE(distance);
    return distance;
}

double ProfileUtility::getTargetLuminance(QList<PatchInfo> a, QList<PatchInfo> b, PatchInfo c,
                                          WhitePoint whitePoint, double luminance, eGamma gamma,
                                          bool version2)
{
    // Nine patches in fixed interleaved order: the first entries of a and b, then the second of
    // each, the third of each, then c, then b's fourth and fifth. value() yields a default
    // PatchInfo for a missing index, and extractLabXYZMeasurement drops patches without measured
    // data, moving later ones forward.
    const QList<PatchInfo> patches{a.value(0), b.value(0), a.value(1), b.value(1), a.value(2),
                                   b.value(2), c,          b.value(3), b.value(4)};
    const QList<ZqColor*> colors = extractLabXYZMeasurement(patches);
    const double answer = m_adapter->getTargetLuminance(colors, whitePoint, luminance, gamma, version2);
    m_adapter->releaseColorRefList(colors);
    return answer;
}

bool ProfileUtility::checkMeasurements(QList<ZqColor*> const& colors)
{
    // Exactly 33 colours are expected because the checks below read fixed positions.
    if (colors.size() != 33) {
        m_logger->write(QStringLiteral("Number of patches read not 33!!"));
        return false;
    }
    QVector<QVector<double>> c;
    for (ZqColor* color : colors) {
        c.append(coordinatesOf(m_adapter, color, 3));
    }
    // True when, for the four colours starting at from, the given channel is at least as large as
    // the other two; a tie passes since only a strictly greater value fails.
    auto largest = [&](int from, int channel) {
        for (int i = from; i < from + 4; ++i) {
            for (int other = 0; other < 3; ++other) {
                if (c[i][other] > c[i][channel]) {
                    return false;
                }
            }
        }
        return true;
    };
    // Colours 0 to 3 must peak in channel 0, 8 to 11 in channel 1 and 16 to 19 in channel 2.
    if (!largest(0, 0)) {
        m_logger->write(QStringLiteral("Failed Red (X) value highest test!!!"));
        return false;
    }
    if (!largest(8, 1)) {
        m_logger->write(QStringLiteral("Failed Green (Y) value highest test!!!"));
        return false;
    }
    if (!largest(16, 2)) {
        m_logger->write(QStringLiteral("Failed Blue (Z) value highest test!!!"));
        return false;
    }
    // Colours 0, 1 and 2 are compared with 8, 9 and 10 in turn; each distance must reach the
    // display delta from settings, so a limit of 10 fails a distance of 9.5.
    for (int i = 0; i < 3; ++i) {
        const double distance = checkDeltaE(c[i].data(), c[8 + i].data());
        if (m_settings->getDisplayDelta() > distance) {
            m_logger->write(QStringLiteral("Failed Delta E test!!!"));
            return false;
        }
    }
    return true;
}
