/*
 * Draws the display save page and turns the user's actions into signals for the model. Each
 * showPage resets the page to its name-entry state. Save checks and normalises the name, asks
 * before using a changed name or overwriting a file, locks the inputs, starts the progress display
 * and emits the full path. The model answers through the success, error or not-saved slots, which
 * switch the page to the check mark or to the error page. The edition comes from utilities and
 * decides wording, help page, Cancel and the Kelm2 automatic build. One repeating progress timer
 * is started and stopped by several of these slots.
 */
#include "DisplaySavePageView.h"

#include "ControlResourceHelper.h"
#include "DisplayBranchData.h"
#include "IUtilities.h"
#include "Kelm2CalibrationStatusMapper.h"
#include "ProfileFileUtility.h"
#include "SolutionEnum.h"
#include "WideWrapLabel.h"
#include "WrapCheckBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

const char* const DisplaySavePageView::APP_NAME = "TandrelScreen";

namespace {

// Period of the progress timer; each tick adds 2 to the bar's value in onProgressTick.
constexpr int PROGRESS_TICK_MS = 20;
// In Kelm2 edition onAutoCreateProfile runs this long after showPage; if the page is hidden by
// then, nothing is built.
constexpr int AUTO_CREATE_DELAY_MS = 1000;
// Delay before the forced repaint that follows a successful save.
constexpr int REPAINT_DELAY_MS = 500;

// Falls back to the build's own flavor when utilities is null, so every edition check still gets a
// value.
SolutionEnum editionOf(IUtilities* utilities)
{
    return utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
}

} // namespace

DisplaySavePageView::DisplaySavePageView(BaseWizardPageComponentAreas& areas, const DisplayBranchData& data)
    : WizardViewWidget(areas), progressTimer(new QTimer(this)), branchData(data)
{
    // Repeating; started by showPage (Kelm2), pageShowSetup and startBuildDisplay, stopped by
    // success, error and pageHideTeardown.
    progressTimer->setInterval(PROGRESS_TICK_MS);
    progressTimer->setSingleShot(false);
    connect(progressTimer, &QTimer::timeout, this, &DisplaySavePageView::onProgressTick);
    // setupUi inside initPage also connects the on_<widget>_<signal> slots by name, so the form's
    // slots are live from here on.
    initPage();
    // The base widget's wizard buttons are relayed as this page's own signals, which the presenter
    // routes to the model.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplaySavePageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &DisplaySavePageView::sgNextPageClicked);
    connect(this, &WizardViewWidget::sgBVCloseMainWindow, this, &DisplaySavePageView::sgAppExit);
    hide();
}

DisplaySavePageView::~DisplaySavePageView() = default;

void DisplaySavePageView::initPage()
{
    ui.setupUi(this);
    const SolutionEnum edition = editionOf(utilities);
    ui.saveProfileStackedWidget->setCurrentIndex(0);
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    ui.pbCalculatingProfile->setRange(0, 0);
    ui.cbReminder->setEnabled(true);
    // The checkbox's separate text label must mirror its text; the Kelm2 branch changes the text
    // and copies it again.
    ui.chkReminder->textLabel->setText(ui.chkReminder->text());
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui.lblProfileNameErrorMsg), static_cast<QWidget*>(ui.lblCheckBox),
          static_cast<QWidget*>(ui.lblProfileSuccessful), static_cast<QWidget*>(ui.line),
          static_cast<QWidget*>(ui.progressBarContainerWidget),
          static_cast<QWidget*>(ui.lblCalculatingProfileMessage), static_cast<QWidget*>(ui.btnCalibrate)})
        hidden->hide();
    // Cancel exists only in Pellan edition.
    ui.btnCancel->setVisible(edition == PellanEdition);
    ui.btnSave->setEnabled(true);
    ui.txtProfileName->setEnabled(true);
    ui.label_2->setBuddy(ui.txtProfileName);
    ui.txtProfileName->setAccessibleName(ui.label_2->text());
    ui.cbReminder->setAccessibleName(tr("Reminder period"));
    ui.pbCalculatingProfile->setAccessibleName(tr("Building the profile"));
    ui.lblCheckBox->setAccessibleDescription(tr("Profile complete"));
    if (edition == Kelm2Edition) {
        ui.lblProfileSuccessful->setText(tr("Calibration Successful!"));
        ui.lblDisplaySuccess->setText(
            tr("Your display has been successfully calibrated. Images and colors you view "
               "on screen will now be displayed color accurately."));
        ui.chkReminder->setText(tr("Remind me to re-calibrate this display every"));
        ui.chkReminder->textLabel->setText(ui.chkReminder->text());
        ui.lblPageTitle->setText(tr("Save Calibration"));
    }
    setPageTitleText(ui.lblPageTitle->text());
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    BaseViewWidget::setDevicePixmap(QStringLiteral("LCD_Monitor"));
}

// Every visit returns the page to the name-entry state, because an earlier visit may have left the
// success or error widgets showing; stack index 0 is the entry page and 1 the error page.
void DisplaySavePageView::showPage(PageAction action)
{
    const SolutionEnum edition = editionOf(utilities);
    if (edition == PellanEdition)
        QApplication::restoreOverrideCursor();
    ui.saveProfileStackedWidget->setCurrentIndex(0);
    ui.pbCalculatingProfile->show();
    ui.errorRetry->setEnabled(true);
    ui.btnCalibrate->hide();
    ui.progressBarContainerWidget->hide();
    ui.lblCheckBox->hide();
    ui.lblProfileSuccessful->hide();
    ui.line->hide();
    ui.btnSave->setEnabled(true);
    ui.txtProfileName->setEnabled(true);

    // A projector takes the projector help page whatever the edition; only then does the edition
    // choose.
    if (branchData.monitorType == MONITOR_TYPE_PROJECTOR)
        setHelpPageName(QStringLiteral("Projector_Save.htm"));
    else if (edition == PellanEdition)
        setHelpPageName(QStringLiteral("Save_Display_Profile_Pellan20.htm"));
    else if (edition == Pellmora)
        setHelpPageName(QStringLiteral("Save_Display_Profile_Pellmora.htm"));
    else
        setHelpPageName(QStringLiteral("Save_Profile.htm"));

    const QString appName = utilities ? utilities->getApplicationName() : QString();
    ui.lblInformationCollected->setText(
        QCoreApplication::translate("DisplaySavePage", "%1 is ready to build your new display profile. Click "
                                                       "\"Save\" to begin building your new profile.")
            .arg(appName));
    setVisible(true);
    setPageName(WizardViewWidget::CALIBRATION_RESULT_PAGE_NAME());
    setDefaultButton(ui.btnSave);

    // The name typed on an earlier visit is kept; only an empty name takes the branch's default
    // file name.
    if (profileName.isEmpty())
        profileName = branchData.profileFileName;
    ui.txtProfileName->setText(profileName);

    // Kelm2 has no name entry: the build starts by itself after AUTO_CREATE_DELAY_MS through the
    // Save path with the current name, and Next stays off until the model answers.
    if (edition == Kelm2Edition) {
        ui.saveProfileNameWidget->hide();
        progressTimer->start();
        ui.progressBarContainerWidget->show();
        ui.progressBarWidget->show();
        ui.displayText->hide();
        ui.projectorText->hide();
        setNextButtonEnabled(false);
        QTimer::singleShot(AUTO_CREATE_DELAY_MS, this, &DisplaySavePageView::onAutoCreateProfile);
    }
    // Emitted after the reset, so what the model sends back in reply lands on the fresh page and
    // is not undone by it.
    emit sgPageShown(action);
}

void DisplaySavePageView::pageShowSetup()
{
    progressTimer->start();
    // Kelm2 keeps Next off here because its build is still running.
    if (editionOf(utilities) != Kelm2Edition)
        setNextButtonEnabled(true);
}

void DisplaySavePageView::pageHideTeardown()
{
    progressTimer->stop();
}

void DisplaySavePageView::hideEvent(QHideEvent* event)
{
    // Fires on every hide, hidePage included, before the base class handles the event.
    emit sgPageHiding();
    WizardViewWidget::hideEvent(event);
}

void DisplaySavePageView::hidePage()
{
    hide();
}

void DisplaySavePageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void DisplaySavePageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void DisplaySavePageView::onProgressTick()
{
    ui.pbCalculatingProfile->setValue(ui.pbCalculatingProfile->value() + 2);
}

void DisplaySavePageView::on_txtProfileName_textChanged(const QString& text)
{
    // An empty name keeps the last non-empty profileName, but editingFinished copies the empty
    // text, and Save then does nothing.
    if (text.isEmpty()) {
        ui.lblProfileNameErrorMsg->show();
        ui.btnSave->setEnabled(false);
        return;
    }
    ui.lblProfileNameErrorMsg->hide();
    ui.btnSave->setEnabled(true);
    profileName = text;
}

void DisplaySavePageView::on_txtProfileName_editingFinished()
{
    profileName = ui.txtProfileName->text();
}

bool DisplaySavePageView::ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(APP_NAME), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("saveQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Example: "Office.ICM" has suffix "icm" after lowering, so no extension is added; if the cleaned
// name returns as "Office.icm", the case-insensitive compare matches and no question is asked.
void DisplaySavePageView::on_btnSave_clicked()
{
    if (profileName.isEmpty())
        return;
    QString proposed = profileName;
    const QString suffix = QFileInfo(proposed).suffix().toLower();
    if (suffix != QStringLiteral("icc") && suffix != QStringLiteral("icm"))
        proposed += ProfileFileUtility::getProfileFileExtension();
    const QString cleaned = ProfileFileUtility::removeInvalidCharactersAndChkExtension(profileName);
    // A name that cleans down to nothing is silently ignored.
    if (cleaned.isEmpty())
        return;
    if (proposed.compare(cleaned, Qt::CaseInsensitive) != 0) {
        if (!ask(tr("The filename chosen for the profile is not valid. Use %1 instead?").arg(cleaned)))
            return;
        // Setting the text fires on_txtProfileName_textChanged, which also stores the cleaned
        // name.
        ui.txtProfileName->setText(cleaned);
    }
    profileName = cleaned;
    const QString fullPath = ProfileFileUtility::getProfileBasePath() + cleaned;
    // A profile of the same name is never replaced without the user's word.
    if (QFile::exists(fullPath) && !ask(tr("<%1> already exists. Overwrite?").arg(cleaned)))
        return;
    // Inputs are locked before the request goes out, so a quick reply from the model finds Save
    // already disabled.
    startBuildDisplay();
    emit sgCreateProfile(fullPath);
}

void DisplaySavePageView::startBuildDisplay()
{
    ui.line->show();
    progressTimer->start();
    ui.progressBarContainerWidget->show();
    ui.progressBarWidget->show();
    ui.displayText->hide();
    ui.projectorText->hide();
    ui.btnSave->setEnabled(false);
    ui.txtProfileName->setEnabled(false);
    // Enter no longer presses Save while the build runs.
    setDefaultButton(nullptr);
    if (editionOf(utilities) == PellanEdition)
        ui.btnCancel->setEnabled(false);
}

void DisplaySavePageView::onAutoCreateProfile()
{
    // The page may have been left during the delay; then no build is started.
    if (!isVisible())
        return;
    on_btnSave_clicked();
}

// The container stays visible to hold the check mark and message while the moving bar inside it is
// hidden.
void DisplaySavePageView::onShowPostSaveOptions()
{
    ui.progressBarContainerWidget->show();
    progressTimer->stop();
    ui.progressBarWidget->hide();
    QPixmap check;
    ControlResourceHelper::loadImagePixmapFromFile(check, QStringLiteral("GreenCheckBlack"));
    ui.lblCheckBox->setPixmap(check);
    ui.lblCheckBox->show();
    ui.lblProfileSuccessful->setText(editionOf(utilities) == Kelm2Edition ? tr("Calibration Successful!")
                                                                          : tr("Profile Complete!"));
    ui.lblProfileSuccessful->show();
    // Pellan hides both result texts and removes Cancel; otherwise monitorType picks the projector
    // or display text.
    if (editionOf(utilities) == PellanEdition) {
        ui.displayText->hide();
        ui.projectorText->hide();
        ui.btnCancel->hide();
        ui.btnCancel->setEnabled(false);
    } else if (branchData.monitorType == MONITOR_TYPE_PROJECTOR) {
        ui.projectorText->show();
        ui.displayText->hide();
    } else {
        ui.displayText->show();
        ui.projectorText->hide();
    }
    // qOverload picks the argument-free repaint overload for the timer.
    QTimer::singleShot(REPAINT_DELAY_MS, this, qOverload<>(&QWidget::repaint));
}

// Stops the progress, sets the message, hides every hint and then shows the single one for the
// case, with Pellan checked before the projector flag; the stack then switches to the error page
// and Next is disabled.
void DisplaySavePageView::onShowProfileCreationError(QString message, bool isProjector)
{
    progressTimer->stop();
    ui.lblErrorMsg->setText(message);
    const SolutionEnum edition = editionOf(utilities);
    const QString appName = utilities ? utilities->getApplicationName() : QString();
    hideErrorInfo();
    // %1 takes the application name and %2 the instrument name chosen per edition below.
    const QString q9Text = QCoreApplication::translate(
        "DisplaySavePage",
        "%1 has encountered a measurement problem.  Please check to be sure that %2  is properly "
        "mounted on your display.  Click \"Try Again\" when you are ready to continue or \"Home\" "
        "to cancel.");
    if (edition == PellanEdition) {
        ui.lblPellanErrorInfo->show();
    } else if (isProjector) {
        ui.lblProjectorErrorInfo->show();
    } else if (edition == TandrelForge || edition == TandrelScreen) {
        ui.lblErrorInfo_Q9->setText(q9Text.arg(appName, QStringLiteral("Tandrel Calibrator")));
        ui.lblErrorInfo_Q9->show();
    } else if (edition == Pellmora) {
        ui.lblErrorInfo_Q9->setText(q9Text.arg(appName, QStringLiteral("q9 Pro")));
        ui.lblErrorInfo_Q9->show();
    } else if (edition == Kelm2Edition) {
        ui.lblKelm2ErrorInfo->setText(tr("%1 has encountered a measurement problem.  Please ensure the "
                                         "sensor is clear and laptop remains "
                                         "closed during calibration.  Click \"Try Again\" when you are ready "
                                         "to continue or \"Home\" to cancel.")
                                          .arg(appName));
        ui.lblKelm2ErrorInfo->show();
    } else {
        ui.lblErrorInfo->show();
    }
    ui.saveProfileStackedWidget->setCurrentIndex(1);
    setNextButtonEnabled(false);
}

void DisplaySavePageView::hideErrorInfo()
{
    for (QLabel* label : {ui.lblPellanErrorInfo, ui.lblProjectorErrorInfo, ui.lblErrorInfo_Q9,
                          ui.lblKelm2ErrorInfo, ui.lblErrorInfo})
        label->hide();
}

void DisplaySavePageView::onShowProfileNotSaved(QString message)
{
    // Nothing went wrong with the measurement: the instrument's hints stay away.
    onShowProfileCreationError(message, false);
    // Runs after the error path has shown its hint, leaving only the message.
    hideErrorInfo();
}

void DisplaySavePageView::on_errorRetry_clicked()
{
    // Disabled so a second click cannot go back twice; showPage enables it again.
    ui.errorRetry->setEnabled(false);
    ui.btnSave->setEnabled(true);
    ui.txtProfileName->setEnabled(true);
    if (editionOf(utilities) == PellanEdition)
        ui.btnCancel->setEnabled(true);
    emit sgPreviousPageClicked();
}

void DisplaySavePageView::on_btnCalibrate_clicked()
{
    ui.btnSave->setEnabled(true);
    if (editionOf(utilities) == PellanEdition)
        ui.btnCancel->setEnabled(true);
    ui.txtProfileName->setEnabled(true);
    emit sgCalibrateButtonClicked();
    // Calibrate is reported before going back, so the model handles it first.
    emit sgPreviousPageClicked();
}

void DisplaySavePageView::on_btnCancel_clicked()
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(tr("Warning"));
    box.setText(tr("Exit without saving or applying the new profile?"));
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    box.addButton(tr("No"), QMessageBox::NoRole);
    box.exec();
    // Yes quits the application directly, without sgAppExit reaching the model.
    if (box.clickedButton() == yes)
        QCoreApplication::quit();
}

// Days map to a combo index of days/7 - 1, clamped to the list: 14 gives 1, 30 gives 3, 3 gives -1
// and so 0. A count of zero or less unchecks the box and disables the list. These changes fire the
// widgets' own slots below, which send the resulting index back to the model.
void DisplaySavePageView::onSetReminder(int days)
{
    if (days <= 0) {
        ui.chkReminder->setChecked(false);
        ui.cbReminder->setEnabled(false);
        return;
    }
    ui.chkReminder->setChecked(true);
    ui.cbReminder->setEnabled(true);
    ui.cbReminder->setCurrentIndex(qBound(0, days / 7 - 1, ui.cbReminder->count() - 1));
}

void DisplaySavePageView::on_chkReminder_stateChanged(int state)
{
    if (state == Qt::Checked) {
        ui.cbReminder->setEnabled(true);
        // The model receives the list index, or -1 when the reminder is switched off.
        emit sgSetReminder(ui.cbReminder->currentIndex());
    } else {
        ui.cbReminder->setEnabled(false);
        emit sgSetReminder(-1);
    }
}

void DisplaySavePageView::on_cbReminder_currentIndexChanged(int index)
{
    // Changing the period while the reminder is off tells the model nothing.
    if (ui.chkReminder->isChecked())
        emit sgSetReminder(index);
}

void DisplaySavePageView::onVisualCheckStateChanged(int state)
{
    emit sgVisualCheckedClicked(state);
}

void DisplaySavePageView::onShowCalibrateButton(bool show)
{
    ui.btnCalibrate->setVisible(show);
}

void DisplaySavePageView::onSetWizardButtonState(bool previous, bool next)
{
    setNextButtonEnabled(next);
    setPrevButtonEnabled(previous);
}

void DisplaySavePageView::laptopOpenLidEvent(bool enable)
{
    setNextButtonEnabled(enable);
}

void DisplaySavePageView::lapTopError(Kelm2CalibrationStatus status)
{
    if (utilities)
        utilities->showMessageBox(tr("Error"), kelm2CalibrationStatusMessages.translated(status), false,
                                  this);
    // Next is re-enabled even when utilities is null and no message was shown.
    setNextButtonEnabled(true);
}
