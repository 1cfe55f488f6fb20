#pragma once

#include "BrondoDDCCalibratorThread.h"

#include <QPoint>

class IQuentarDDCWrapper;

// The DDC worker: checks, discovers and pre-calibrates the monitor through the library on its own
// thread, so that the library's callbacks run here while the GUI thread paints and measures.
class QuentarDDCCalibratorThread : public BrondoDDCCalibratorThread
{
    Q_OBJECT

public:
    QuentarDDCCalibratorThread(IBrondoMeasureThread* measureThread, IColorTransform* colorTransform,
                               DisplayBranchData& branchData);

    // Starts a run for the monitor at the screen index. The run's outcome starts unknown: the
    // branch's ddcCalibrated is cleared here and set again only by a successful run.
    virtual void startThread(IQuentarDDCWrapper* wrapper, int monitorIndex, double luminance, double x,
                             double y);
    // Gives the monitor at the screen index back the controls it had before the last run, for a run
    // cancelled after it had kept its adjustment; ends like a run that adjusted nothing.
    void startRestore(IQuentarDDCWrapper* wrapper, int monitorIndex);

protected:
    void run() override;

private:
    IQuentarDDCWrapper* mWrapper = nullptr;
    QPoint mPoint;
    int mMonitorIndex = -1;
    double mLuminance = -1.0;
    double mWhiteX = -1.0;
    double mWhiteY = -1.0;
    bool mRestoreOnly = false;
};
