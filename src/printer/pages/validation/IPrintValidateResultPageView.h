#pragma once

#include "IWizardPageView.h"

// The validation result page's screen, as its presenter calls it.
class IPrintValidateResultPageView : public IWizardPageView
{
public:
    ~IPrintValidateResultPageView() override = default;
};
