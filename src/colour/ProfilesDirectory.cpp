#include "ProfilesDirectory.h"

#include "FileUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    static ProfilesDirectory* instance = new ProfilesDirectory;
    return instance;
}

ProfilesDirectory::ProfilesDirectory()
{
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
    if (QFile::exists(destination)) {
        return true;
    }
    if (!QDir().mkpath(appDataProfilePath())) {
        return false;
    }
    // A failed copy is not reported: the path is handed out all the same.
    QFile::copy(applicationProfilePath() + fileName, destination);
    return true;
}

QString ProfilesDirectory::getCMYKPlus1ProfilePath()
{
    copyIfNotFound(m_cmyk1, QLatin1String(CMYK_1_PROFILE));
    return m_cmyk1;
}

QString ProfilesDirectory::getCMYKPlus2ProfilePath()
{
    copyIfNotFound(m_cmyk2, QLatin1String(CMYK_2_PROFILE));
    return m_cmyk2;
}

QString ProfilesDirectory::getCMYKPlus3ProfilePath()
{
    copyIfNotFound(m_cmyk3, QLatin1String(CMYK_3_PROFILE));
    return m_cmyk3;
}

QString ProfilesDirectory::getCMYKPlus4ProfilePath()
{
    copyIfNotFound(m_cmyk4, QLatin1String(CMYK_4_PROFILE));
    return m_cmyk4;
}
