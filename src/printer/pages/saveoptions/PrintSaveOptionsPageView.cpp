/*
 * Runs the save-options widgets. Edits to the paper type, notes and file name go out as signals,
 * and the model's file name, paper type and warning come back through the on... slots. Next
 * follows whether the edited field is empty, and it is disabled whenever the profiled-before
 * warning shows.
 */
#include "PrintSaveOptionsPageView.h"

#include <QPalette>

PrintSaveOptionsPageView::PrintSaveOptionsPageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    // Hidden before setupUi so the page does not appear until showPage; Next starts disabled until
    // a paper type is entered.
    hide();
    ui.setupUi(this);
    ui.customPaperWidget->hide();
    QPalette warning = ui.lblErroMsg->palette();
    warning.setColor(QPalette::WindowText, QColor(0xCF, 0x22, 0x2E));
    ui.lblErroMsg->setPalette(warning);
    ui.lblPaperType->setBuddy(ui.txtPaperType);
    ui.lblNotes->setBuddy(ui.txaProfileNotes);
    ui.lblProfileName->setBuddy(ui.txtProfileFilename);
    ui.txtPaperType->setAccessibleName(tr("Paper Type"));
    ui.txaProfileNotes->setAccessibleName(tr("Notes"));
    ui.txtProfileFilename->setAccessibleName(tr("Profile Filename"));
    setNextButtonEnabled(false);
    setPageTitleText(ui.lblPageTitle_2->text());
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setHelpPageName(QStringLiteral("Printer_Save_Options.htm"));
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintSaveOptionsPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintSaveOptionsPageView::sgNextPageClicked);
}

PrintSaveOptionsPageView::~PrintSaveOptionsPageView() = default;

void PrintSaveOptionsPageView::showPage(PageAction action)
{
    setVisible(true);
    emit sgPageShown(action);
}

void PrintSaveOptionsPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintSaveOptionsPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintSaveOptionsPageView::hidePage()
{
    hide();
}

void PrintSaveOptionsPageView::onSetProfileFilename(QString fileName)
{
    ui.txtProfileFilename->setText(fileName);
}

void PrintSaveOptionsPageView::onSetPaperType(QString paperType)
{
    ui.txtPaperType->setText(paperType);
}

// Hiding the warning does not re-enable Next; the text handlers below set that.
void PrintSaveOptionsPageView::onPaperProfiledBeforeError(bool show)
{
    if (show) {
        ui.customPaperWidget->show();
        setNextButtonEnabled(false);
    } else {
        ui.customPaperWidget->hide();
    }
}

void PrintSaveOptionsPageView::on_txtPaperType_textChanged(const QString& text)
{
    emit sgPaperTypeTextChanged(text);
    setNextButtonEnabled(!text.isEmpty());
}

void PrintSaveOptionsPageView::on_txtPaperType_editingFinished()
{
    emit sgPaperTypeEditingFinished(ui.txtPaperType->text());
}

// Sent with the whole text on every change, so the stored notes always match the field even though
// the signal's name speaks of finished editing.
void PrintSaveOptionsPageView::on_txaProfileNotes_textChanged()
{
    emit sgProfileNotesEditingFinished(ui.txaProfileNotes->toPlainText());
}

// textEdited fires only for typing, not for the name the model sets with setText, so a default
// name never changes the button here.
void PrintSaveOptionsPageView::on_txtProfileFilename_textEdited(const QString& text)
{
    setNextButtonEnabled(!text.isEmpty());
}

// The model takes the name even when it is empty, and Next is then disabled.
void PrintSaveOptionsPageView::on_txtProfileFilename_editingFinished()
{
    emit sgProfileFilenameEditingFinished(ui.txtProfileFilename->text());
    if (ui.txtProfileFilename->text().isEmpty())
        setNextButtonEnabled(false);
}
