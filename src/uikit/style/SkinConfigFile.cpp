// Reading skin.cfg from disk; apart from the parser so that the parser builds on its own (fuzzing).
#include "SkinConfig.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "RegularFile.h"

#include <QBuffer>

bool SkinConfig::readFile(const QString& path)
{
    const RegularFile::Result file = RegularFile::read(path, MaxFileSize);
    if (!file.refusal.isEmpty())
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(file.refusal);
    if (!file.ok())
        return false;
    QBuffer buffer;
    buffer.setData(file.data);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
    return true;
}
