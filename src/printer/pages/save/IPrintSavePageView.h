#pragma once

#include "IWizardPageView.h"

#include <QString>

// The printer save page's screen, as its presenter calls it.
class IPrintSavePageView : public IWizardPageView
{
public:
    ~IPrintSavePageView() override = default;

    virtual void onSetWizardButtonState(bool isPrevButtonEnabled, bool isNextButtonEnabled) = 0;
    virtual void onShowProfileCreationError(QString errorMsg) = 0;
    virtual void onInitialize(QString profileName, QString initString) = 0;
    virtual void onShowPostSaveOptions() = 0;
};
