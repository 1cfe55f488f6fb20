#pragma once

// A presenter only joins a model's and a view's signals to slots.
class IWizardPagePresenter
{
public:
    virtual ~IWizardPagePresenter() = default;
};
