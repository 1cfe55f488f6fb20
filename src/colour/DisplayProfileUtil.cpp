/*
 * Wraps the colour library's display calls as static helpers that turn its status codes into a
 * bool, with readable text where the caller needs it. Paths become library strings that are
 * released right after the call, and LUTs the library hands out are copied into a QVector before
 * the library's buffer is released. applyLutsFromProfile chains a creator check, extractVideoLuts
 * and setLUTs, while setLinearLUTs goes through installAndActivateProfile with the linear
 * profile's path.
 */
#include "DisplayProfileUtil.h"

#include "Customization.h"
#include "DisplayProfile.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "OculaneQString.h"
#include "ProfilesDirectory.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "ZqDisplayInstall.h"
#include "ZqUniString.h"
#include "ZqVideoLut.h"

#include <QFile>

#include <memory>
#include <new>

// The name/value pair applyLutsFromProfile looks for before it loads a profile's LUTs.
const QString DisplayProfileUtil::CREATOR_NAME_STRING = QStringLiteral("CreatorApp");
const QString DisplayProfileUtil::CREATOR_NAME_VALUE = QStringLiteral("Lumetrica");

namespace {

// An extracted LUT must have exactly this many values, and setLUTs needs at least this many.
constexpr int ProfileLutSize = kZqVideoLutSize;

} // namespace

void DisplayProfileUtil::logError(const QString& sourceLocation, const QString& text)
{
    // The logger is named from Customization's application name plus the display logger suffix.
    Logger::getInstance(Customization::instance()->applicationName + QLatin1String(DISPLAY_LOGGER))
        ->error(sourceLocation, text);
}

QVector<unsigned short> DisplayProfileUtil::getCurrentLUTs(int displayIndex)
{
    uint16_t* values = nullptr;
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    // The library allocates values; ZqReleaseLUTs runs after the copy on every path, whatever the
    // status.
    ZqGetCurrentLUTs(displayIndex, &values, &count, &status);
    QVector<unsigned short> lut;
    // A failing status, a null buffer or a count of 0 all give an empty vector, which is how
    // callers see failure.
    if (status == kPRStatus_Success && values && count > 0)
        lut = QVector<unsigned short>(values, values + count);
    ZqReleaseLUTs(values);
    return lut;
}

bool DisplayProfileUtil::installAndActivateProfile(QString path, int displayIndex, QString& errorText)
{
    errorText.clear();
    if (path.isEmpty())
        return true;
    if (!QFile::exists(path)) {
        errorText = tr("Error trying to install profile %1. File does not exist.").arg(path);
        return false;
    }
    // pathRef is released straight after the install call, before the status is examined.
    ZqUniString* pathRef = QtUnicodeUtil::createUnicodeStringRef(path);
    if (!pathRef) {
        errorText = tr("Failed to create string ref for : %1.").arg(path);
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqInstallActivateDisplayProfile(pathRef, displayIndex, &status);
    ZqUniStringRelease(pathRef);
    if (status == kPRStatus_Success)
        return true;
    // For example, path /p.icc, display 1 and status 5 give "Failed to install profile: /p.icc on
    // display index: 1. Error Code: 5".
    errorText = tr("Failed to install profile: %1 on display index: %2. Error Code: %3")
                    .arg(path, QString::number(displayIndex), QString::number(status));
    return false;
}

bool DisplayProfileUtil::extractDisplayLuts(const QString& path, QVector<unsigned short>& lut)
{
    if (!QFile::exists(path))
        return false;
    OculaneQString pathString(path);
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    // The first call passes a null buffer only to learn the count; a count other than
    // ProfileLutSize is refused before anything is allocated, and the second call fills the
    // buffer.
    ZqProfileExtractDisplayLutData(pathString, nullptr, &count, &status);
    if (status != kPRStatus_Success || count != ProfileLutSize)
        return false;
    std::unique_ptr<uint16_t[]> values;
    try {
        values.reset(new uint16_t[ProfileLutSize]);
    } catch (const std::bad_alloc& error) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("DisplayProfileUtil::extractDisplayLuts(): new rgbLutArray failed (%1).")
                     .arg(QString::fromLatin1(error.what())));
        return false;
    }
    ZqProfileExtractDisplayLutData(pathString, values.get(), &count, &status);
    if (status != kPRStatus_Success || count != ProfileLutSize)
        return false;
    // lut is changed only after both library calls succeed, so on false the caller's vector is as
    // it was.
    lut.clear();
    lut = QVector<unsigned short>(values.get(), values.get() + ProfileLutSize);
    return true;
}

bool DisplayProfileUtil::extractVideoLuts(const QString& path, QVector<unsigned short>& lut)
{
    if (!QFile::exists(path))
        return false;
    ZqUniString* pathRef = QtUnicodeUtil::createUnicodeStringRef(path);
    uint16_t buffer[ProfileLutSize];
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    ZqProfileExtractLutData(pathRef, buffer, &count, &status);
    ZqUniStringRelease(pathRef);
    if (status != kPRStatus_Success || count != ProfileLutSize)
        return false;
    lut.clear();
    lut = QVector<unsigned short>(buffer, buffer + ProfileLutSize);
    return true;
}

bool DisplayProfileUtil::setLUTs(int displayIndex, QVector<unsigned short> lut)
{
    if (lut.size() < ProfileLutSize)
        return false;
    PRStatus status = kPRStatus_Success;
    ZqSetLUTs(displayIndex, lut.constData(), static_cast<int32_t>(lut.size()), &status);
    return status == kPRStatus_Success;
}

bool DisplayProfileUtil::applyLutsFromProfile(const QString& path, int displayIndex)
{
    DisplayProfile profile;
    // A profile that cannot be opened or lacks the creator pair is left alone and reported as
    // success; only a tagged profile whose LUTs cannot be read or loaded gives false.
    if (!profile.open(path))
        return true;
    if (!profile.contains(CREATOR_NAME_STRING, CREATOR_NAME_VALUE))
        return true;
    QVector<unsigned short> lut;
    if (!extractVideoLuts(path, lut))
        return false;
    return setLUTs(displayIndex, lut);
}

bool DisplayProfileUtil::setLinearLUTs(int displayIndex)
{
    QString errorText;
    // The install's error text is logged here, because callers get only the bool.
    const bool result = installAndActivateProfile(
        ProfilesDirectory::getInstance()->getLinearDisplayProfilePath(), displayIndex, errorText);
    if (!result)
        logError(TANDREL_SOURCE_LOCATION, errorText);
    return result;
}
