/*
 * Blocks until a worker thread has ended. When the caller is the application's main thread, a
 * local event loop runs meanwhile and is quit through a queued connection from the thread's
 * finished signal.
 */
#include "WorkerThreadWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void waitForWorkerThread(QThread& thread)
{
    // A thread waiting for itself would never return.
    if (QThread::currentThread() == &thread) {
        return;
    }
    const bool ownsEventLoop = QCoreApplication::instance() != nullptr &&
                               QThread::currentThread() == QCoreApplication::instance()->thread();
    if (ownsEventLoop && thread.isRunning()) {
        QEventLoop loop;
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Connected before the test, so a finish in between still ends the loop.
        if (thread.isRunning()) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    thread.wait();
}
