/*
 * Runs one function on a thread of its own and deletes the thread object when it ends, counting
 * live workers in a process-wide atomic; the destructor waits, so the count falls only once the
 * thread has stopped.
 */
#include "ChartPrintWorker.h"

#include <atomic>

namespace {

std::atomic<int> liveWorkers{0};

} // namespace

ChartPrintWorker::ChartPrintWorker(std::function<void()> work) : mWork(std::move(work))
{
    ++liveWorkers;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

ChartPrintWorker::~ChartPrintWorker()
{
    wait();
    --liveWorkers;
}

int ChartPrintWorker::liveCount()
{
    return liveWorkers.load();
}

ChartPrintWorker* ChartPrintWorker::current()
{
    return qobject_cast<ChartPrintWorker*>(QThread::currentThread());
}

void ChartPrintWorker::run()
{
    if (mWork)
        mWork();
    emit sgDone();
}
