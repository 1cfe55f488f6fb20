/*
 * Joins a drying timer page's view to its model by forwarding the view's skip signal.
 */
#include "PrintTimerPagePresenter.h"

#include "IPrintTimerPageModel.h"
#include "IPrintTimerPageView.h"

PrintTimerPagePresenter::PrintTimerPagePresenter(IPrintTimerPageModel* model, IPrintTimerPageView* view)
    : mModel(model), mView(view)
{
    // The skip signal is the only connection made, and only when the view is a QObject.
    if (auto* v = dynamic_cast<QObject*>(view))
        connect(v, SIGNAL(sgSkipButtonClicked()), this, SLOT(onSkipButtonClicked()));
}

PrintTimerPagePresenter::~PrintTimerPagePresenter() = default;

void PrintTimerPagePresenter::onSkipButtonClicked()
{
    // Called without checking mModel.
    mModel->onSkipButtonClicked();
}
