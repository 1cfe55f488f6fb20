#pragma once

#include "CrossLibraryLink.h"

#include <QString>

#include <map>
#include <string>

// Registry from a key to a folder; start-up registers "IMAGES".
class PathHandler
{
public:
    static void setPath(std::string const& key, QString const& folder);
    static QString getPath(std::string const& key);
    static QString getFile(std::string const& key, QString const& fileName);

private:
    using PathMap = std::map<std::string, QString>;

    static PathMap mPathMapStorage;
    static CrossLibraryLink<PathMap> mPathMap;
};
