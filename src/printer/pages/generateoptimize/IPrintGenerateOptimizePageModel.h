#pragma once

#include "IWizardPageModel.h"

// The model of the second-chart generation page, as its presenter calls it.
class IPrintGenerateOptimizePageModel : public IWizardPageModel
{
public:
    ~IPrintGenerateOptimizePageModel() override = default;

    virtual void onPageHiding() = 0;
};
