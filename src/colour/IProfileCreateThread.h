#pragma once

#include "PatchInfo.h"
#include "PrinterType.h"

#include <QList>
#include <QString>

class DisplayBranchData;
class PrinterBranchData;

// Builds a display profile, or a one-pass or two-pass printer profile, on a worker thread; each start
// runs one job that ends with exactly one sgProfileCreationComplete(bool).
class IProfileCreateThread
{
public:
    virtual ~IProfileCreateThread() = default;

    virtual void waitForThreadStop() = 0;
    virtual void startCreateProfileThread(PrinterType type, QList<PatchInfo> patches,
                                          QString const& path) = 0;
    // Copies the printer type, both charts and the profile path out of the branch data.
    virtual void startCreateOptimizedProfileThread(PrinterBranchData& data) = 0;
    // Takes the run's parameters, display-profile object and CxF document from the branch data now; the
    // branch data keeps them alive until the job has ended.
    virtual void startCreateDisplayProfileThread(DisplayBranchData& data) = 0;
};
