/*
 * Runs profile builds on one QThread that drains a queue of jobs, so starts made while a build is
 * running wait their turn. Each start method sets the member fields for its kind of job, and
 * enqueueCurrentJob copies them into a Job under the queue mutex. The thread is started only when
 * no run is active. run dequeues until the queue is empty, clears m_active under the same lock and
 * returns, emitting one result per job.
 */
#include "ProfileCreateThread.h"

#include "DisplayBranchData.h"
#include "DisplayProfileWrapper.h"
#include "IProfileCreation.h"
#include "PrinterBranchData.h"

ProfileCreateThread::ProfileCreateThread(IProfileCreation* creation, QObject* parent)
    : QThread(parent), m_creation(creation)
{
}

ProfileCreateThread::~ProfileCreateThread()
{
    // Blocks until the queue has drained, since run only returns once it is empty.
    wait();
}

void ProfileCreateThread::waitForThreadStop()
{
    // Queued jobs run in the same thread, so the wait covers them too.
    if (isRunning()) {
        wait();
    }
}

void ProfileCreateThread::enqueueCurrentJob()
{
    // The job keeps its own values, so a later start can overwrite the members without changing a
    // queued job.
    Job job;
    job.twoPass = m_twoPass;
    job.printerType = m_printerType;
    job.patches = m_patches;
    job.secondPatches = m_secondPatches;
    job.profilePath = m_profilePath;
    job.displayMode = m_displayMode;
    job.displayProfileObject = m_displayProfileObject;
    job.cxfDocument = m_cxfDocument;
    job.profileParams = m_profileParams;
    QMutexLocker locker(&m_queueMutex);
    m_queue.enqueue(job);
    // A running worker picks this job up before it can clear m_active, because both steps happen
    // under this mutex.
    if (m_active) {
        return;
    }
    m_active = true;
    // The previous run has let go of the queue and only has to return.
    wait();
    start(InheritPriority);
}

// A printer start serves printer work: the worker is shared with display work only across jobs, and a
// printer job must never build the display profile of an earlier display start.
void ProfileCreateThread::startCreateProfileThread(PrinterType type, QList<PatchInfo> patches,
                                                   QString const& path)
{
    m_twoPass = false;
    m_displayMode = false;
    m_printerType = type;
    m_patches = patches;
    m_secondPatches.clear();
    m_profilePath = path;
    enqueueCurrentJob();
}

void ProfileCreateThread::startCreateOptimizedProfileThread(PrinterBranchData& data)
{
    m_twoPass = true;
    m_displayMode = false;
    m_printerType = data.printerType;
    m_patches = data.firstChartPatches;
    m_secondPatches = data.secondChartPatches;
    m_profilePath = data.profilePath;
    enqueueCurrentJob();
}

void ProfileCreateThread::startCreateDisplayProfileThread(DisplayBranchData& data)
{
    // Only the display fields and the mode are set; printer fields left by earlier starts remain
    // but are not read in display mode.
    m_profileParams = data.getProfileParamsRef();
    m_displayProfileObject = data.getDisplayProfileObject();
    m_cxfDocument = data.getCxfIORef();
    m_profilePath = data.profilePath;
    m_displayMode = true;
    enqueueCurrentJob();
}

bool ProfileCreateThread::createPrinterProfile(Job const& job)
{
    if (!m_creation) {
        return false;
    }
    // Any type other than PRINTER_CMYK or PRINTER_RGB yields false, as does a missing creation
    // object.
    if (job.printerType == PRINTER_CMYK) {
        return job.twoPass
                   ? m_creation->createOptimizedCMYKProfile(job.patches, job.secondPatches, job.profilePath)
                   : m_creation->createCMYKProfile(job.patches, job.profilePath);
    }
    if (job.printerType == PRINTER_RGB) {
        return job.twoPass
                   ? m_creation->createOptimizedRGBProfile(job.patches, job.secondPatches, job.profilePath)
                   : m_creation->createRGBProfile(job.patches, job.profilePath);
    }
    return false;
}

bool ProfileCreateThread::runJob(Job const& job)
{
    try {
        if (job.displayMode) {
            bool result = DisplayProfileWrapper::buildDisplayProfile(job.displayProfileObject);
            // A failed build skips the save and reports false.
            if (result) {
                result = DisplayProfileWrapper::saveDisplayProfile(job.displayProfileObject, job.cxfDocument,
                                                                   job.profileParams, job.profilePath);
            }
            return result;
        }
        return createPrinterProfile(job);
    } catch (...) {
        // Reported through the signal: nothing on this thread may open a window.
        return false;
    }
}

void ProfileCreateThread::run()
{
    while (true) {
        Job job;
        {
            QMutexLocker locker(&m_queueMutex);
            if (m_queue.isEmpty()) {
                m_active = false;
                return;
            }
            job = m_queue.dequeue();
        }
        // Emitted from the worker thread once per dequeued job, outside the lock.
        emit sgProfileCreationComplete(runJob(job));
    }
}
