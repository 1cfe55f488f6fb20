/*
 * Joins the optimisation question's model and view. The model's stored answer is sent to the
 * checkbox, and the view's page-shown and checkbox-change events are sent to the model. Without
 * QObjects on both sides nothing is connected.
 */
#include "PrintOptimizePagePresenter.h"

#include "IPrintOptimizePageModel.h"
#include "IPrintOptimizePageView.h"

PrintOptimizePagePresenter::PrintOptimizePagePresenter(IPrintOptimizePageView* view,
                                                       IPrintOptimizePageModel* model)
    : mView(view), mModel(model)
{
    // String-based connections need QObjects; a null or non-QObject side leaves the presenter
    // unconnected.
    auto* m = dynamic_cast<QObject*>(mModel);
    auto* v = dynamic_cast<QObject*>(mView);
    if (!m || !v)
        return;
    connect(m, SIGNAL(sgSetPerformOptimization(bool)), this, SLOT(onSetPerformOptimization(bool)));
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    // Each checkbox change reaches the model, which writes newProfile and recounts pages.
    connect(v, SIGNAL(sgPerformOptimizationChanged(bool)), this, SLOT(onPerformOptimizationChanged(bool)));
}

PrintOptimizePagePresenter::~PrintOptimizePagePresenter() = default;

void PrintOptimizePagePresenter::onSetPerformOptimization(bool perform)
{
    mView->onSetPerformOptimization(perform);
}

void PrintOptimizePagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintOptimizePagePresenter::onPerformOptimizationChanged(bool perform)
{
    mModel->onPerformOptimizationChanged(perform);
}
