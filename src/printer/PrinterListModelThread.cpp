/*
 * Runs one printer enumeration per start on its own thread and keeps the result under a mutex
 * until takePrinterList swaps it out; a file-wide atomic counts workers not yet deleted.
 */
#include "PrinterListModelThread.h"

#include "PrinterListModel.h"

#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<int> liveWorkers{0};

} // namespace

PrinterListModelThread::PrinterListModelThread()
{
    ++liveWorkers;
}

PrinterListModelThread::~PrinterListModelThread()
{
    // Blocks until run() has returned, so the list is not freed while the thread may still store
    // into it.
    wait();
    qDeleteAll(mPrinterList);
    --liveWorkers;
}

int PrinterListModelThread::liveCount()
{
    return liveWorkers.load();
}

QList<PrinterInfo*> PrinterListModelThread::takePrinterList(bool* printSystemAnswered)
{
    QMutexLocker locker(&mMutex);
    if (printSystemAnswered)
        *printSystemAnswered = mPrintSystemAnswered;
    QList<PrinterInfo*> list;
    // Swapping leaves the worker's list empty, so its destructor frees only entries that no caller
    // took.
    list.swap(mPrinterList);
    return list;
}

void PrinterListModelThread::abandon()
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // The run may have ended before the connection was made.
    if (isFinished())
        deleteLater();
}

void PrinterListModelThread::run()
{
    bool answered = true;
    QList<PrinterInfo*> list = PrinterListModel::enumeratePrinters(&answered);
    {
        QMutexLocker locker(&mMutex);
        qDeleteAll(mPrinterList);
        mPrinterList = list;
        mPrintSystemAnswered = answered;
    }
    emit sgPrinterListReady();
}
