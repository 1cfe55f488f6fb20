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

void ChartPrintWorker::run()
{
    if (mWork)
        mWork();
    emit sgDone();
}
