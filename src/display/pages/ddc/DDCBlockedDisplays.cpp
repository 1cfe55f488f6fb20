/*
 * Answers whether a display name matches a whole line of the blocked-displays file in the
 * application data folder, reading the file afresh on every query.
 */
#include "DDCBlockedDisplays.h"

#include "FileUtility.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

QString DDCBlockedDisplays::filePath()
{
    return FileUtility::getInstance()->getApplicationDataPath() + QDir::separator() +
           QStringLiteral("DDC-BlockedDisplays.txt");
}

bool DDCBlockedDisplays::isDisplayBlocked(const QString& name)
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        if (line == name)
            return true;
    }
    return false;
}
