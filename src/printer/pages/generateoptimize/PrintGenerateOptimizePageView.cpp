/*
 * Shows a busy progress bar while the chart is computed. When the presenter reports failure, it
 * switches to the error text with only Back enabled. Every hide of the widget emits sgPageHiding
 * so the model stops waiting. The progress timer runs from pageShowSetup until pageHideTeardown or
 * an error.
 */
#include "PrintGenerateOptimizePageView.h"

PrintGenerateOptimizePageView::PrintGenerateOptimizePageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    hide();
    initPage();
    // Only Back is forwarded; Next is never connected, because the page moves on by itself when
    // the model completes.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintGenerateOptimizePageView::sgPreviousPageClicked);
}

PrintGenerateOptimizePageView::~PrintGenerateOptimizePageView() = default;

void PrintGenerateOptimizePageView::initPage()
{
    ui.setupUi(this);
    // Every 20 ms the bar value rises by 2, about 100 steps per second.
    mProgressTimer.setInterval(20);
    mProgressTimer.setSingleShot(false);
    connect(&mProgressTimer, &QTimer::timeout, this, &PrintGenerateOptimizePageView::timerUpdate);
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setPageTitleText(ui.lblPageTitle->text());
    setHelpPageName(QStringLiteral("Generate_2nd_Test_Chart.htm"));
    ui.pbGeneratingPatches->setAccessibleName(ui.lblGeneratingPatches->text());
    setPrevButtonEnabled(false);
    setNextButtonEnabled(false);
}

void PrintGenerateOptimizePageView::showPage(PageAction action)
{
    // A 0..0 range makes the bar a busy indicator rather than a percentage.
    ui.pbGeneratingPatches->setRange(0, 0);
    ui.pbGeneratingPatches->setVisible(true);
    ui.lblGeneratingPatches->setVisible(true);
    ui.lblErrorReport->setVisible(false);
    setPrevButtonEnabled(false);
    setNextButtonEnabled(false);
    // Each showing resets the previous error state, and the page becomes visible before
    // sgPageShown lets the model start the worker.
    show();
    emit sgPageShown(action);
}

void PrintGenerateOptimizePageView::pageShowSetup()
{
    mProgressTimer.start();
}

void PrintGenerateOptimizePageView::pageHideTeardown()
{
    mProgressTimer.stop();
}

void PrintGenerateOptimizePageView::timerUpdate()
{
    ui.pbGeneratingPatches->setValue(ui.pbGeneratingPatches->value() + 2);
}

void PrintGenerateOptimizePageView::hidePage()
{
    hide();
}

void PrintGenerateOptimizePageView::hideEvent(QHideEvent* event)
{
    // Emitted before the base handler on every hide, whether after success, on Back, or from any
    // other cause.
    emit sgPageHiding();
    WizardViewWidget::hideEvent(event);
}

void PrintGenerateOptimizePageView::errorCreatingOptimizePatches(const QString& text)
{
    // Back becomes the only way out; Next stays disabled from showPage.
    setPrevButtonEnabled(true);
    ui.pbGeneratingPatches->setVisible(false);
    ui.lblGeneratingPatches->setVisible(false);
    mProgressTimer.stop();
    ui.lblErrorReport->setText(text);
    ui.lblErrorReport->setVisible(true);
}

void PrintGenerateOptimizePageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintGenerateOptimizePageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}
