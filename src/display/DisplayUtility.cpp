/*
 * Carries out the display service over the colour library's C calls. Each method wraps its strings
 * or tables for the library, makes the call, and releases what it made. It then turns the
 * library's status into an empty, false or default result and, for most failures, a line in the
 * display log. The primaries' algebra builds a 3×3 matrix from the first three measured patches.
 * It multiplies a colour by that matrix or by its inverse. No method reads the two stored members;
 * every answer comes from the arguments, the platform and the library.
 */
#include "DisplayUtility.h"

#include "DisplayProfileManager.h"
#include "DisplayProfileUtil.h"
#include "DisplayServices.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "QmxGammaTable.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "WindowPositionModel.h"
#include "ZqDisplayInstall.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqImageTransform.h"
#include "ZqUniString.h"
#include "ZqVideoLut.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

const char* const DisplayUtility::WHITE_POINT_D50 = "D50";
const char* const DisplayUtility::WHITE_POINT_D55 = "D55";
const char* const DisplayUtility::WHITE_POINT_D65 = "D65";
const char* const DisplayUtility::WHITE_POINT_D75 = "D75";
const char* const DisplayUtility::LINEAR_PROFILE_NAME = "Varnholt_LinearProfile.icc";

namespace {

// The profile's video LUT is read as 768 values laid out channel after channel, 256 values per
// channel.
constexpr int PROFILE_LUT_SIZE = 768;
constexpr int PROFILE_LUT_CHANNEL = 256;
// The active profile's path came back with a warning; the path is good.
constexpr PRStatus PROFILE_PATH_WARNING = 110;
// No display lies under the point (the platform's illegal-argument error).
constexpr int NO_DISPLAY_AT_POINT = 1001;

// Every failure in this file goes to the display branch's logger, tagged with the caller's source
// location.
void logError(const QString& location, const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

// P: column i holds X, Y, Z of primary i (red, green, blue); row-major.
bool primariesMatrix(const QList<PatchInfo>& primaries, double matrix[9])
{
    // Fewer than three patches give no matrix, and any patch after the third is ignored.
    if (primaries.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        const PatchMeasurementData& value = primaries.at(i).measuredColor;
        // Each patch fills one column. The first patch's X goes to matrix[0], its Y to matrix[3]
        // and its Z to matrix[6].
        matrix[0 * 3 + i] = value.X;
        matrix[1 * 3 + i] = value.Y;
        matrix[2 * 3 + i] = value.Z;
    }
    return true;
}

} // namespace

DisplayUtility::DisplayUtility(IProfileDataExtraction& extraction, IWindowPositionModel* windowPosition)
    : mExtraction(extraction), mWindowPosition(windowPosition)
{
    Q_UNUSED(mExtraction)
    Q_UNUSED(mWindowPosition)
}

// Only WHITE_POINT_NATIVE is translated. Every value without its own case, D65 included, reads as
// "D65".
QString DisplayUtility::convertWhitePointToQString(WhitePoint whitePoint)
{
    switch (whitePoint) {
    case ::WHITE_POINT_NATIVE:
        return QCoreApplication::translate("DisplayUtility", "Native");
    case ::WHITE_POINT_D50:
        return QString::fromLatin1(WHITE_POINT_D50);
    case ::WHITE_POINT_D55:
        return QString::fromLatin1(WHITE_POINT_D55);
    case ::WHITE_POINT_D75:
        return QString::fromLatin1(WHITE_POINT_D75);
    default:
        return QString::fromLatin1(WHITE_POINT_D65);
    }
}

// A value with no case here leaves out exactly as it came in.
void DisplayUtility::convertWhitePointToChar(WhitePoint const& whitePoint, std::string& out)
{
    switch (whitePoint) {
    case ::WHITE_POINT_NATIVE:
        out = "Native";
        break;
    case ::WHITE_POINT_D50:
        out = WHITE_POINT_D50;
        break;
    case ::WHITE_POINT_D55:
        out = WHITE_POINT_D55;
        break;
    case ::WHITE_POINT_D65:
        out = WHITE_POINT_D65;
        break;
    case ::WHITE_POINT_D75:
        out = WHITE_POINT_D75;
        break;
    default:
        break;
    }
}

// rgb (1,0,0) gives the first patch's XYZ, and (1,1,1) gives the sum of all three patches. With
// fewer than three primaries the result is a default-built colour.
qmx::XYZColor DisplayUtility::calcXYZfromRGB(qmx::rgbColor rgb, QList<PatchInfo> primaries)
{
    double p[9];
    if (!primariesMatrix(primaries, p))
        return qmx::XYZColor();
    return qmx::XYZColor(p[0] * rgb.r + p[1] * rgb.g + p[2] * rgb.b,
                         p[3] * rgb.r + p[4] * rgb.g + p[5] * rgb.b,
                         p[6] * rgb.r + p[7] * rgb.g + p[8] * rgb.b);
}

qmx::rgbColor DisplayUtility::calcRGBfromXYZ(qmx::XYZColor xyz, QList<PatchInfo> primaries)
{
    double p[9];
    double inverse[9];
    // Primaries that span no space (two alike, one black) drive nothing: black.
    if (!primariesMatrix(primaries, p) || InvertMatrix3D(p, inverse) != 0)
        return qmx::rgbColor();
    // This is the reverse of calcXYZfromRGB: the first patch's own XYZ comes back as (1,0,0).
    return qmx::rgbColor(inverse[0] * xyz.X + inverse[1] * xyz.Y + inverse[2] * xyz.Z,
                         inverse[3] * xyz.X + inverse[4] * xyz.Y + inverse[5] * xyz.Z,
                         inverse[6] * xyz.X + inverse[7] * xyz.Y + inverse[8] * xyz.Z);
}

// The path follows the running executable's folder, so it changes with wherever the application is
// started from.
QString DisplayUtility::linearProfilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/") +
           QString::fromLatin1(LINEAR_PROFILE_NAME);
}

// A missing linear profile is logged and answered with false, so the install call is never given a
// path that is not there.
bool DisplayUtility::resetLUT(int displayIndex)
{
    const QString path = linearProfilePath();
    if (!QFileInfo::exists(path)) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Linear profile missing: %1").arg(path));
        return false;
    }
    return DisplayProfileManager::InstallActivateMonitorProfileS(path, displayIndex);
}

// The table is made for screenId, filled, copied and then released on every path. Any failing step
// leaves the returned vector empty.
QVector<unsigned short> DisplayUtility::getLutForScreenID(int screenId)
{
    QVector<unsigned short> lut;
    QmxGammaTable* table = QmxNewGammaTable(screenId);
    if (!table)
        return lut;
    if (QmxGetGammaTable(table, screenId) == kPRStatus_Success) {
        const int count = QmxGetGammaCount(table);
        if (count > 0) {
            // The buffer holds three values for each counted entry; a count of 256 needs 768
            // values.
            std::vector<uint16_t> buffer(size_t(count) * 3);
            if (QmxGetLuts(table, buffer.data()) == kPRStatus_Success)
                lut = QVector<unsigned short>(buffer.begin(), buffer.end());
        }
    }
    QmxReleaseGammaTable(table);
    return lut;
}

QVector<unsigned short> DisplayUtility::getCurrentLUTs(int displayIndex)
{
    return DisplayProfileUtil::getCurrentLUTs(displayIndex);
}

void DisplayUtility::setLutForScreenID(QVector<unsigned short> const& lut, int displayIndex)
{
    Q_UNUSED(lut)
    Q_UNUSED(displayIndex)
}

bool DisplayUtility::installProfileAndSetDisplayLuts(QString profilePath, int displayIndex, bool activate,
                                                     QString& errorText)
{
    Q_UNUSED(activate)
    errorText.clear();
    if (profilePath.isEmpty()) {
        errorText += QStringLiteral("Empty profile name. Unable to install and activate");
    } else if (!DisplayProfileUtil::installAndActivateProfile(profilePath, displayIndex, errorText)) {
        // This text is appended after anything the install call itself wrote into errorText.
        errorText += QStringLiteral("Failed to install and active profile: %1").arg(profilePath);
    }
    return errorText.isEmpty();
}

QString DisplayUtility::getCurrentProfilePath(int displayIndex)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = ZqDisplayProfileGetPathWithMonitorIndex(displayIndex, &status);
    QString result;
    // The warning status counts as found even when the path is null. Plain success also needs a
    // non-null path. Any other status is logged and gives an empty string.
    if (status == PROFILE_PATH_WARNING || (status == kPRStatus_Success && path)) {
        PRStatus copyStatus = kPRStatus_Success;
        char* text = path ? ZqUniStringCopyCStringData(path, &copyStatus) : nullptr;
        result = QtUnicodeUtil::fromUnicode(text);
        ZqUniCStringRelease(text);
    } else {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Unable to get default profile for DisplayIndex [%1] with error code [%2]")
                     .arg(displayIndex)
                     .arg(status));
    }
    // The library string is released on both branches, after its text has been copied out.
    ZqUniStringRelease(path);
    return result;
}

QVector<unsigned short> DisplayUtility::extractAndSetLUT(QString const& profilePath, int displayIndex)
{
    Q_UNUSED(displayIndex)
    uint16_t values[PROFILE_LUT_SIZE] = {};
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = QtUnicodeUtil::createUnicodeStringRef(profilePath);
    ZqProfileExtractLutData(path, values, &count, &status);
    ZqUniStringRelease(path);
    // A table of any other length than 768 is refused whole, even when the call succeeded.
    if (status != kPRStatus_Success || count != PROFILE_LUT_SIZE)
        return {};

    // Each channel must rise or stay level; a LUT that falls would scramble the display's tones.
    for (int channel = 0; channel < 3; ++channel) {
        // Channel c's block starts at c × 256: channel 1 at 256, channel 2 at 512.
        const uint16_t* block = values + channel * PROFILE_LUT_CHANNEL;
        for (int i = 1; i < PROFILE_LUT_CHANNEL; ++i) {
            // Equal neighbours pass. Only a strict drop, such as 1200 after 1210, rejects the
            // whole table.
            if (block[i] < block[i - 1]) {
                logError(TANDREL_SOURCE_LOCATION,
                         QStringLiteral("Error generating the Luts. Will not be applied."));
                return {};
            }
        }
    }
    return QVector<unsigned short>(values, values + PROFILE_LUT_SIZE);
}

QPixmap DisplayUtility::transformImage(QString sourceImage, QString destinationImage, QString profilePath)
{
    ZqUniString* source = QtUnicodeUtil::createUnicodeStringRef(sourceImage);
    ZqUniString* profile = QtUnicodeUtil::createUnicodeStringRef(profilePath);
    ZqUniString* destination = QtUnicodeUtil::createUnicodeStringRef(destinationImage);
    PRStatus status = kPRStatus_Success;
    ZqImageTransform(source, profile, destination, &status);
    // The three library strings are released before the status is read, so every exit path has
    // already freed them.
    ZqUniStringRelease(source);
    ZqUniStringRelease(profile);
    ZqUniStringRelease(destination);

    switch (status) {
    case kPRStatus_Success:
        // On success the preview is loaded from the file the library wrote at destinationImage.
        return QPixmap(destinationImage);
    case kZqImageStatus_NoEmbeddedProfile:
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("The image selected does not have an embedded profile."));
        break;
    case kZqImageStatus_SixteenBit:
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("The image selected is 16-bit which is currently not supported."));
        break;
    default:
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to transform image (%1)").arg(status));
        break;
    }
    return QPixmap();
}

// Collects the ids of every display whose geometry holds the main window's top-left point for
// displayIndex. It returns 0 when at least one matched. It returns NO_DISPLAY_AT_POINT when none
// did or when displayIds is null.
int DisplayUtility::getCMDisplayIDType(unsigned int* displayIds, int displayIndex)
{
    if (!displayIds)
        return NO_DISPLAY_AT_POINT;
    const QPoint point = WindowPositionModel::getMainWindowTofLeftCoordinatesS(displayIndex);
    int found = 0;
    const QList<DisplayEntry> entries = DisplayServices::displays(nullptr);
    for (const DisplayEntry& entry : entries) {
        // Overlapping geometries can match more than one display. The cap stops writing after
        // MAX_DISPLAY_IDS ids, and any later match is dropped.
        if (found < MAX_DISPLAY_IDS && entry.geometry.contains(point))
            displayIds[found++] = entry.id;
    }
    return found > 0 ? 0 : NO_DISPLAY_AT_POINT;
}
