/*
 * Declares the advanced display settings page view, which implements the wizard's page view
 * interface on top of WizardViewWidget. The Qt Designer form holds the two check boxes and their
 * tutorial video widgets. The model drives the boxes through two slots, and the boxes report back
 * to the model through slots named after them.
 */
#pragma once

#include "IDisplayCalibrationAdvancedSettingsPageView.h"
#include "WizardViewWidget.h"
#include "ui_DisplayCalibrationAdvancedSettingsPageView.h"

class IDisplayCalibrationAdvancedSettingsPageModel;

// The advanced display settings page: two check boxes, the ambient-light optimisation and the flare
// correction of this run, each with its explanation and tutorial video.
class DisplayCalibrationAdvancedSettingsPageView : public WizardViewWidget,
                                                   public IDisplayCalibrationAdvancedSettingsPageView
{
    Q_OBJECT

public:
    // The caller must pass a valid page model: the page calls it without checking.
    DisplayCalibrationAdvancedSettingsPageView(IDisplayCalibrationAdvancedSettingsPageModel* pageModel,
                                               BaseWizardPageComponentAreas& areas);
    ~DisplayCalibrationAdvancedSettingsPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void setBranchName(const QString& name) override;
    void setDevicePixmap(const QString& name) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    // Gives read-only access to the generated form's widgets.
    const Ui_DisplayCalibrationAdvancedSettingsPage& form() const { return ui; }

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgCalibrationAdvancedSettingsData(bool isNoLuminance, bool flareOn);

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    // These names follow Qt's on_<object>_<signal> pattern, which setupUi uses to connect them.
    // Renaming a slot or a box in the form drops its connection without any warning.
    void on_cbAmbientLight_stateChanged(int state);
    void on_cbFlareCorrect_stateChanged(int state);
    void onSetPrintOptimization(bool usePrintOptimize);
    void onSetFlare(bool flareOn);

private:
    void setupForm();

    IDisplayCalibrationAdvancedSettingsPageModel* pageModel;
    Ui_DisplayCalibrationAdvancedSettingsPage ui;
};
