#pragma once

#include "EditionUtilities.h"
#include "FileUtility.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The main log ("DisplayLogger.txt"): counts a text's lines written since the mark was taken.
class MainLog
{
public:
    MainLog() { mark(); }

    void mark() { mStart = read().size(); }
    int count(const QString& text) const { return int(read().mid(mStart).count(text.toUtf8())); }

private:
    static QByteArray read()
    {
        QFile file(FileUtility::getInstance()->getLoggerPath() + QStringLiteral("/DisplayLogger.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    qsizetype mStart = 0;
};
