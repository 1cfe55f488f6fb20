/*
 * Connects only the success page view's sgPageShown to the model; the view's Back and Next signals
 * are not routed through this presenter.
 */
#include "PrintValidateResultPagePresenter.h"

#include "IPrintValidateResultPageModel.h"
#include "IPrintValidateResultPageView.h"

PrintValidateResultPagePresenter::PrintValidateResultPagePresenter(IPrintValidateResultPageModel* model,
                                                                   IPrintValidateResultPageView* view)
    : mModel(model), mView(view)
{
    // Without a QObject behind the view interface nothing is connected.
    if (auto* v = dynamic_cast<QObject*>(mView))
        connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
}

PrintValidateResultPagePresenter::~PrintValidateResultPagePresenter() = default;

void PrintValidateResultPagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}
