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
    mStream << LogText::oneLine(text) << '\n';
    mStream.flush();
}

void MeasurementLogger::writeWithNoLineEnding(const QString& text)
{
    QMutexLocker locker(&mMutex);
    if (mStream.device() == nullptr) {
        return;
    }
    mStream << LogText::oneLine(text);
}

void MeasurementLogger::message(const QString& sourceLocation, const QString& text)
{
    error(sourceLocation, text);
}

void MeasurementLogger::error(const QString& sourceLocation, const QString& text)
{
    write(QStringLiteral("[") + QDateTime::currentDateTime().toString(Qt::TextDate) + QStringLiteral("] ") +
          QStringLiteral("%1 : %2").arg(text, sourceLocation));
}
