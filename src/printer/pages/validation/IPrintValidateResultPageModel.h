#pragma once

#include "IWizardPageModel.h"

// The model of the validation result page, as its presenter calls it.
class IPrintValidateResultPageModel : public IWizardPageModel
{
public:
    ~IPrintValidateResultPageModel() override = default;
};
