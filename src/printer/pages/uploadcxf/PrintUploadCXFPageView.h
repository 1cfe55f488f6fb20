#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_PrintUploadCXFPageView.h"

class BaseWizardPageModel;
class PrintUploadCXFPageModel;

// The CxF palette upload page: one button that imports the palette; Next once a palette was taken.
// The view calls the model directly; the page has no presenter.
class PrintUploadCXFPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    PrintUploadCXFPageView(BaseWizardPageModel* baseModel, PrintUploadCXFPageModel* model,
                           BaseWizardPageComponentAreas& areas);
    ~PrintUploadCXFPageView() override;

    void showPage(PageAction action) override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    const Ui_PrintUploadCXFPage& form() const { return ui; }

public slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onEnableNextButton(bool enable);
    void onUploadCXFClicked();

private:
    Ui_PrintUploadCXFPage ui;
    BaseWizardPageModel* mBaseModel;
    PrintUploadCXFPageModel* mModel;
};
