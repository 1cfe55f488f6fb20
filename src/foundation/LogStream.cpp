/*
 * Passes log text and status codes out to attached observers, guarded by one mutex. Output goes to
 * the ILogMessageObserver list, unless the call runs on the attached ObserverThread itself; there
 * it is emitted as that thread's sgMessage signal instead. That thread's signals are connected
 * back to message(), displayMessage() and error(). error() and debug() prefix their text with
 * "ERROR" and the file part of the location.
 */
#include "LogStream.h"

#include "ILogMessageObserver.h"
#include "ObserverThread.h"

#include <QMutexLocker>
#include <QThread>

namespace {

QString thisLocation(int line)
{
    // __FILE__ gives this source's path; fileNamePart() later keeps only the part after the last
    // "/".
    return QStringLiteral(__FILE__ ":%1").arg(line);
}

QString fileNamePart(const QString& location)
{
    // Without a "/", lastIndexOf gives -1, so the whole text is kept.
    return location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

LogStream::LogStream(const QString& name) : mName(name) {}

bool LogStream::attach(ILogMessageObserver* observer)
{
    // Reported before the mutex is taken, because error() takes it itself.
    if (observer == nullptr) {
        error(thisLocation(__LINE__), QStringLiteral("Tried to attach NULL message observer."));
        return false;
    }
    QMutexLocker locker(&mMutex);
    // An observer attached twice gets every message twice; detach() removes all copies.
    mObservers.append(observer);
    return true;
}

bool LogStream::detach(ILogMessageObserver* observer)
{
    QMutexLocker locker(&mMutex);
    mObservers.removeAll(observer);
    return true;
}

bool LogStream::attach(ObserverThread* thread)
{
    // The three connections are made in order, and the first failure stops the rest; the thread is
    // then not recorded.
    const bool connected =
        connect(thread, qOverload<QString>(&ObserverThread::sgMessage), this, &LogStream::message) &&
        connect(thread, qOverload<int>(&ObserverThread::sgMessage), this, &LogStream::displayMessage) &&
        connect(thread, &ObserverThread::sgError, this, &LogStream::error);
    if (!connected) {
        error(thisLocation(__LINE__), QStringLiteral("Failed to attach observer thread."));
        return false;
    }
    QMutexLocker locker(&mMutex);
    mObserverThread = thread;
    return true;
}

bool LogStream::detach(ObserverThread* thread)
{
    const bool disconnected =
        disconnect(thread, qOverload<QString>(&ObserverThread::sgMessage), this, &LogStream::message) &&
        disconnect(thread, qOverload<int>(&ObserverThread::sgMessage), this, &LogStream::displayMessage) &&
        disconnect(thread, &ObserverThread::sgError, this, &LogStream::error);
    if (!disconnected) {
        error(thisLocation(__LINE__), QStringLiteral("Failed to detach observer thread."));
        return false;
    }
    QMutexLocker locker(&mMutex);
    mObserverThread = nullptr;
    return true;
}

void LogStream::error(QString location, QString msg)
{
    QMutexLocker locker(&mMutex);
    logOutput(QStringLiteral("ERROR %1").arg(QStringLiteral("%1 : %2").arg(fileNamePart(location), msg)));
}

void LogStream::debug(QString location, QString msg)
{
    // Debug text goes out exactly like an error, with the same "ERROR" prefix.
    error(location, msg);
}

void LogStream::message(QString msgStr)
{
    QMutexLocker locker(&mMutex);
    logOutput(msgStr);
}

void LogStream::displayMessage(int code)
{
    QMutexLocker locker(&mMutex);
    displayOutput(code);
}

void LogStream::logOutput(const QString& text)
{
    // Callers hold mMutex. On the observer thread itself, the text goes out as its signal rather
    // than to the observer list.
    if (mObserverThread != nullptr && QThread::currentThread() == mObserverThread) {
        emit mObserverThread->sgMessage(text);
        return;
    }
    for (ILogMessageObserver* observer : std::as_const(mObservers)) {
        // Each observer gets the text converted to Latin-1 bytes.
        observer->receiveMessage(text.toLatin1());
    }
}

void LogStream::displayOutput(int code)
{
    if (mObserverThread != nullptr && QThread::currentThread() == mObserverThread) {
        emit mObserverThread->sgMessage(code);
        return;
    }
    for (ILogMessageObserver* observer : std::as_const(mObservers)) {
        observer->receiveStatus(code);
    }
}

void LogStream::debugOutput(const QString& text)
{
    Q_UNUSED(text)
}
