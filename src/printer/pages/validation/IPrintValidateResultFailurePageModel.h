#pragma once

#include "IWizardPageModel.h"

// The model of the validation failure result page, as its presenter calls it.
class IPrintValidateResultFailurePageModel : public IWizardPageModel
{
public:
    ~IPrintValidateResultFailurePageModel() override = default;
    virtual void onUpdateCalibrationToggle(bool passed) = 0;
    virtual void onFinishBranch() = 0;
};
