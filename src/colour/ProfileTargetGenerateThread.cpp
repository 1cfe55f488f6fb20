/*
 * Runs second-pass chart generation on a worker thread. startCreateOptimizePatchesThread queues a
 * printer type and first-pass chart under m_queueMutex and starts the thread only when no run is
 * taking jobs. run drains the queue in order, asks the generation object for optimized reference
 * values, and emits sgCreateOptimizePatchesComplete once per job.
 */
#include "ProfileTargetGenerateThread.h"

#include "IProfileTargetGeneration.h"

ProfileTargetGenerateThread::ProfileTargetGenerateThread(IProfileTargetGeneration* generation,
                                                         QObject* parent)
    : QThread(parent), m_generation(generation)
{
    PatchInfo::registerMetaType();
}

ProfileTargetGenerateThread::~ProfileTargetGenerateThread()
{
    // Blocks until run returns, so the thread never outlives its object.
    wait();
}

void ProfileTargetGenerateThread::waitForThreadStop()
{
    if (isRunning()) {
        wait();
    }
}

void ProfileTargetGenerateThread::startCreateOptimizePatchesThread(PrinterType type,
                                                                   QList<PatchInfo> firstChart)
{
    m_printerType = type;
    m_firstChart = firstChart;
    QMutexLocker locker(&m_queueMutex);
    m_queue.enqueue({type, firstChart});
    if (m_active) {
        return;
    }
    m_active = true;
    // The previous run has let go of the queue and only has to return.
    wait();
    start(InheritPriority);
}

void ProfileTargetGenerateThread::run()
{
    while (true) {
        QPair<PrinterType, QList<PatchInfo>> job;
        {
            QMutexLocker locker(&m_queueMutex);
            if (m_queue.isEmpty()) {
                // Cleared under the mutex in the same step that finds the queue empty: a racing
                // start either sees true and its job gets dequeued, or sees false and starts a new
                // run.
                m_active = false;
                return;
            }
            job = m_queue.dequeue();
        }
        QList<PatchInfo> patches;
        // A null generation object or a type other than RGB or CMYK still emits, with an empty
        // list.
        if (m_generation && job.first == PRINTER_RGB) {
            patches = m_generation->getOptimizedReferenceValues(job.second, false);
        } else if (m_generation && job.first == PRINTER_CMYK) {
            patches = m_generation->getOptimizedReferenceValues(job.second, true);
        }
        emit sgCreateOptimizePatchesComplete(patches);
    }
}
