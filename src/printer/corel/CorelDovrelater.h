#pragma once

#include "AtomicFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Logger;

// Writes a new printer profile into the colour settings of Corel Painter 9, Corel Painter X and
// CorelDRAW Graphics Suite X4 below the user's Corel folder. Only files that could be read are edited,
// each one atomically in its own format; a step that finds nothing to edit leaves its files as they were.
class CorelDovrelater : public QObject
{
    Q_OBJECT

public:
    explicit CorelDovrelater(Logger* logger);

    // True when the settings of at least one application were changed.
    bool updateCorelINIFiles(QString profileFileName, QString profilePath);
    // The user's data folder + "/Corel/"; empty when there is no data folder.
    QString getCorelFolderPath();

    bool checkAndUpdatePainter9(QString corelFolder, QString profileFileName);
    // Painter X.
    bool checkAndUpdatePainter10(QString corelFolder, QString profileFileName);
    bool checkAndUpdateDrawX4(QString corelFolder, QString profilePath);
    bool updateKodakOPIniFile(QString iniPath, QString profileFileName);
    bool updateCorelDrawIniFile(QString workspaceIniPath, QString colorIniPath, QString profilePath);

    // The files that were to be changed but could not be written (the old file left in place), in the
    // order they were tried.
    QList<AtomicFile::Result> writeFailures() const { return mWriteFailures; }
    // The application of each of those files ("Corel Painter 9", "Corel Painter X", "CorelDRAW Graphics
    // Suite X4"), in the same order.
    QStringList failedApplications() const { return mFailedApplications; }
    // The applications whose settings were changed, in the order they were tried.
    QStringList updatedApplications() const { return mUpdatedApplications; }

private:
    void logError(const QString& location, const QString& text);
    void addWriteFailure(const AtomicFile::Result& failure);

    Logger* mLogger;
    QList<AtomicFile::Result> mWriteFailures;
    QStringList mFailedApplications;
    QStringList mUpdatedApplications;
    // The application whose files are being edited.
    QString mApplication;
};
