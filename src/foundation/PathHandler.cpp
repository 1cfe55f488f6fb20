/*
 * Keeps a static key-to-folder map reached through a CrossLibraryLink registered as "PathHandler".
 * A folder that exists as a symlink is stored as its target. getFile joins folder and name, then
 * resolves a symlinked result.
 */
#include "PathHandler.h"

#include <QFileInfo>

PathHandler::PathMap PathHandler::mPathMapStorage;
CrossLibraryLink<PathHandler::PathMap> PathHandler::mPathMap("PathHandler", &PathHandler::mPathMapStorage);

void PathHandler::setPath(std::string const& key, QString const& folder)
{
    const QFileInfo info(folder);
    (*mPathMap)[key] = (info.exists() && info.isSymLink()) ? info.symLinkTarget() : folder;
}

QString PathHandler::getPath(std::string const& key)
{
    const auto it = mPathMap->find(key);
    return it == mPathMap->end() ? QString() : it->second;
}

QString PathHandler::getFile(std::string const& key, QString const& fileName)
{
    QString folder = getPath(key);
    // An unknown key leaves just fileName, with no slash in front.
    if (!folder.isEmpty()) {
        folder += QStringLiteral("/");
    }
    const QString path = folder + fileName;
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}
