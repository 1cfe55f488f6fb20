#pragma once

#include <QByteArray>
#include <QString>

// The user's ICC profile folder, where desktop colour tools look for profiles: the XDG data folder
// followed by "icc" (~/.local/share/icc).
class IccProfileFolder
{
public:
    IccProfileFolder() = delete;

    // Profiles larger than this are not read.
    static constexpr qint64 MaximumProfileSize = 64LL * 1024 * 1024;

    // The folder with a trailing "/", created with its parents when missing (a folder that cannot be
    // created is still returned).
    static QString path();

    // The file-name part of `name` made safe to use inside the folder: no folder separators, no control
    // characters, no leading dots; "" when nothing usable is left.
    static QString cleanFileName(const QString& name);

    // Reads a profile file (at most MaximumProfileSize bytes) and checks the ICC header signature.
    static bool readProfile(const QString& file, QByteArray& data);

    // Puts the profile file into the folder under its cleaned file name; a file already in the folder stays
    // where it is. A file of that name with the same bytes is used as it is; one with other bytes is the
    // user's and stays untouched: the profile goes under a free name beside it ("Name (2).icc"), unless
    // `replace` (a profile only the program writes under its name). `installed` is the path in the folder,
    // also when writing it failed (AtomicFile::takeFailure of that path then says why).
    static bool install(const QString& source, QString& installed, bool replace = false);
};
