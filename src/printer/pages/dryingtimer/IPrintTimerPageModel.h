#pragma once

#include "IWizardPageModel.h"

// The model of a drying timer page, as its presenter calls it.
class IPrintTimerPageModel : public IWizardPageModel
{
public:
    ~IPrintTimerPageModel() override = default;

    virtual void onSkipButtonClicked() = 0;
};
