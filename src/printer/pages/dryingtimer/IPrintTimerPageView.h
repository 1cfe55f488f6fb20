#pragma once

#include "IWizardPageView.h"

// The screen of a drying timer page.
class IPrintTimerPageView : public IWizardPageView
{
public:
    ~IPrintTimerPageView() override = default;
};
