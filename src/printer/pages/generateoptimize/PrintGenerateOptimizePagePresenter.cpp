/*
 * Relays between the second-chart page's view and model. The view's shown and hiding signals reach
 * the model, the model's completion hides the view, and its error text goes to the view.
 * Connections are made by string, so both objects must be QObjects.
 */
#include "PrintGenerateOptimizePagePresenter.h"

#include "IPrintGenerateOptimizePageModel.h"
#include "IPrintGenerateOptimizePageView.h"

PrintGenerateOptimizePagePresenter::PrintGenerateOptimizePagePresenter(IPrintGenerateOptimizePageModel* model,
                                                                       IPrintGenerateOptimizePageView* view)
    : mModel(model), mView(view)
{
    auto* m = dynamic_cast<QObject*>(model);
    auto* v = dynamic_cast<QObject*>(view);
    // If either is not a QObject, nothing is connected and the presenter acts only when its slots
    // are called directly.
    if (!m || !v)
        return;
    connect(m, SIGNAL(sgPageCompleted(PageAction)), this, SLOT(onPageCompleted(PageAction)));
    connect(m, SIGNAL(sgErrorCreatingOptimizePatches(QString)), this,
            SLOT(onErrorCreatingOptimizePatches(QString)));
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgPageHiding()), this, SLOT(onPageHiding()));
}

PrintGenerateOptimizePagePresenter::~PrintGenerateOptimizePagePresenter() = default;

void PrintGenerateOptimizePagePresenter::onPageCompleted(PageAction)
{
    mView->hidePage();
}

void PrintGenerateOptimizePagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintGenerateOptimizePagePresenter::onPageHiding()
{
    mModel->onPageHiding();
}

void PrintGenerateOptimizePagePresenter::onErrorCreatingOptimizePatches(QString errorMessage)
{
    mView->errorCreatingOptimizePatches(errorMessage);
}
