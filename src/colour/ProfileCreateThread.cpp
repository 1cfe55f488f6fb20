#include "ProfileCreateThread.h"

#include "DisplayBranchData.h"
#include "DisplayProfileWrapper.h"
#include "IProfileCreation.h"

ProfileCreateThread::ProfileCreateThread(IProfileCreation* creation, QObject* parent)
    : QThread(parent), m_creation(creation)
{
}

ProfileCreateThread::~ProfileCreateThread()
{
    wait();
}

void ProfileCreateThread::waitForThreadStop()
{
    if (isRunning()) {
        wait();
    }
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
    start();
}

void ProfileCreateThread::startCreateOptimizedProfileThread(PrinterProfileJob const& job)
{
    m_twoPass = true;
    m_displayMode = false;
    m_printerType = job.printerType;
    m_patches = job.firstChart;
    m_secondPatches = job.secondChart;
    m_profilePath = job.profilePath;
    start();
}

void ProfileCreateThread::startCreateDisplayProfileThread(DisplayBranchData& data)
{
    m_profileParams = data.getProfileParamsRef();
    m_displayProfileObject = data.getDisplayProfileObject();
    m_cxfDocument = data.getCxfIORef();
    m_profilePath = data.profilePath;
    m_displayMode = true;
    start();
}

bool ProfileCreateThread::createPrinterProfile()
{
    if (!m_creation) {
        return false;
    }
    if (m_printerType == PRINTER_CMYK) {
        return m_twoPass ? m_creation->createOptimizedCMYKProfile(m_patches, m_secondPatches, m_profilePath)
                         : m_creation->createCMYKProfile(m_patches, m_profilePath);
    }
    if (m_printerType == PRINTER_RGB) {
        return m_twoPass ? m_creation->createOptimizedRGBProfile(m_patches, m_secondPatches, m_profilePath)
                         : m_creation->createRGBProfile(m_patches, m_profilePath);
    }
    return false;
}

void ProfileCreateThread::run()
{
    bool result = false;
    try {
        if (m_displayMode) {
            result = DisplayProfileWrapper::buildDisplayProfile(m_displayProfileObject);
            if (result) {
                result = DisplayProfileWrapper::saveDisplayProfile(m_displayProfileObject, m_cxfDocument,
                                                                   m_profileParams, m_profilePath);
            }
        } else {
            result = createPrinterProfile();
        }
    } catch (...) {
        // Reported through the signal: nothing on this thread may open a window.
        result = false;
    }
    emit sgProfileCreationComplete(result);
}
