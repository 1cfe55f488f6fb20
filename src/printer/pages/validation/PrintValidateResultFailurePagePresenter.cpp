/*
 * Connects the failure page view's signals to the model: page shown, the calibration toggle and
 * finish-branch each pass straight to the matching model call.
 */
#include "PrintValidateResultFailurePagePresenter.h"

#include "IPrintValidateResultFailurePageModel.h"
#include "IPrintValidateResultFailurePageView.h"

PrintValidateResultFailurePagePresenter::PrintValidateResultFailurePagePresenter(
    IPrintValidateResultFailurePageModel* model, IPrintValidateResultFailurePageView* view)
    : mModel(model), mView(view)
{
    // The view interface is not a QObject itself, so the cast reaches its QObject base for the
    // string-based connections; if there is none, nothing is connected.
    auto* v = dynamic_cast<QObject*>(mView);
    if (!v)
        return;
    // SIGNAL and SLOT strings are checked only at run time; a mismatched signature leaves that
    // connection out with a warning instead of failing to compile.
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgUpdateCalibrationToggle(bool)), this, SLOT(onUpdateCalibrationToggle(bool)));
    connect(v, SIGNAL(sgFinishBranch()), this, SLOT(onFinishBranch()));
}

PrintValidateResultFailurePagePresenter::~PrintValidateResultFailurePagePresenter() = default;

void PrintValidateResultFailurePagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintValidateResultFailurePagePresenter::onUpdateCalibrationToggle(bool passed)
{
    mModel->onUpdateCalibrationToggle(passed);
}

void PrintValidateResultFailurePagePresenter::onFinishBranch()
{
    mModel->onFinishBranch();
}
