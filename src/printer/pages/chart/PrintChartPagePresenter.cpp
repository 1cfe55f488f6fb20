/*
 * Forwards between a test-chart page's model and view: model signals become view calls, and view
 * signals become model calls. All wiring is done once, in the constructor.
 */
#include "PrintChartPagePresenter.h"

#include "IPrintChartPageModel.h"
#include "IPrintChartPageView.h"

PrintChartPagePresenter::PrintChartPagePresenter(IPrintChartPageModel* model, IPrintChartPageView* view)
    : mModel(model), mView(view)
{
    auto* m = dynamic_cast<QObject*>(model);
    auto* v = dynamic_cast<QObject*>(view);
    // The interfaces are not QObjects by themselves. If either cast fails, nothing is connected
    // and none of the slots below ever runs.
    if (!m || !v)
        return;
    // These SIGNAL and SLOT strings must match the declared signatures exactly, including
    // QList<QColor> and PrintPageFlavor, or the connection fails at run time.
    connect(m, SIGNAL(sgSetTargetPatchColors(int, QList<QColor>)), this,
            SLOT(onSetTargetPatchColors(int, QList<QColor>)));
    connect(m, SIGNAL(sgEnableNextButton(bool)), this, SLOT(onEnableNextButton(bool)));
    connect(m, SIGNAL(sgPageFlavor(PrintPageFlavor)), this, SLOT(onPageFlavor(PrintPageFlavor)));
    connect(m, SIGNAL(sgPrintWaiting(bool)), this, SLOT(onPrintWaiting(bool)));
    connect(m, SIGNAL(sgPrintMessage(QString)), this, SLOT(onPrintMessage(QString)));
    connect(m, SIGNAL(sgPrintNotice(QString)), this, SLOT(onPrintNotice(QString)));
    connect(m, SIGNAL(sgPrintProgress(int, int)), this, SLOT(onPrintProgress(int, int)));
    // The view's previous-page signal is not joined here, so the presenter never passes it on.
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgNextPageClicked()), this, SLOT(onNextPageClicked()));
    connect(v, SIGNAL(sgPrintClicked()), this, SLOT(onPrintClicked()));
    connect(v, SIGNAL(sgPrintAvailable(bool)), this, SLOT(onPrintAvailable(bool)));
}

PrintChartPagePresenter::~PrintChartPagePresenter() = default;

void PrintChartPagePresenter::onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours)
{
    // Each slot below uses mView or mModel without a null check and depends on the constructor
    // having cast both.
    mView->setTargetPatchColors(patchesPerColumn, colours);
}

void PrintChartPagePresenter::onEnableNextButton(bool enable)
{
    mView->setEnableNextButton(enable);
}

void PrintChartPagePresenter::onPageFlavor(PrintPageFlavor flavour)
{
    mView->onPageFlavor(flavour);
}

void PrintChartPagePresenter::onPrintWaiting(bool waiting)
{
    mView->setPrintWaiting(waiting);
}

void PrintChartPagePresenter::onPrintMessage(const QString& message)
{
    mView->setPrintMessage(message);
}

void PrintChartPagePresenter::onPrintNotice(const QString& notice)
{
    mView->setPrintNotice(notice);
}

void PrintChartPagePresenter::onPrintProgress(int takenKb, int chartKb)
{
    mView->setPrintProgress(takenKb, chartKb);
}

void PrintChartPagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintChartPagePresenter::onNextPageClicked()
{
    mModel->onNextPageClicked();
}

void PrintChartPagePresenter::onPrintClicked()
{
    // The view emits this only after the user confirms the settings dialog and after its short
    // delay. The model still ignores the request if a print is already running.
    mModel->printChart();
}

void PrintChartPagePresenter::onPrintAvailable(bool printAvailable)
{
    // Carries the check box state, both on each showing and on each change.
    mModel->onPrintAvailable(printAvailable);
}
