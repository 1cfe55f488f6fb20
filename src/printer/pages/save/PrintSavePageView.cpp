/*
 * Runs the save page's widgets: the name field and Save button, the busy bar shown while the
 * profile is built, and the success or error area that replaces it. User actions leave as signals
 * (sgCreateProfile, sgSetProfileName, sgPageShown, sgPageHiding), and the model's answers come
 * back through the on... slots. Save checks for an existing file of the cleaned name before it
 * requests anything.
 */
#include "PrintSavePageView.h"

#include "ControlResourceHelper.h"
#include "ProfileFileUtility.h"

#include <QFile>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int ANIMATION_TICK_MS = 20;

} // namespace

// The timer is created and wired before initPage. The base widget's previous and next clicks are
// re-emitted as this view's own signals, so outside code sees them under the page interface's
// names.
PrintSavePageView::PrintSavePageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), animationTimer(new QTimer(this))
{
    animationTimer->setInterval(ANIMATION_TICK_MS);
    animationTimer->setSingleShot(false);
    connect(animationTimer, &QTimer::timeout, this, &PrintSavePageView::timerUpdate);
    hide();
    initPage();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintSavePageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintSavePageView::sgNextPageClicked);
}

PrintSavePageView::~PrintSavePageView() = default;

void PrintSavePageView::initPage()
{
    ui.setupUi(this);
    setPageTitleText(ui.lblPageTitle->text());
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator rather than a
    // percentage.
    ui.pbCalculatingProfile->setRange(0, 0);
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    ui.lblCalculatingProfileMessage->hide();

    // The same colour is set for the active and inactive states, so the error text keeps its
    // colour when the window loses focus; the calculating message shares the palette because
    // creation errors appear there too.
    QPalette errorPalette = ui.lblErrorMsg->palette();
    errorPalette.setColor(QPalette::Active, QPalette::WindowText, QColor(0xCF, 0x22, 0x2E));
    errorPalette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xCF, 0x22, 0x2E));
    ui.lblErrorMsg->setPalette(errorPalette);
    ui.lblCalculatingProfileMessage->setPalette(errorPalette);
    ui.lblErrorMsg->hide();

    QPixmap check;
    ControlResourceHelper::loadImagePixmapFromFile(check, QStringLiteral("GreenCheck"));
    ui.lblCheckMark->setPixmap(check);
    ui.lblCheckMark->setAccessibleDescription(tr("Profile complete"));
    ui.line->hide();
    ui.progressBarWidget->hide();
    ui.profileSuccessWidget->hide();

    ui.lblProfileName->setBuddy(ui.txtProfileName);
    ui.txtProfileName->setAccessibleName(tr("Profile Name"));
    ui.pbCalculatingProfile->setAccessibleName(tr("Building the profile"));
    setHelpPageName(QStringLiteral("Save_Printer_Profile.htm"));
}

// The buttons are enabled and the page is made visible before sgPageShown goes out, so whatever
// the model sends in reply lands on a shown page.
void PrintSavePageView::showPage(PageAction action)
{
    // The error line keeps its room while hidden, so the page does not jump when it shows.
    ui.errorMsgContainer->setMinimumHeight(ui.lblErrorMsg->fontMetrics().lineSpacing());
    setPrevButtonEnabled(true);
    setNextButtonEnabled(true);
    setVisible(true);
    emit sgPageShown(action);
}

void PrintSavePageView::hidePage()
{
    hide();
}

// Fires on every hide, whether it comes from hidePage or from the containing window hiding, and
// tells the model before the base class handles the event.
void PrintSavePageView::hideEvent(QHideEvent* event)
{
    emit sgPageHiding();
    WizardViewWidget::hideEvent(event);
}

void PrintSavePageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintSavePageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintSavePageView::pageShowSetup()
{
    animationTimer->start();
}

void PrintSavePageView::pageHideTeardown()
{
    animationTimer->stop();
}

void PrintSavePageView::onSetWizardButtonState(bool isPrevButtonEnabled, bool isNextButtonEnabled)
{
    setPrevButtonEnabled(isPrevButtonEnabled);
    setNextButtonEnabled(isNextButtonEnabled);
}

// Save becomes the default button, so Enter in the name field starts the save.
void PrintSavePageView::onInitialize(QString profileName, QString initString)
{
    ui.lblCustomInfo->setText(initString);
    ui.txtProfileName->setText(profileName);
    setDefaultButton(ui.btnSave);
}

void PrintSavePageView::onShowPostSaveOptions()
{
    animationTimer->stop();
    ui.progressBarWidget->hide();
    ui.lblCalculatingProfileMessage->hide();
    ui.profileSuccessWidget->show();
}

// Save is enabled again so the user can retry once the error takes the busy bar's place.
void PrintSavePageView::onShowProfileCreationError(QString errorMsg)
{
    animationTimer->stop();
    ui.progressBarWidget->hide();
    ui.btnSave->setEnabled(true);
    ui.lblCalculatingProfileMessage->setText(errorMsg);
    ui.lblCalculatingProfileMessage->show();
}

// The check uses the profile base folder plus the cleaned name, which is the name the save itself
// uses. No is the default, so an accidental Enter keeps the existing file.
bool PrintSavePageView::confirmOverwrite(const QString& fileName)
{
    const QString path = ProfileFileUtility::getProfileBasePath() + fileName;
    if (!QFile::exists(path))
        return true;
    QMessageBox box(QMessageBox::Question, tr("Tandrel"), tr("<%1> already exists. Overwrite?").arg(fileName),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("overwriteQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void PrintSavePageView::on_btnSave_clicked()
{
    // A profile of the same name is never replaced without the user's word; No leaves the name editable.
    const QString fileName =
        ProfileFileUtility::removeInvalidCharactersAndChkExtension(ui.txtProfileName->text());
    if (!confirmOverwrite(fileName)) {
        ui.txtProfileName->setEnabled(true);
        ui.txtProfileName->setFocus();
        return;
    }
    // Any earlier error is cleared before the busy bar shows. Save, the name field and the default
    // button are then taken away, so a second save cannot start while the first runs.
    ui.lblCalculatingProfileMessage->hide();
    ui.line->show();
    ui.progressBarWidget->show();
    animationTimer->start();
    emit sgCreateProfile();
    ui.btnSave->setEnabled(false);
    ui.txtProfileName->setEnabled(false);
    setDefaultButton(nullptr);
}

void PrintSavePageView::on_chkConfigureDTP_stateChanged(int state)
{
    emit sgConfigureDTP(state == Qt::Checked);
}

void PrintSavePageView::on_txtProfileName_editingFinished()
{
    emit sgSetProfileName(ui.txtProfileName->text(), false);
}

// An empty name shows the error line and disables Save without telling the model, so the model
// keeps the last non-empty name.
void PrintSavePageView::on_txtProfileName_textChanged(const QString& profileName)
{
    if (profileName.isEmpty()) {
        ui.lblErrorMsg->show();
        ui.btnSave->setEnabled(false);
        return;
    }
    ui.lblErrorMsg->hide();
    ui.btnSave->setEnabled(true);
    emit sgSetProfileName(profileName, false);
}

void PrintSavePageView::timerUpdate()
{
    ui.pbCalculatingProfile->setValue(ui.pbCalculatingProfile->value() + 2);
}
