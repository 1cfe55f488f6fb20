/*
 * Builds the full paths of the working colour profiles once per process and hands them out. Most
 * paths point into a Profiles folder beside the executable. The four CMYK variant paths point into
 * a Profiles folder under the application-data path, and each variant getter copies the matching
 * file there from the executable's folder before returning its path. A display's current profile
 * is asked of the display-profile library.
 */
#include "ProfilesDirectory.h"

#include "AtomicFile.h"
#include "Customization.h"
#include "FileUtility.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "ZqDisplayInstall.h"
#include "ZqUniString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The library hands out a path together with this warning status; the path is usable.
constexpr PRStatus kStatusPathWithWarning = 110;

} // namespace

// Bare file names, appended to folder paths that already end in a separator.
const char* const ProfilesDirectory::LAB_PROFILE = "Lab-Profile.icm";
const char* const ProfilesDirectory::RGB_PROFILE = "sRGB-Profile.icc";
const char* const ProfilesDirectory::CMYK_PROFILE = "CMYK-Profile.icc";
const char* const ProfilesDirectory::XYZ_PROFILE = "XYZ-Profile.icc";
const char* const ProfilesDirectory::LAB_PREVIEW_PROFILE = "labpreview.icc";
const char* const ProfilesDirectory::CMYK_PREVIEW_PROFILE = "cmykPreview.icc";
const char* const ProfilesDirectory::LINEAR_DISPLAY_PROFILE = "Varnholt_LinearProfile.icc";
const char* const ProfilesDirectory::CMYK_1_PROFILE = "CMYK_1-Profile.icc";
const char* const ProfilesDirectory::CMYK_2_PROFILE = "CMYK_2-Profile.icc";
const char* const ProfilesDirectory::CMYK_3_PROFILE = "CMYK_3-Profile.icc";
const char* const ProfilesDirectory::CMYK_4_PROFILE = "CMYK_4-Profile.icc";
const char* const ProfilesDirectory::PROFILE_FOLDER_NAME = "Profiles";

ProfilesDirectory* ProfilesDirectory::getInstance()
{
    // A function-local static is initialised once, even on concurrent first calls, and is never
    // deleted.
    static ProfilesDirectory* instance = new ProfilesDirectory;
    return instance;
}

ProfilesDirectory::ProfilesDirectory()
{
    // Paths are fixed here, so the getters do not see later changes to either folder.
    const QString application = applicationProfilePath();
    const QString appData = appDataProfilePath();
    m_lab = application + QLatin1String(LAB_PROFILE);
    m_rgb = application + QLatin1String(RGB_PROFILE);
    m_cmyk = application + QLatin1String(CMYK_PROFILE);
    m_cmyk1 = appData + QLatin1String(CMYK_1_PROFILE);
    m_cmyk2 = appData + QLatin1String(CMYK_2_PROFILE);
    m_cmyk3 = appData + QLatin1String(CMYK_3_PROFILE);
    m_cmyk4 = appData + QLatin1String(CMYK_4_PROFILE);
    m_xyz = application + QLatin1String(XYZ_PROFILE);
    m_labPreview = application + QLatin1String(LAB_PREVIEW_PROFILE);
    m_cmykPreview = application + QLatin1String(CMYK_PREVIEW_PROFILE);
    m_linearDisplay = application + QLatin1String(LINEAR_DISPLAY_PROFILE);
}

ProfilesDirectory::~ProfilesDirectory() = default;

QString ProfilesDirectory::applicationProfilePath() const
{
    // With the executable in /opt/app this gives /opt/app/Profiles/, ending in the platform
    // separator so a file name can be appended directly.
    return QDir::toNativeSeparators(QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath()) +
           QDir::separator() + QLatin1String(PROFILE_FOLDER_NAME) + QDir::separator();
}

QString ProfilesDirectory::appDataProfilePath() const
{
    return FileUtility::getInstance()->getApplicationDataPath() + QLatin1String(PROFILE_FOLDER_NAME) +
           QDir::separator();
}

bool ProfilesDirectory::copyIfNotFound(QString const& destination, QString const& fileName)
{
    // An existing file is accepted as it is, with no comparison against the source.
    if (QFile::exists(destination)) {
        return true;
    }
    // Always creates the application-data Profiles folder, whichever folder destination lies in.
    if (!QDir().mkpath(appDataProfilePath())) {
        return false;
    }
    const AtomicFile::Result copied = AtomicFile::copy(applicationProfilePath() + fileName, destination);
    if (!copied.ok())
        qWarning("%s", qPrintable(copied.reason));
    return copied.ok();
}

QString ProfilesDirectory::variantPath(QString const& destination, const char* fileName)
{
    // No copy, no path: callers must not be handed a file that is not there.
    return copyIfNotFound(destination, QLatin1String(fileName)) ? destination : QString();
}

QString ProfilesDirectory::getCurrentProfilePath(int displayIndex)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = ZqDisplayProfileGetPathWithMonitorIndex(displayIndex, &status);
    // A null path skips the conversion and leads to the logged failure branch.
    const char* utf8 = path ? ZqUniStringToUtf8(path, nullptr) : nullptr;
    // The warning status counts as success as long as text came back.
    if ((status == kPRStatus_Success || status == kStatusPathWithWarning) && utf8) {
        const QString result = QString::fromUtf8(utf8);
        ZqUniStringRelease(path);
        return result;
    }
    ZqUniStringRelease(path);
    Logger::getInstance(Customization::instance()->applicationName + QLatin1String(DISPLAY_LOGGER))
        ->error(TANDREL_SOURCE_LOCATION,
                QStringLiteral("Unable to get default profile for DisplayIndex [%1] with error code [%2]")
                    .arg(displayIndex)
                    .arg(status));
    return QString();
}

QString ProfilesDirectory::getCMYKPlus1ProfilePath()
{
    // Copies on first need and returns an empty string when the file cannot be put in place.
    return variantPath(m_cmyk1, CMYK_1_PROFILE);
}

QString ProfilesDirectory::getCMYKPlus2ProfilePath()
{
    return variantPath(m_cmyk2, CMYK_2_PROFILE);
}

QString ProfilesDirectory::getCMYKPlus3ProfilePath()
{
    return variantPath(m_cmyk3, CMYK_3_PROFILE);
}

QString ProfilesDirectory::getCMYKPlus4ProfilePath()
{
    return variantPath(m_cmyk4, CMYK_4_PROFILE);
}
