#pragma once

#include "IProfileTargetGenerateThread.h"

#include <QMutex>
#include <QQueue>
#include <QThread>

class IProfileTargetGeneration;

// Starts made while a job runs are queued and run in order, each with its own chart, so every start
// ends with exactly one sgCreateOptimizePatchesComplete.
class ProfileTargetGenerateThread : public QThread, public IProfileTargetGenerateThread
{
    Q_OBJECT

public:
    ProfileTargetGenerateThread(IProfileTargetGeneration* generation, QObject* parent);
    ~ProfileTargetGenerateThread() override;

    void waitForThreadStop() override;
    void startCreateOptimizePatchesThread(PrinterType type, QList<PatchInfo> firstChart) override;

signals:
    void sgCreateOptimizePatchesComplete(QList<PatchInfo> patches);

protected:
    void run() override;

private:
    IProfileTargetGeneration* m_generation;
    PrinterType m_printerType = PRINTER_NONE;
    QList<PatchInfo> m_firstChart;

    QMutex m_queueMutex;
    QQueue<QPair<PrinterType, QList<PatchInfo>>> m_queue;
    bool m_active = false; // the thread takes jobs until it finds the queue empty
};
