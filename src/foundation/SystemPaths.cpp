/*
 * Joins the executable's folder, PROFILE_FOLDER and a file name, so sRGB gives
 * "<dir>//Profiles//sRGB-Profile.icc". Nothing is cached or checked for existence.
 */
#include "SystemPaths.h"

#include <QCoreApplication>

namespace {

QString profilePath(const char* fileName)
{
    return QCoreApplication::applicationDirPath() + QLatin1String(SystemPaths::PROFILE_FOLDER) +
           QLatin1String(fileName);
}

} // namespace

QString SystemPaths::getLabProfilePath()
{
    return profilePath(LAB_PROFILE);
}

QString SystemPaths::getRgbProfilePath()
{
    return profilePath(RGB_PROFILE);
}

QString SystemPaths::getCMYKProfilePath()
{
    return profilePath(CMYK_PROFILE);
}
