#pragma once

#include "IWizardPageModel.h"
#include "IWizardPagePresenter.h"
#include "IWizardPageView.h"

#include <QObject>

// Joins a page's common model part and its view: Next and Back reach the model, the model hides the
// view and hands it the device name and step text.
class BaseWizardPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    BaseWizardPagePresenter(IWizardPageModel* model, IWizardPageView* view);
    ~BaseWizardPagePresenter() override;

private slots:
    void onInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void onHidePage();
    void onPageShown(PageAction pageAction);
    void onPreviousPageClicked();
    void onNextPageClicked();

private:
    IWizardPageModel* mModel;
    IWizardPageView* mView;
};
