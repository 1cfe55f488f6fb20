#pragma once

#include "IWizardPageModel.h"

// The model of the optimisation question page, as its presenter calls it.
class IPrintOptimizePageModel : public IWizardPageModel
{
public:
    ~IPrintOptimizePageModel() override = default;

    virtual void onPerformOptimizationChanged(bool perform) = 0;
};
