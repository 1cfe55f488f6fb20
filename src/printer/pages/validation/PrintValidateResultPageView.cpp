/*
 * Builds the success page screen with a fixed branch title, icon and help page, Back disabled, and
 * the base widget's Back and Next clicks re-emitted as this view's own signals.
 */
#include "PrintValidateResultPageView.h"

PrintValidateResultPageView::PrintValidateResultPageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    hide();
    ui.setupUi(this);
    setBranchTitleText(tr("Profile My Printer"));
    setPageTitleText(ui.lblPageTitle->text());
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setHelpPageName(QStringLiteral("Printer_Validation_Result.htm"));
    setPrevButtonEnabled(false);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintValidateResultPageView::sgPreviousPageClicked);
    // Signal-to-signal connection: the view handles neither click itself.
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &PrintValidateResultPageView::sgNextPageClicked);
}

PrintValidateResultPageView::~PrintValidateResultPageView() = default;

void PrintValidateResultPageView::showPage(PageAction action)
{
    // Visible before sgPageShown goes out, so the model reacts to a page already on screen.
    setVisible(true);
    emit sgPageShown(action);
}

void PrintValidateResultPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintValidateResultPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintValidateResultPageView::hidePage()
{
    hide();
}
