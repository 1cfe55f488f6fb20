/*
 * Pure interface with a defaulted virtual destructor, through which the screen is told about Kelm2
 * calibration status errors and lid state, wizard button enablement, profile creation or save
 * failures, post-save options, a reminder interval in days and whether the calibrate button shows.
 */
#pragma once

#include "IWizardPageView.h"
#include "Kelm2CalibrationStatus.h"

#include <QString>

// The display save page's screen, as its presenter calls it.
class IDisplaySavePageView : public IWizardPageView
{
public:
    ~IDisplaySavePageView() override = default;

    virtual void lapTopError(Kelm2CalibrationStatus calibrationStatus) = 0;
    virtual void laptopOpenLidEvent(bool enable) = 0;
    virtual void onSetWizardButtonState(bool isPreviousButtonEnabled, bool isNextButtonEnabled) = 0;
    virtual void onShowProfileCreationError(QString errorMsg, bool isProjector) = 0;
    virtual void onShowProfileNotSaved(QString errorMsg) = 0;
    virtual void onShowPostSaveOptions() = 0;
    virtual void onSetReminder(int numberOfDays) = 0;
    virtual void onShowCalibrateButton(bool isPellan) = 0;
};
