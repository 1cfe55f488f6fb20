/*
 * Builds the failure page screen and turns its controls into signals for the presenter. Back is
 * passed on unchanged, while Next is split by the update-calibration check box into
 * sgNextPageClicked or sgFinishBranch. Box changes become sgUpdateCalibrationToggle with the
 * inverse meaning.
 */
#include "PrintValidateResultFailurePageView.h"

PrintValidateResultFailurePageView::PrintValidateResultFailurePageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    hide();
    ui.setupUi(this);
    setBranchTitleText(tr("Profile My Printer"));
    setPageTitleText(ui.lblPageTitle->text());
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setHelpPageName(QStringLiteral("Printer_Validation_Failed.htm"));
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintValidateResultFailurePageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &PrintValidateResultFailurePageView::onNextPageClicked);
    connect(ui.cbUpdateCalibration, &QCheckBox::stateChanged, this,
            &PrintValidateResultFailurePageView::onUpdateCalibrationToggle);
}

PrintValidateResultFailurePageView::~PrintValidateResultFailurePageView() = default;

void PrintValidateResultFailurePageView::showPage(PageAction action)
{
    setVisible(true);
    emit sgPageShown(action);
}

void PrintValidateResultFailurePageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintValidateResultFailurePageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintValidateResultFailurePageView::hidePage()
{
    hide();
}

void PrintValidateResultFailurePageView::onNextPageClicked()
{
    // Only an unticked box finishes the branch; Checked or PartiallyChecked both go on to the next
    // page.
    if (ui.cbUpdateCalibration->checkState() == Qt::Unchecked)
        emit sgFinishBranch();
    else
        emit sgNextPageClicked();
}

// Ticked sends false and unticked sends true; a PartiallyChecked state sends nothing, so the
// stored outcome stays as it was.
void PrintValidateResultFailurePageView::onUpdateCalibrationToggle(int state)
{
    // Updating means the validation did not pass; finishing counts it as passed.
    if (state == Qt::Checked)
        emit sgUpdateCalibrationToggle(false);
    else if (state == Qt::Unchecked)
        emit sgUpdateCalibrationToggle(true);
}
