#pragma once

#include <QString>

// The user's own temporary folder for the chart files and picture thumbnails: a folder of the shared
// temporary folder named after the user id, created with mode 0700. A folder of that name that is not
// a real folder of this user (a link, another owner) is refused, so that no other user can plant or
// read the files written there.
class PrivateTempFolder
{
public:
    PrivateTempFolder() = delete;

    // Where the folder is, whether it is safe or not (for messages).
    static QString location();
    // The folder without a trailing separator; empty when it cannot be made safe.
    static QString path();
    // The folder + "/" + the file name (only its file-name part counts); empty when there is no folder.
    static QString filePath(const QString& fileName);
};
