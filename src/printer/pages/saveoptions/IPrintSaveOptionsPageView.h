#pragma once

#include "IWizardPageView.h"

#include <QString>

// The save-options page's screen, as its presenter calls it.
class IPrintSaveOptionsPageView : public IWizardPageView
{
public:
    ~IPrintSaveOptionsPageView() override = default;

    virtual void onSetProfileFilename(QString fileName) = 0;
    virtual void onSetPaperType(QString paperType) = 0;
    virtual void onPaperProfiledBeforeError(bool show) = 0;
};
