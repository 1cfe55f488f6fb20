#pragma once

#include "LogFileNames.h"

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QTextStream>

// The general diagnostic log: one object per file name for the whole run, the file truncated
// when the object is made. Safe to call from any thread.
class Logger : public QObject
{
    Q_OBJECT

public:
    static Logger* getInstance(const QString& fileName);

    ~Logger() override;

    void message(const QString& text);
    // sourceLocation is "path/to/file.cpp:line"; only the file-name part is written.
    void error(const QString& sourceLocation, const QString& text);
    void debug(const QString& sourceLocation, const QString& text);

private:
    explicit Logger(const QString& fileName);

    void writeLine(const QString& body);
    void reportFolderFailure() const;

    QRecursiveMutex mMutex;
    QFile* mFile = nullptr;
    QTextStream mStream;
    QString mFailedFolder;

    static QMap<QString, Logger*> _loggerMap;
    static QMutex _loggerMapMutex;
    static const QString LOGGING_FORMAT_STRING;
    static bool _enableTimeStamp;
};
