#pragma once

#include <QString>

// The user's own folder for the display branch's scratch files (the rescued copy of a display's
// profile, the before-and-after preview): below the user's cache folder, readable by the user alone
// (mode 0700), never a fixed name in the shared temporary folder.
class DisplayScratchFolder
{
public:
    DisplayScratchFolder() = delete;

    // The folder, made when missing and its mode set to 0700; empty when it cannot be made so.
    static QString path();
    // A file of that name in the folder; empty when the folder cannot be had.
    static QString filePath(const QString& fileName);
};
