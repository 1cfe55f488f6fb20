#pragma once

#include "IMeasurementLogger.h"
#include "LogFileNames.h"

#include <QFile>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QTextStream>

// One measurement log per file name for the whole run, truncated when made. Written from worker
// threads too, so every write holds the file's lock.
class MeasurementLogger : public QObject, public IMeasurementLogger
{
public:
    static MeasurementLogger* getInstance(const QString& fileName);

    ~MeasurementLogger() override;

    void write(const QString& text) override;
    void writeWithNoLineEnding(const QString& text) override;
    void message(const QString& sourceLocation, const QString& text) override;
    void error(const QString& sourceLocation, const QString& text) override;

private:
    explicit MeasurementLogger(const QString& fileName);

    static QMap<QString, MeasurementLogger*>& _loggerMap();

    QRecursiveMutex mMutex;
    QFile* mFile;
    QTextStream mStream;
};
