/*
 * Keeps one measurement log per file name in a map made on first use, and creates and stores each
 * object while the map lock is held. Each log truncates its file when made and drops all text if
 * opening fails. Text passes LogText, which puts it on one line, and only the trailing line ends
 * the caller added are kept.
 */
#include "MeasurementLogger.h"

#include "LogText.h"

#include "FileUtility.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& loggerMapMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QMap<QString, MeasurementLogger*>& MeasurementLogger::_loggerMap()
{
    static QMap<QString, MeasurementLogger*> map;
    return map;
}

MeasurementLogger* MeasurementLogger::getInstance(const QString& fileName)
{
    QMutexLocker locker(&loggerMapMutex());
    QMap<QString, MeasurementLogger*>& map = _loggerMap();
    MeasurementLogger* logger = map.value(fileName, nullptr);
    if (logger == nullptr) {
        logger = new MeasurementLogger(fileName);
        map.insert(fileName, logger);
    }
    return logger;
}

MeasurementLogger::MeasurementLogger(const QString& fileName)
    : mFile(new QFile(FileUtility::getLogFolder() + fileName))
{
    mStream.setEncoding(QStringConverter::Utf8);
    if (mFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mStream.setDevice(mFile);
    }
}

MeasurementLogger::~MeasurementLogger()
{
    mStream.setDevice(nullptr);
    delete mFile;
}

void MeasurementLogger::write(const QString& text)
{
    QMutexLocker locker(&mMutex);
    if (mStream.device() == nullptr) {
        return;
    }
    // Line ends the program puts at the end stay (an empty line after a block); any other line break
    // or control, as from a display name, is shown escaped and cannot start a line of its own.
    QString body = text;
    // For example, "block\n\n" gives body "block" and ends 2, written as "block" followed by three
    // line ends. "a\nb" has no trailing break and is written on one line with the break escaped.
    qsizetype ends = 0;
    while (body.endsWith(QLatin1Char('\n'))) {
        body.chop(1);
        ++ends;
    }
    mStream << LogText::oneLine(body) << QString(ends, QLatin1Char('\n')) << '\n';
    mStream.flush();
}

void MeasurementLogger::writeWithNoLineEnding(const QString& text)
{
    QMutexLocker locker(&mMutex);
    if (mStream.device() == nullptr) {
        return;
    }
    // There is no flush here; the text reaches the file with the next write(), which flushes.
    mStream << LogText::oneLine(text);
}

void MeasurementLogger::message(const QString& sourceLocation, const QString& text)
{
    error(sourceLocation, text);
}

void MeasurementLogger::error(const QString& sourceLocation, const QString& text)
{
    // The line reads "[time] text : location", with the text before the location.
    write(QStringLiteral("[") + QDateTime::currentDateTime().toString(Qt::TextDate) + QStringLiteral("] ") +
          QStringLiteral("%1 : %2").arg(text, sourceLocation));
}
