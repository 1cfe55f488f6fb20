#pragma once

#include "IWizardPagePresenter.h"

#include <QObject>

class IPrintSavePageModel;
class IPrintSavePageView;

// Joins the printer save page's model and view; each connection only forwards its arguments.
class PrintSavePagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintSavePagePresenter(IPrintSavePageModel* model, IPrintSavePageView* view);
    ~PrintSavePagePresenter() override;

private:
    IPrintSavePageModel* model;
    IPrintSavePageView* view;
};
