/*
 * Keeps one diagnostic log object per file name, created on first request under the map lock. The
 * constructor makes the log folder and truncates the file. If either step fails, the stream stays
 * without a device and writeLine drops every later line. A folder failure is remembered and
 * reported by the call that created the object. Each line gets an optional timestamp and is
 * escaped to a single line.
 */
#include "Logger.h"

#include "LogText.h"

#include "Customization.h"
#include "FileUtility.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QMutexLocker>
#include <QThread>

QMap<QString, Logger*> Logger::_loggerMap;
QMutex Logger::_loggerMapMutex;
const QString Logger::LOGGING_FORMAT_STRING = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
bool Logger::_enableTimeStamp = true;

Logger* Logger::getInstance(const QString& fileName)
{
    Logger* logger = nullptr;
    bool created = false;
    {
        QMutexLocker locker(&_loggerMapMutex);
        logger = _loggerMap.value(fileName, nullptr);
        if (logger == nullptr) {
            logger = new Logger(fileName);
            _loggerMap.insert(fileName, logger);
            created = true;
        }
    }
    // Reported outside the lock: the warning box runs an event loop.
    if (created && !logger->mFailedFolder.isEmpty()) {
        logger->reportFolderFailure();
    }
    return logger;
}

Logger::Logger(const QString& fileName)
{
    mStream.setEncoding(QStringConverter::Utf8);
    FileUtility* const utility = FileUtility::getInstance();
    const QString folder = utility->getLoggerPath();
    if (!utility->createDirIfDoesNotExist(folder)) {
        mFailedFolder = folder;
        // No file is made, so mStream keeps no device and writeLine drops every line.
        return;
    }
    mFile = new QFile(folder + QDir::separator() + fileName);
    if (mFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mStream.setDevice(mFile);
    }
}

Logger::~Logger()
{
    // The stream lets go of the file before the file is deleted.
    mStream.setDevice(nullptr);
    delete mFile;
}

void Logger::reportFolderFailure() const
{
    Customization* const names = Customization::instance();
    const QString text = tr("%1 Failed to create logger at %2").arg(names->applicationName, mFailedFolder);
    // A widget may only be made on the GUI thread of a widget application.
    const bool guiThread = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
                           QThread::currentThread() == QCoreApplication::instance()->thread();
    // Said on standard error in any case: without a log, that is where it can be read later.
    qWarning("%s", qUtf8Printable(text));
    if (guiThread) {
        QMessageBox::warning(nullptr, names->companyName, text, QMessageBox::Ok);
    }
}

void Logger::message(const QString& text)
{
    writeLine(QStringLiteral("INFO  ") + text);
}

void Logger::error(const QString& sourceLocation, const QString& text)
{
    // lastIndexOf gives -1 when there is no slash, so the whole text is kept; "src/ui/View.cpp:42"
    // becomes "View.cpp:42".
    const QString fileName = sourceLocation.mid(sourceLocation.lastIndexOf(QLatin1Char('/')) + 1);
    writeLine(QStringLiteral("ERROR  ") + QStringLiteral("%1 : %2").arg(fileName, text));
}

void Logger::debug(const QString& sourceLocation, const QString& text)
{
    Q_UNUSED(sourceLocation)
    Q_UNUSED(text)
}

void Logger::writeLine(const QString& body)
{
    QMutexLocker locker(&mMutex);
    if (mStream.device() == nullptr) {
        return;
    }
    if (_enableTimeStamp) {
        mStream << QStringLiteral("[%1]  ").arg(QDateTime::currentDateTime().toString(LOGGING_FORMAT_STRING));
    }
    // The flush after each line puts the text in the file before the lock is released, so the file
    // is current when the call returns.
    mStream << LogText::oneLine(body) << '\n';
    mStream.flush();
}
