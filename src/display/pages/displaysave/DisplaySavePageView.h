#pragma once

#include "IDisplaySavePageView.h"
#include "WizardViewWidget.h"
#include "ui_DisplaySavePageView.h"

class DisplayBranchData;
class QTimer;

// The save page's screen: the profile name and Save, the busy indicator while the profile is built,
// "Profile Complete!" with the re-profiling reminder, and the error page with Try Again.
class DisplaySavePageView : public WizardViewWidget, public IDisplaySavePageView
{
    Q_OBJECT

public:
    // Fixed title of the page's questions.
    static const char* const APP_NAME;

    DisplaySavePageView(BaseWizardPageComponentAreas& areas, const DisplayBranchData& branchData);
    ~DisplaySavePageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    const Ui_DisplaySavePage& form() const { return ui; }
    QString currentProfileName() const { return profileName; }

public slots:
    void lapTopError(Kelm2CalibrationStatus calibrationStatus) override;
    void laptopOpenLidEvent(bool enable) override;
    void onSetWizardButtonState(bool isPreviousButtonEnabled, bool isNextButtonEnabled) override;
    void onShowProfileCreationError(QString errorMsg, bool isProjector) override;
    void onShowProfileNotSaved(QString errorMsg) override;
    void onShowPostSaveOptions() override;
    void onSetReminder(int numberOfDays) override;
    void onShowCalibrateButton(bool isPellan) override;

signals:
    void sgPageShown(PageAction action);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgVisualCheckedClicked(int state);
    void sgSetReminder(int index);
    void sgCreateProfile(QString profileName);
    void sgCalibrateButtonClicked();
    void sgAppExit();

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_txtProfileName_textChanged(const QString& text);
    void on_txtProfileName_editingFinished();
    void on_btnSave_clicked();
    void on_errorRetry_clicked();
    void on_btnCalibrate_clicked();
    void on_btnCancel_clicked();
    void on_chkReminder_stateChanged(int state);
    void on_cbReminder_currentIndexChanged(int index);
    void onVisualCheckStateChanged(int state);
    void onProgressTick();
    void onAutoCreateProfile();

private:
    // The edition's hints after an error, all hidden.
    void hideErrorInfo();
    void initPage();
    // Asks a Yes/No question titled APP_NAME; true for Yes.
    bool ask(const QString& text);
    void startBuildDisplay();

    Ui_DisplaySavePage ui;
    QTimer* progressTimer;
    const DisplayBranchData& branchData;
    QString profileName;
};
