#pragma once

#include "IWizardPageView.h"

// The validation failure result page's screen, as its presenter calls it.
class IPrintValidateResultFailurePageView : public IWizardPageView
{
public:
    ~IPrintValidateResultFailurePageView() override = default;
};
