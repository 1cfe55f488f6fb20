/*
 * Declares the view of the page that turns ambient monitoring on or off. It is both a wizard
 * widget and the page's view interface, so its model can drive it with the device name, step text,
 * Previous/Next state and a monitoring mode to show. The form's check box and radio buttons and
 * the wizard's Next and Previous arrive through its slots. Private helpers set the page up, pass
 * the choices to the model and enable or disable the choices.
 */
#pragma once

#include "IDisplayEnableAmbientMonitoringPageView.h"
#include "WizardViewWidget.h"
#include "ui_DisplayEnableAmbientMonitoringPageView.h"

class BaseWizardPageModel;
class DisplayBranchData;
class DisplayEnableAmbientMonitoringPageModel;

// The ambient monitoring switch: on or off, how often, and correct or only notify. Every change of the
// check box or a choice, and every departure, writes the choices to the display's record.
class DisplayEnableAmbientMonitoringPageView : public WizardViewWidget,
                                               public IDisplayEnableAmbientMonitoringPageView
{
    Q_OBJECT

public:
    DisplayEnableAmbientMonitoringPageView(BaseWizardPageModel* baseModel,
                                           DisplayEnableAmbientMonitoringPageModel* pageModel,
                                           BaseWizardPageComponentAreas& areas,
                                           DisplayBranchData& branchData);

    void showPage(PageAction action) override;
    void setDeviceName(QString name) override;
    void setStepNumberText(QString text) override;
    void hidePage() override;
    void onSetWizardButtonState(bool isPreviousButtonEnabled, bool isNextButtonEnabled) override;
    void onSetAmbient(AmbientMonitoringMode mode) override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    // Gives read-only access to the generated form's widgets.
    const Ui_DisplayEnableAmbientMonitoringPage& form() const { return ui; }

public slots:
    void onSettingsChanged();
    void onNextPageClicked();
    void onPreviousPageClicked();
    void on_chkAmbientMonitoring_released();
    void on_rbAmbientAuto_released();
    void on_rbAmbientNotify_released();

private:
    void initPage();
    void commitToModel();
    void setChoicesEnabled(bool enabled);

    Ui_DisplayEnableAmbientMonitoringPage ui;
    // Held by reference, so the branch data must outlive the view.
    DisplayBranchData& mBranchData;
    // The model is used from the slots, so it must outlive the view.
    DisplayEnableAmbientMonitoringPageModel* mPageModel;
};
