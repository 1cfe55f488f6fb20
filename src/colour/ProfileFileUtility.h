#pragma once

#include <QCoreApplication>
#include <QString>

#include "WhitePoint.h"

class DisplayBranchData;

// Where the ICC profiles the program writes go (the user's ICC folder), how a display profile is named,
// and how a name typed by the user is cleaned. Names become file names inside the folder only: folder
// separators and control characters never reach a path.
class ProfileFileUtility
{
    Q_DECLARE_TR_FUNCTIONS(ProfileFileUtility)

public:
    ProfileFileUtility() = default;

    // The user's profile folder with a trailing "/", created when missing.
    static QString getProfileBasePath();
    static QString getProfilePath_AppleFramework();
    // ".icc"
    static QString getProfileFileExtension();
    // Display name, "_", the white point (advanced) or the preset's short name (and, for the default
    // preset, "_" and the white point), "_", the local date and time "yyyyMMddHHmm", ".icc".
    static QString profileFileName(DisplayBranchData& data);
    // The name cleaned, with its ".icc" or ".icm" extension in lower case (".icc" when it has neither).
    static QString removeInvalidCharactersAndChkExtension(QString name);
    // The folder exists or was made, with all missing parents.
    static bool createDirIfDoesNotExist(QString const& path);
    // Profile folder + the file name (only its file-name part counts).
    static QString profileFilePath(QString const& fileName);
    static bool doesProfileExist(QString const& fileName);

    // The display utility's text of a white point: "Native" (translated), "D50", "D55", "D75", else "D65".
    static QString convertWhitePointToQString(WhitePoint whitePoint);

private:
    // A name without what the utilities' cleaning removes and without control characters.
    static QString cleanName(QString const& name);
    // The name as a file name inside the folder: no separators, control characters, "." or "..".
    static QString safeFileName(QString const& fileName);
};
