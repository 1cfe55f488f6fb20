/*
 * Shows the optimisation question: a page with one checkbox, plus the wizard's title, device and
 * help settings. Showing the page emits sgPageShown. Checking or unchecking the box emits
 * sgPerformOptimizationChanged.
 */
#include "PrintOptimizePageView.h"

PrintOptimizePageView::PrintOptimizePageView(BaseWizardPageComponentAreas& areas) : WizardViewWidget(areas)
{
    // Hidden until showPage.
    hide();
    ui.setupUi(this);
    setPageTitleText(ui.lblPageTitle->text());
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setHelpPageName(QStringLiteral("Optimize_Printer_Profile.htm"));
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintOptimizePageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintOptimizePageView::sgNextPageClicked);
}

PrintOptimizePageView::~PrintOptimizePageView() = default;

void PrintOptimizePageView::showPage(PageAction action)
{
    setVisible(true);
    emit sgPageShown(action);
}

void PrintOptimizePageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintOptimizePageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintOptimizePageView::hidePage()
{
    hide();
}

void PrintOptimizePageView::onSetPerformOptimization(bool perform)
{
    ui.chkPerformOptimization->setChecked(perform);
}

// setChecked from onSetPerformOptimization also fires this when the state changes, so the model's
// own value comes back and the page count is recounted. A partly checked box counts as false.
void PrintOptimizePageView::on_chkPerformOptimization_stateChanged(int state)
{
    emit sgPerformOptimizationChanged(state == Qt::Checked);
}
