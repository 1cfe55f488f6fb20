/*
 * Passes signals between a chart measurement page's model and view, each slot forwarding one call.
 * Model signals (target colours, column results, status, finish, go back, flavour) reach the view.
 * View signals (page shown, Next and Back, monitor index, import, test pass and fail) reach the
 * model. Nothing is stored beyond the two pointers, and each call is forwarded as soon as it
 * arrives.
 */
#include "PrintMeasurementPagePresenter.h"

#include "IPrintMeasurementPageModel.h"
#include "IPrintMeasurementPageView.h"

PrintMeasurementPagePresenter::PrintMeasurementPagePresenter(IPrintMeasurementPageView* view,
                                                             IPrintMeasurementPageModel* model)
    : mView(view), mModel(model)
{
    // The string-based connections below need real QObjects. If either interface is not also a
    // QObject, or is null, the cast yields null and the presenter connects nothing, but its slots
    // still call through both pointers.
    auto* m = dynamic_cast<QObject*>(model);
    auto* v = dynamic_cast<QObject*>(view);
    if (!m || !v)
        return;
    // SIGNAL/SLOT strings are matched only at run time: a signature that differs from the declared
    // signal or slot leaves that connection absent, with only a runtime warning from Qt.
    connect(m, SIGNAL(sgSetTargetPatchColors(int, QList<QColor>)), this,
            SLOT(onSetTargetPatchColors(int, QList<QColor>)));
    connect(m, SIGNAL(sgColumnReadingComplete(int, QList<PatchState>)), this,
            SLOT(onColumnReadingComplete(int, QList<PatchState>)));
    connect(m, SIGNAL(sgSetMeasurementStatus(QString, bool)), this,
            SLOT(onSetMeasurementStatus(QString, bool)));
    connect(m, SIGNAL(sgFinishReadingAllPatches(bool)), this, SLOT(onFinishReadingAllPatches(bool)));
    connect(m, SIGNAL(sgGoBack()), this, SLOT(onGoBack()));
    connect(m, SIGNAL(sgPageFlavor(PrintPageFlavor)), this, SLOT(onPageFlavor(PrintPageFlavor)));
    // The view's page-shown, navigation and monitor signals are routed to the model through this
    // presenter's slots, not straight into the model.
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgNextPageClicked()), this, SLOT(onNextPageClicked()));
    connect(v, SIGNAL(sgPreviousPageClicked()), this, SLOT(onPreviousPageClicked()));
    connect(v, SIGNAL(sgMonitorIndex(int)), this, SLOT(onMonitorIndex(int)));
    connect(v, SIGNAL(sgImportDataFileClicked()), this, SLOT(onImportDataFileClicked()));
    connect(v, SIGNAL(sgPassCol()), this, SLOT(onPassCol()));
    connect(v, SIGNAL(sgFailCol()), this, SLOT(onFailCol()));
}

PrintMeasurementPagePresenter::~PrintMeasurementPagePresenter() = default;

void PrintMeasurementPagePresenter::onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours)
{
    mView->onSetTargetPatchColors(patchesPerColumn, colours);
}

void PrintMeasurementPagePresenter::onColumnReadingComplete(int columnNumber, QList<PatchState> patchStates)
{
    mView->setPatchState(columnNumber, patchStates);
}

// The text is passed on even though the view may not show it; Next follows the flag.
void PrintMeasurementPagePresenter::onSetMeasurementStatus(QString statusMessage, bool isNextButtonEnabled)
{
    mView->onSetMeasurementStatus(statusMessage);
    mView->onSetNextButtonEnabled(isNextButtonEnabled);
    // The red flash needs both conditions: a non-empty message with Next disabled flashes, while
    // an empty message with Next disabled only disables Next, and any message with Next enabled
    // never flashes.
    if (!isNextButtonEnabled && !statusMessage.isEmpty())
        mView->onColumnError();
}

void PrintMeasurementPagePresenter::onFinishReadingAllPatches(bool isNextButtonEnabled)
{
    mView->onSetNextButtonEnabled(isNextButtonEnabled);
}

void PrintMeasurementPagePresenter::onGoBack()
{
    mView->onGoBack();
}

void PrintMeasurementPagePresenter::onPageFlavor(PrintPageFlavor flavour)
{
    mView->onPageFlavor(flavour);
}

void PrintMeasurementPagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintMeasurementPagePresenter::onNextPageClicked()
{
    mModel->onNextPageClicked();
}

void PrintMeasurementPagePresenter::onPreviousPageClicked()
{
    mModel->onPreviousPageClicked();
}

void PrintMeasurementPagePresenter::onMonitorIndex(int monitorIndex)
{
    mModel->onMonitorIndex(monitorIndex);
}

void PrintMeasurementPagePresenter::onImportDataFileClicked()
{
    mModel->importDataFile();
}

// The pass and fail test buttons map to testColumnComplete(true) and testColumnComplete(false), so
// a column can be accepted or rejected without a scan.
void PrintMeasurementPagePresenter::onPassCol()
{
    mModel->testColumnComplete(true);
}

void PrintMeasurementPagePresenter::onFailCol()
{
    mModel->testColumnComplete(false);
}
