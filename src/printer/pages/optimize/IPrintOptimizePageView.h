#pragma once

#include "IWizardPageView.h"

// The optimisation question page's screen, as its presenter calls it.
class IPrintOptimizePageView : public IWizardPageView
{
public:
    ~IPrintOptimizePageView() override = default;

    virtual void onSetPerformOptimization(bool perform) = 0;
};
