#pragma once

#include "IWizardPagePresenter.h"

#include <QObject>

class IDisplaySavePageModel;
class IDisplaySavePageView;

// Joins the display save page's model and view; each connection only forwards its arguments.
class DisplaySavePagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    DisplaySavePagePresenter(IDisplaySavePageModel* model, IDisplaySavePageView* view);
    ~DisplaySavePagePresenter() override;

private:
    IDisplaySavePageModel* model;
    IDisplaySavePageView* view;
};
