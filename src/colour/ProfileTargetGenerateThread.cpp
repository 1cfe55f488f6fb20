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
    start();
}

void ProfileTargetGenerateThread::run()
{
    QList<PatchInfo> patches;
    if (m_generation && m_printerType == PRINTER_RGB) {
        patches = m_generation->getOptimizedReferenceValues(m_firstChart, false);
    } else if (m_generation && m_printerType == PRINTER_CMYK) {
        patches = m_generation->getOptimizedReferenceValues(m_firstChart, true);
    }
    emit sgCreateOptimizePatchesComplete(patches);
}
