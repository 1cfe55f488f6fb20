#pragma once

#include <QString>

class QDropEvent;

// Standard folders, folder creation, legal file names and the writability probe.
class FileUtility
{
public:
    static FileUtility* getInstance();

    QString getCommonAppDataPath() const;
    QString getVarnholtDataPath() const;
    QString getApplicationDataPath() const;
    QString getLoggerPath() const;
    bool createDirIfDoesNotExist(QString const& path) const;
    QString getUserPicturesPath() const;
    QString legalFileName(QString& name) const;
    bool canWriteToFolder(QString const& folder) const;
    QString takeFirstNameFromDroppedFileEvent(QDropEvent* event) const;

    // The log folder of the measurement logs: getLoggerPath() with its trailing "/",
    // made when missing, "" when it cannot be made.
    static QString getLogFolder();
    // The user's state folder: $XDG_STATE_HOME when absolute, else ~/.local/state.
    static QString getStateHome();

private:
    FileUtility() = default;
};
