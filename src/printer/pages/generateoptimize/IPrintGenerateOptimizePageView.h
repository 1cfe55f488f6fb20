#pragma once

#include "IWizardPageView.h"

#include <QString>

// The screen of the second-chart generation page.
class IPrintGenerateOptimizePageView : public IWizardPageView
{
public:
    ~IPrintGenerateOptimizePageView() override = default;

    virtual void errorCreatingOptimizePatches(const QString& text) = 0;
};
