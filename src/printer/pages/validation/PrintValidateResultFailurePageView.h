#pragma once

#include "IPrintValidateResultFailurePageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintValidateResultFailurePageView.h"

// The validation found a colour shift: with the box ticked Next goes on to update the calibration,
// unticked it finishes the branch.
class PrintValidateResultFailurePageView : public WizardViewWidget, public IPrintValidateResultFailurePageView
{
    Q_OBJECT

public:
    explicit PrintValidateResultFailurePageView(BaseWizardPageComponentAreas& areas);
    ~PrintValidateResultFailurePageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    const Ui_PrintValidateResultFailurePage& form() const { return ui; }

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgUpdateCalibrationToggle(bool enable);
    void sgFinishBranch();

private slots:
    void onNextPageClicked();
    void onUpdateCalibrationToggle(int state);

private:
    Ui_PrintValidateResultFailurePage ui;
};
