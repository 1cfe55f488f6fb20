#pragma once

#include "IWizardPageModel.h"

// The model of the instrument-calibration page. Implementations are QObjects that also emit the page's
// status signals (see DeviceCalibrationPageModel).
class IDeviceCalibrationPageModel : public IWizardPageModel
{
public:
    ~IDeviceCalibrationPageModel() override = default;

    bool shouldShowPage(PageAction pageAction) override = 0;
    void onPageShown(PageAction pageAction) override = 0;
    void onPreviousPageClicked() override = 0;
    void onNextPageClicked() override = 0;
    virtual void onPageHiding() = 0;
    virtual void onCalibrateButtonClicked() = 0;
    virtual void onEnableDevice(bool enable) = 0;
};
