#pragma once

#include "FileUtility.h"
#include "Utilities.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The utilities service answering another edition.
class EditionUtilities : public Utilities
{
public:
    explicit EditionUtilities(SolutionEnum edition) : mEdition(edition) {}
    SolutionEnum getAppFlavor() override { return mEdition; }

private:
    SolutionEnum mEdition;
};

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
