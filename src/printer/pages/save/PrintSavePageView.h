#pragma once

#include "IPrintSavePageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintSavePageView.h"

class QTimer;

// The printer save page's screen: the profile name and Save, the busy bar while the profile is built,
// then "Profile Complete!" or the error line.
class PrintSavePageView : public WizardViewWidget, public IPrintSavePageView
{
    Q_OBJECT

public:
    explicit PrintSavePageView(BaseWizardPageComponentAreas& areas);
    ~PrintSavePageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    const Ui_PrintSavePage& form() const { return ui; }

public slots:
    void onSetWizardButtonState(bool isPrevButtonEnabled, bool isNextButtonEnabled) override;
    void onShowProfileCreationError(QString errorMsg) override;
    void onInitialize(QString profileName, QString initString) override;
    void onShowPostSaveOptions() override;

signals:
    void sgPageShown(PageAction action);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgCreateProfile();
    void sgSetProfileName(QString profileName, bool configureDTP);
    void sgConfigureDTP(bool configureDTP);

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void timerUpdate();
    void on_btnSave_clicked();
    void on_txtProfileName_editingFinished();
    void on_txtProfileName_textChanged(const QString& profileName);

private:
    // The form has no such check box; kept out of the automatic connections.
    void on_chkConfigureDTP_stateChanged(int state);
    void initPage();
    // A profile file of the name already exists: true only when the user agrees to replace it.
    bool confirmOverwrite(const QString& fileName);

    Ui_PrintSavePage ui;
    QTimer* animationTimer;
};
