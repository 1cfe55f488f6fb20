#pragma once

#include "FileUtility.h"

#include <QFile>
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
