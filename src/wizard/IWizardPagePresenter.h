#pragma once

#include <QObject>

// A presenter only joins a model's and a view's signals to slots.
class IWizardPagePresenter
{
public:
    virtual ~IWizardPagePresenter() = default;
};

Q_DECLARE_INTERFACE(IWizardPagePresenter, "IWizardPagePresenter")
