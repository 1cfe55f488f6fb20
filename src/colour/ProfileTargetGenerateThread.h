#pragma once

#include "IProfileTargetGenerateThread.h"

#include <QThread>

class IProfileTargetGeneration;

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
};
