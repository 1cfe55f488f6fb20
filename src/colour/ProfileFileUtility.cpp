/*
 * Builds the paths and names of the ICC profiles the program writes. Every path starts from
 * getProfileBasePath, which takes the ICC folder, adds a trailing slash and creates the folder on
 * each call. Every name goes through one of two cleaners before it is joined to that folder.
 * cleanName drops control characters and then applies the shared utilities' cleaning. safeFileName
 * drops separators and control characters and refuses "." and "..".
 */
#include "ProfileFileUtility.h"

#include "DisplayBranchData.h"
#include "IccProfileFolder.h"
#include "PresetKeyName.h"
#include "Utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString ProfileFileUtility::getProfileBasePath()
{
    return getProfilePath_AppleFramework();
}

QString ProfileFileUtility::getProfilePath_AppleFramework()
{
    QString path = IccProfileFolder::path();
    // The slash is added here so callers can append a bare file name directly, as profileFilePath
    // and doesProfileExist do.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    createDirIfDoesNotExist(path);
    return path;
}

QString ProfileFileUtility::getProfileFileExtension()
{
    return QStringLiteral(".icc");
}

QString ProfileFileUtility::convertWhitePointToQString(WhitePoint whitePoint)
{
    switch (whitePoint) {
    case WHITE_POINT_NATIVE:
        return tr("Native");
    case WHITE_POINT_D50:
        return QStringLiteral("D50");
    case WHITE_POINT_D55:
        return QStringLiteral("D55");
    case WHITE_POINT_D75:
        return QStringLiteral("D75");
    default:
        return QStringLiteral("D65");
    }
}

QString ProfileFileUtility::profileFileName(DisplayBranchData& data)
{
    // The display's name comes from its EDID and may hold anything.
    QString name = cleanName(data.deviceName) + QLatin1Char('_');
    if (data.advancedCalibration()) {
        name += convertWhitePointToQString(data.whitePoint());
    } else {
        name += cleanName(data.displayPresetShortName());
        if (data.displayPresetName() == QLatin1String(PRESET_KEYNAME_DEFAULT))
            name += QLatin1Char('_') + convertWhitePointToQString(data.whitePoint());
    }
    // Example: advanced calibration with D50 on a display named "Studio" gives "Studio_D50_", then
    // the twelve-digit stamp, then ".icc".
    name += QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
    return name + getProfileFileExtension();
}

QString ProfileFileUtility::removeInvalidCharactersAndChkExtension(QString name)
{
    QString extension = getProfileFileExtension();
    // Only the last four characters are checked, ignoring case. "Name.ICM" keeps ".icm" and
    // becomes cleanName("Name") + ".icm". "Name.txt" is cleaned whole and gets ".icc" appended.
    const QString last = name.right(4).toLower();
    if (last == QLatin1String(".icc") || last == QLatin1String(".icm")) {
        extension = last;
        name.chop(4);
    }
    return cleanName(name) + extension;
}

bool ProfileFileUtility::createDirIfDoesNotExist(QString const& path)
{
    return QDir().mkpath(path);
}

QString ProfileFileUtility::profileFilePath(QString const& fileName)
{
    return getProfileBasePath() + safeFileName(fileName);
}

bool ProfileFileUtility::doesProfileExist(QString const& fileName)
{
    const QString name = safeFileName(fileName);
    // An empty name is reported as missing instead of testing the folder itself. This covers names
    // that were all separators or control characters, and "." or "..".
    return !name.isEmpty() && QFile::exists(getProfileBasePath() + name);
}

QString ProfileFileUtility::cleanName(QString const& name)
{
    QString clean;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    return Utilities::getInstance()->removeInvalidCharactersAndTrim(clean);
}

QString ProfileFileUtility::safeFileName(QString const& fileName)
{
    QString name;
    for (const QChar c : fileName) {
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.category() != QChar::Other_Control)
            name.append(c);
    }
    // Dropping separators can still leave "." or "..", and either would make the joined path name
    // the folder or its parent.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}
