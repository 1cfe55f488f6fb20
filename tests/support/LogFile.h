#pragma once

#include "FileUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The lines of a text log of this run that contain `part`.
inline QStringList logLinesContaining(const QString& logName, const QString& part)
{
    QFile file(FileUtility::getLogFolder() + logName);
    QStringList found;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.contains(part))
            found.append(line);
    }
    return found;
}

// A file-size limit above every log of this run with room for the lines still to come, for cutting short
// a larger file written meanwhile while the logs go on.
inline qint64 fileSizeLimitAboveLogs(qint64 room = 16384)
{
    qint64 largest = 0;
    const QFileInfoList logs = QDir(FileUtility::getLogFolder()).entryInfoList(QDir::Files);
    for (const QFileInfo& log : logs)
        largest = qMax(largest, log.size());
    return largest + room;
}
