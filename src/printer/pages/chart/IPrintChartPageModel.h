#pragma once

#include "IWizardPageModel.h"

// The model of a test-chart page, as its presenter calls it.
class IPrintChartPageModel : public IWizardPageModel
{
public:
    ~IPrintChartPageModel() override = default;

    virtual void printChart() = 0;
    virtual void onPrintAvailable(bool printAvailable) = 0;
};
