#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_PrintDTPPageView.h"

class BaseWizardPageModel;
class PrintDTPPageModel;

// The desktop-publishing page: one check box that makes the new profile the print profile of the
// applications. The view calls the model directly; the page has no presenter.
class PrintDTPPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    PrintDTPPageView(BaseWizardPageModel* baseModel, PrintDTPPageModel* model,
                     BaseWizardPageComponentAreas& areas);
    ~PrintDTPPageView() override;

    void showPage(PageAction action) override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}
    const Ui_PrintDTPPage& form() const { return ui; }

signals:
    void sgNextPageClicked();
    void sgPreviousPageClicked();

public slots:
    void on_chkDTPEnable_stateChanged(int state);
    void onNextPageClicked();
    void onPreviousPageClicked();
    void onShowCorelDialog(bool coreUpdated);
    void onShowWriteFailure(const QString& message);

private:
    void initPage();

    Ui_PrintDTPPage ui;
    [[maybe_unused]] BaseWizardPageModel* mBaseModel;
    PrintDTPPageModel* mModel;
};
