/*
 * Drives a display profiling run through the colour library's profile object: create it from
 * params, fetch patch sets, feed back readings, then build, save and release it. Each library
 * colour handed over is created here from a patch's RGB or measured XYZ, kept in a std::vector for
 * that single call, and released through releaseColors on every way out. Library status codes are
 * logged with their number and turned into false or null. When a CxF document is given, readings
 * and flare are also copied into it, and saveDisplayProfile embeds that document's text in the
 * saved profile.
 */
#include "DisplayProfileWrapper.h"

#include "CxfIO.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "ZqColor.h"
#include "ZqDisplayProfileObject.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <QColor>

#include <vector>

namespace {

// Uses the bare display logger name, without the application-name prefix that DisplayProfileUtil
// adds.
void logError(QString const& location, QString const& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

// Each handle is released and the vector emptied, so the caller's vector no longer holds released
// pointers.
void releaseColors(std::vector<ZqColor*>& colors)
{
    for (ZqColor* color : colors) {
        ZqColorRelease(color);
    }
    colors.clear();
}

} // namespace

_ZqDisplayProfileObject* DisplayProfileWrapper::createDisplayProfileObject(_ZqProfileParams* params)
{
    if (!params) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Cannot init display profile object with NULL params reference."));
        return nullptr;
    }
    PRStatus status = kPRStatus_Success;
    _ZqDisplayProfileObject* object = ZqDisplayProfileObjectRefCreate(params, &status);
    if (object && status == kPRStatus_Success) {
        return object;
    }
    // An object that comes back with a failing status is released before null is returned, so on
    // null the caller owns nothing.
    ZqDisplayProfileObjectRefRelease(object);
    logError(TANDREL_SOURCE_LOCATION,
             QStringLiteral("Failed to init display profile object. Error Code: %1").arg(status));
    return nullptr;
}

bool DisplayProfileWrapper::setDisplayParameters(_ZqDisplayProfileObject* object, _ZqProfileParams* params)
{
    if (!object || !params) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    // Only the status is reported; a failure here is not logged.
    return ZqDisplayProfileObjectModifyParameters(object, params) == kPRStatus_Success;
}

bool DisplayProfileWrapper::getNextDisplayTarget(_ZqDisplayProfileObject* object, QList<PatchInfo>& targets)
{
    if (!object) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    // count starts at -1, so a call that leaves it untouched counts as a failure.
    int32_t count = -1;
    PRStatus status = kPRStatus_Success;
    ZqColor** items = ZqDisplayProfileObjectGetNextTarget(object, &count, &status);
    // On failure whatever chart came back is released; a successful call with no chart means no
    // set is left, and that returns false without a log line.
    if (count < 0 || status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to get display target. Error Code: %1").arg(status));
        ZqReleaseChart(items, count);
        return false;
    }
    if (!items) {
        return false;
    }
    // Colours without exactly three coordinates, or whose values cannot be read, are logged and
    // skipped, so targets may gain fewer patches than count while the call still returns true.
    for (int32_t i = 0; i < count; ++i) {
        PRStatus colorStatus = kPRStatus_Success;
        const int32_t coordinates = ZqColorGetNumberOfCoordinates(items[i], &colorStatus);
        if (coordinates != 3 || colorStatus != kPRStatus_Success) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("Error ZqColorGetNumberOfCoordinates. Error Code: %1").arg(colorStatus));
            continue;
        }
        double values[3] = {0.0, 0.0, 0.0};
        ZqColorGetCoordinates(items[i], values, &colorStatus);
        if (colorStatus != kPRStatus_Success) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("Error ZqColorGetCoordinates. Error Code: %1").arg(colorStatus));
            continue;
        }
        // Truncated toward zero, as the library hands out whole values anyway.
        targets.append(PatchInfo(QColor(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                        static_cast<int>(values[2]), 255)));
    }
    // The chart is released only once every value has been copied into a QColor.
    ZqReleaseChart(items, count);
    return true;
}

bool DisplayProfileWrapper::getCheckDisplayTarget(_ZqDisplayProfileObject* object, QList<PatchInfo>& targets,
                                                  std::array<QVector<quint16>, 3>& ramps)
{
    if (!object) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    // Each ramp holds 256 entries for the library to fill; they stay in a local copy and reach
    // ramps only when the whole call succeeds, so a failure leaves the caller's ramps unchanged.
    constexpr int kRampSize = 256;
    std::array<QVector<quint16>, 3> loaded = {QVector<quint16>(kRampSize), QVector<quint16>(kRampSize),
                                              QVector<quint16>(kRampSize)};
    int32_t count = -1;
    PRStatus status = kPRStatus_Success;
    ZqColor** items = ZqDisplayProfileObjectGetCheckTarget(object, loaded[0].data(), loaded[1].data(),
                                                           loaded[2].data(), &count, &status);
    // Unlike getNextDisplayTarget, a missing or empty chart is an error here.
    if (!items || count <= 0 || status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to get the check target. Error Code: %1").arg(status));
        ZqReleaseChart(items, count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        double values[3] = {0.0, 0.0, 0.0};
        PRStatus colorStatus = kPRStatus_Success;
        // One unreadable colour fails the whole round, yet targets keeps the patches already
        // appended.
        ZqColorGetCoordinates(items[i], values, &colorStatus);
        if (colorStatus != kPRStatus_Success) {
            ZqReleaseChart(items, count);
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("Error ZqColorGetCoordinates. Error Code: %1").arg(colorStatus));
            return false;
        }
        targets.append(PatchInfo(QColor(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                        static_cast<int>(values[2]), 255)));
    }
    ZqReleaseChart(items, count);
    ramps = loaded;
    return true;
}

bool DisplayProfileWrapper::setCheckMeasurements(_ZqDisplayProfileObject* object,
                                                 const QList<PatchInfo>& patches)
{
    // An empty patch list is refused as bad parameters, so the library never gets a zero-length
    // check set.
    if (!object || patches.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    std::vector<ZqColor*> targets;
    std::vector<ZqColor*> measurements;
    bool made = true;
    for (const PatchInfo& patch : patches) {
        // A patch without XYZ ends the loop and nothing is sent to the library; colours made so
        // far are still released below.
        if (!patch.measuredColor.isXYZDataAvailable()) {
            logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No XYZ data available in measurement patches"));
            made = false;
            break;
        }
        PRStatus status = kPRStatus_Success;
        const double rgb[3] = {static_cast<double>(patch.color.red()),
                               static_cast<double>(patch.color.green()),
                               static_cast<double>(patch.color.blue())};
        const double xyz[3] = {patch.measuredColor.X, patch.measuredColor.Y, patch.measuredColor.Z};
        // Each create result is pushed before its status is checked, so the release below also
        // covers a handle from a failed create.
        targets.push_back(ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, &status));
        made = made && status == kPRStatus_Success;
        measurements.push_back(ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, &status));
        made = made && status == kPRStatus_Success;
        if (!made) {
            logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to create the check colours."));
            break;
        }
    }
    PRStatus status = kPRStatus_Success;
    if (made) {
        // Both vectors have one entry per patch here, in the list's order, so targets.size() is
        // the length of each.
        status = ZqDisplayProfileObjectSetCheckPatches(object, targets.data(), measurements.data(),
                                                       static_cast<int32_t>(targets.size()));
        if (status != kPRStatus_Success) {
            logError(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("ZqDisplayProfileObjectSetCheckPatches returned error code: %1").arg(status));
        }
    }
    releaseColors(targets);
    releaseColors(measurements);
    return made && status == kPRStatus_Success;
}

bool DisplayProfileWrapper::setDisplayMeasurements(_ZqDisplayProfileObject* object, CxfIO* document,
                                                   _ZqProfileParams* params, QList<PatchInfo>& patches)
{
    if (!object || patches.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    // n is given as the length of both arrays; it matches them because any shortfall sets result
    // to false before they are passed on.
    const int n = static_cast<int>(patches.size());
    std::vector<ZqColor*> targets;
    std::vector<ZqColor*> measurements;
    bool result = true;
    // Each patch makes one RGB target and one XYZ measurement; the first failure stops the loop,
    // and a handle whose create failed is released at once since it never joins a vector.
    for (int i = 0; i < n && result; ++i) {
        const PatchInfo& patch = patches.at(i);
        PRStatus status = kPRStatus_Success;
        const double rgb[3] = {static_cast<double>(patch.color.red()),
                               static_cast<double>(patch.color.green()),
                               static_cast<double>(patch.color.blue())};
        ZqColor* target = ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, &status);
        if (status != kPRStatus_Success) {
            ZqColorRelease(target);
            logError(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Something went wrong when creating a color ref for target index: %1").arg(i));
            result = false;
            break;
        }
        targets.push_back(target);
        const PatchMeasurementData& reading = patch.measuredColor;
        // The target is already pushed when this check fails, so it is released with the rest
        // below.
        if (!reading.isXYZDataAvailable()) {
            logError(TANDREL_SOURCE_LOCATION, QStringLiteral("No XYZ data available in measurement patches"));
            result = false;
            break;
        }
        const double xyz[3] = {reading.X, reading.Y, reading.Z};
        ZqColor* measured = ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, &status);
        if (status != kPRStatus_Success) {
            ZqColorRelease(measured);
            logError(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Something went wrong when creating a color ref for measurement index: %1")
                    .arg(i));
            result = false;
            break;
        }
        measurements.push_back(measured);
    }
    if (result) {
        // The patches reach the profile object before the document is checked, so a null document
        // gives false while the object already holds the readings.
        const PRStatus status =
            ZqDiplayProfileObjectSetPatches(object, targets.data(), measurements.data(), n);
        if (!document) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("Failed to add colors to cxf stream. NULL handle."));
            result = false;
        }
        if (status != kPRStatus_Success) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("ZqDiplayProfileObjectSetPatches returned error code: %1").arg(status));
            result = false;
        }
        if (result) {
            // Both additions are tried even if the first fails, and either failure makes the
            // result false.
            if (!document->addColors(targets.data(), n, QStringLiteral("Targets"), params)) {
                logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to add targets to cxf stream."));
                result = false;
            }
            if (!document->addColors(measurements.data(), n, QStringLiteral("Measurements"), params)) {
                logError(TANDREL_SOURCE_LOCATION,
                         QStringLiteral("Failed to add measurements to cxf stream."));
                result = false;
            }
        }
    }
    releaseColors(targets);
    releaseColors(measurements);
    return result;
}

bool DisplayProfileWrapper::setFlareMeasurements(_ZqDisplayProfileObject* object, CxfIO* document,
                                                 _ZqProfileParams* params, QList<PatchMeasurementData> flare,
                                                 double ambientLux)
{
    // An empty list is refused, but one whose readings all lack XYZ still reaches the library with
    // a count of 0.
    if (!object || flare.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    std::vector<ZqColor*> colors;
    for (int j = 0; j < flare.size(); ++j) {
        const PatchMeasurementData& reading = flare.at(j);
        // Readings without XYZ have nothing to give the library.
        if (!reading.isXYZDataAvailable()) {
            continue;
        }
        PRStatus status = kPRStatus_Success;
        const double xyz[3] = {reading.X, reading.Y, reading.Z};
        ZqColor* color = ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, &status);
        if (status != kPRStatus_Success) {
            ZqColorRelease(color);
            logError(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Something went wrong when creating a color ref for flare index: %1").arg(j));
            // One failed colour drops the whole flare set, and nothing is passed to the library.
            releaseColors(colors);
            return false;
        }
        colors.push_back(color);
    }
    const auto count = static_cast<int32_t>(colors.size());
    const PRStatus status =
        ZqDiplayProfileObjectAddFlareMeasurements(object, colors.data(), count, ambientLux);
    // Copying into the document is optional and its result is ignored; only the library status
    // decides the return value.
    if (status == kPRStatus_Success && document) {
        document->addColors(colors.data(), count, QStringLiteral("FlareMeasurements"), params);
    }
    releaseColors(colors);
    return status == kPRStatus_Success;
}

bool DisplayProfileWrapper::getTargetLuminance(_ZqDisplayProfileObject* object, double input,
                                               double* luminance)
{
    if (!object) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    return ZqDisplayProfileObjectGetTargetLuminance(object, input, luminance) == kPRStatus_Success;
}

bool DisplayProfileWrapper::buildDisplayProfile(_ZqDisplayProfileObject* object)
{
    if (!object) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    // The build uses whatever parameters, readings, check patches and flare were set on the object
    // before it.
    const PRStatus status = ZqDiplayProfileObjectBuildProfile(object);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("ZqDiplayProfileObjectBuildProfile returned Error Code: %1").arg(status));
        return false;
    }
    return true;
}

bool DisplayProfileWrapper::saveDisplayProfile(_ZqDisplayProfileObject* object, CxfIO* document,
                                               _ZqProfileParams* params, QString path)
{
    if (!object) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Bad Parameters."));
        return false;
    }
    ZqUniString* documentText = nullptr;
    // The CxF text is embedded only when there is a document, the params can be added, and their
    // custom attributes can be read, saved and streamed to non-empty text; otherwise documentText
    // stays null and the profile is saved without it.
    if (document && document->addProfileParameters(params)) {
        PRStatus status = kPRStatus_Success;
        ZqNameValueMap* attributes = ZqProfileDisplayParamsGetCustomAttributes(params, &status);
        if (attributes && status == kPRStatus_Success) {
            QString text;
            if (document->saveCustomAttributes(attributes)) {
                text = document->getCxfStream();
                if (!text.isEmpty()) {
                    documentText = QtUnicodeUtil::createUnicodeStringRef(text);
                }
            }
            // An empty stream is logged the same way as a failed attribute save; the profile save
            // still goes ahead.
            if (text.isEmpty()) {
                logError(TANDREL_SOURCE_LOCATION,
                         QStringLiteral("Failed to add Custom attributes. No cxf is being written."));
            }
        }
        // The attribute map is released whether or not it was usable.
        ZqNameValueMapRelease(attributes);
    }
    ZqUniString* pathString = QtUnicodeUtil::createUnicodeStringRef(path);
    bool result = false;
    // If the path cannot be made into a library string, nothing is saved and false comes back
    // without a log line.
    if (pathString) {
        const PRStatus status = ZqDisplayProfileObjectSaveProfile(object, documentText, pathString);
        if (status != kPRStatus_Success) {
            logError(TANDREL_SOURCE_LOCATION,
                     QStringLiteral("ZqDisplayProfileObjectSaveProfile returned Error Code: %1").arg(status));
        }
        result = status == kPRStatus_Success;
    }
    ZqUniStringRelease(documentText);
    ZqUniStringRelease(pathString);
    return result;
}

void DisplayProfileWrapper::releaseDisplayProfileObject(_ZqDisplayProfileObject* object)
{
    ZqDisplayProfileObjectRefRelease(object);
}
