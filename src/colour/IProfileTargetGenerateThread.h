#pragma once

#include "PatchInfo.h"
#include "PrinterType.h"

#include <QList>

// Computes the second printer chart on a worker thread; each start ends with exactly one
// sgCreateOptimizePatchesComplete(QList<PatchInfo>), empty when no chart was made.
class IProfileTargetGenerateThread
{
public:
    virtual ~IProfileTargetGenerateThread() = default;

    virtual void waitForThreadStop() = 0;
    virtual void startCreateOptimizePatchesThread(PrinterType type, QList<PatchInfo> firstChart) = 0;
};
