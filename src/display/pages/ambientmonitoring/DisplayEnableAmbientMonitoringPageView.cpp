/*
 * Shows the ambient monitoring choices: a monitoring check box, correct and notify radio buttons,
 * and a check-period combo box. onSettingsChanged runs through the model each time the page is
 * shown and loads the widgets from the record. commitToModel writes them back after every release
 * of a box or button, and again on leaving the page.
 */
#include "DisplayEnableAmbientMonitoringPageView.h"

#include "AmbientLightReminderPeriodState.h"
#include "DisplayBranchData.h"
#include "DisplayEnableAmbientMonitoringPageModel.h"
#include "Utilities.h"
#include "WideWrapLabel.h"

#include <QApplication>

DisplayEnableAmbientMonitoringPageView::DisplayEnableAmbientMonitoringPageView(
    BaseWizardPageModel*, DisplayEnableAmbientMonitoringPageModel* pageModel,
    BaseWizardPageComponentAreas& areas, DisplayBranchData& branchData)
    : WizardViewWidget(areas), mBranchData(branchData), mPageModel(pageModel)
{
    hide();
    initPage();
    connect(mPageModel, &DisplayEnableAmbientMonitoringPageModel::sgSettingsChanged, this,
            &DisplayEnableAmbientMonitoringPageView::onSettingsChanged);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayEnableAmbientMonitoringPageView::onNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayEnableAmbientMonitoringPageView::onPreviousPageClicked);
}

void DisplayEnableAmbientMonitoringPageView::initPage()
{
    ui.setupUi(this);
    ui.videoLink->videoName = QStringLiteral("1C");
    const SolutionEnum edition = Utilities::getInstance()->getAppFlavor();
    // Edition 8 on a non-projector starts with monitoring checked and automatic correction, though
    // onSettingsChanged replaces this from the record when the page is shown.
    if (int(edition) == 8 && mBranchData.monitorType != MONITOR_TYPE_PROJECTOR) {
        ui.chkAmbientMonitoring->setChecked(true);
        ui.rbAmbientAuto->setChecked(true);
    }
    setPageTitleText(ui.lblPageTitle->text());
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    ui.cboTargetDisplay_2->clear();
    const auto periods = AmbientLightReminderPeriodState::getAmbientLightPeriod();
    // Items follow the map's key order, each carrying its period as an int so commitToModel can
    // read it back.
    for (auto it = periods.cbegin(); it != periods.cend(); ++it)
        ui.cboTargetDisplay_2->addItem(it.value(), int(it.key()));
    ui.cboTargetDisplay_2->setAccessibleName(tr("Ambient light check period"));
    // The wrapping boxes show their text in a label of their own.
    ui.chkAmbientMonitoring->textLabel->setText(ui.chkAmbientMonitoring->text());
    ui.rbAmbientAuto->textLabel->setText(ui.rbAmbientAuto->text());
    ui.rbAmbientNotify->textLabel->setText(ui.rbAmbientNotify->text());
    ui.chkAmbientMonitoring->setAccessibleName(ui.chkAmbientMonitoring->text());
    ui.rbAmbientAuto->setAccessibleName(ui.rbAmbientAuto->text());
    ui.rbAmbientNotify->setAccessibleName(ui.rbAmbientNotify->text());
    ui.lblAmbientMonitoringText->setAccessibleName(ui.lblAmbientMonitoringText->text());
}

void DisplayEnableAmbientMonitoringPageView::showPage(PageAction action)
{
    // Edition 4 restores one override cursor before showing.
    if (int(Utilities::getInstance()->getAppFlavor()) == 4)
        QApplication::restoreOverrideCursor();
    setHelpPageName(QStringLiteral("Ambient_Monitoring.htm"));
    show();
    setPageName(CALIBRATION_RESULT_PAGE_NAME());
    // Triggers sgSettingsChanged, so the widgets reflect the record before Next is set.
    mPageModel->onPageShown(action);
    setNextButtonEnabled(int(Utilities::getInstance()->getAppFlavor()) != 6);
}

void DisplayEnableAmbientMonitoringPageView::setDeviceName(QString name)
{
    setBranchDeviceName(name);
}

void DisplayEnableAmbientMonitoringPageView::setStepNumberText(QString text)
{
    setPageStepNumberText(text);
}

void DisplayEnableAmbientMonitoringPageView::hidePage()
{
    hide();
}

void DisplayEnableAmbientMonitoringPageView::onSetWizardButtonState(bool isPreviousButtonEnabled,
                                                                    bool isNextButtonEnabled)
{
    setPrevButtonEnabled(isPreviousButtonEnabled);
    setNextButtonEnabled(isNextButtonEnabled);
}

void DisplayEnableAmbientMonitoringPageView::onSetAmbient(AmbientMonitoringMode mode)
{
    // Either active mode checks the box; auto is checked only for CORRECT, and the notify button
    // is left as it was.
    ui.chkAmbientMonitoring->setChecked(mode == AMBIENT_MONITORING_CORRECT ||
                                        mode == AMBIENT_MONITORING_NOTIFY);
    ui.rbAmbientAuto->setChecked(mode == AMBIENT_MONITORING_CORRECT);
}

void DisplayEnableAmbientMonitoringPageView::setChoicesEnabled(bool enabled)
{
    // The check box itself stays enabled so monitoring can be switched back on.
    ui.cboTargetDisplay_2->setEnabled(enabled);
    ui.rbAmbientAuto->setEnabled(enabled);
    ui.rbAmbientNotify->setEnabled(enabled);
}

void DisplayEnableAmbientMonitoringPageView::onSettingsChanged()
{
    const QString label =
        AmbientLightReminderPeriodState::getAmbientLightPeriod().value(mPageModel->reminder());
    // A period the map lacks gives an empty label and no selection (index -1).
    ui.cboTargetDisplay_2->setCurrentIndex(label.isEmpty() ? -1 : ui.cboTargetDisplay_2->findText(label));
    const AmbientMonitoringMode mode = mPageModel->ambientMonitoringMode();
    const bool on = mode == AMBIENT_MONITORING_CORRECT || mode == AMBIENT_MONITORING_NOTIFY;
    setChoicesEnabled(on);
    ui.chkAmbientMonitoring->setChecked(on);
    // With monitoring off, auto is still checked, so switching monitoring on starts from CORRECT.
    ui.rbAmbientAuto->setChecked(mode != AMBIENT_MONITORING_NOTIFY);
    ui.rbAmbientNotify->setChecked(mode == AMBIENT_MONITORING_NOTIFY);
}

void DisplayEnableAmbientMonitoringPageView::commitToModel()
{
    // With no selection, currentData() is an invalid QVariant and toInt() gives 0, which is then
    // stored.
    mPageModel->onSetReminder(AmbientLightReminderPeriod(ui.cboTargetDisplay_2->currentData().toInt()));
    AmbientMonitoringMode mode = AMBIENT_MONITORING_OFF;
    // Unchecked means OFF whatever the radios show; checked gives CORRECT with auto, and NOTIFY
    // otherwise.
    if (ui.chkAmbientMonitoring->isChecked())
        mode = ui.rbAmbientAuto->isChecked() ? AMBIENT_MONITORING_CORRECT : AMBIENT_MONITORING_NOTIFY;
    mPageModel->onSetAmbientMonitoringMode(mode);
}

void DisplayEnableAmbientMonitoringPageView::on_chkAmbientMonitoring_released()
{
    // The choices follow the box before the new state is written.
    setChoicesEnabled(ui.chkAmbientMonitoring->isChecked());
    commitToModel();
}

void DisplayEnableAmbientMonitoringPageView::on_rbAmbientAuto_released()
{
    commitToModel();
}

void DisplayEnableAmbientMonitoringPageView::on_rbAmbientNotify_released()
{
    commitToModel();
}

void DisplayEnableAmbientMonitoringPageView::onNextPageClicked()
{
    hide();
    // The choices are written before the model completes the page, so the record holds the final
    // choice when the wizard moves on.
    commitToModel();
    mPageModel->onNextPageClicked();
}

void DisplayEnableAmbientMonitoringPageView::onPreviousPageClicked()
{
    hide();
    commitToModel();
    mPageModel->onPreviousPageClicked();
}
