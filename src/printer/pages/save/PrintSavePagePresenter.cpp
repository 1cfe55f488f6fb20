/*
 * Wires the save page's model and view together with string-based Qt connections: four model
 * signals drive the view's display slots, and five view signals reach the model's slots.
 */
#include "PrintSavePagePresenter.h"

#include "IPrintSavePageModel.h"
#include "IPrintSavePageView.h"

PrintSavePagePresenter::PrintSavePagePresenter(IPrintSavePageModel* pageModel, IPrintSavePageView* pageView)
    : model(pageModel), view(pageView)
{
    auto* m = dynamic_cast<QObject*>(model);
    auto* v = dynamic_cast<QObject*>(view);
    // Both sides must be QObjects to carry signals; if either cast fails, no connection is made
    // and the page stays unwired.
    if (!m || !v)
        return;
    connect(m, SIGNAL(sgSetWizardButtonState(bool, bool)), v, SLOT(onSetWizardButtonState(bool, bool)));
    connect(m, SIGNAL(sgShowProfileCreationError(QString)), v, SLOT(onShowProfileCreationError(QString)));
    connect(m, SIGNAL(sgInitialize(QString, QString)), v, SLOT(onInitialize(QString, QString)));
    connect(m, SIGNAL(sgShowPostSaveOptions()), v, SLOT(onShowPostSaveOptions()));
    connect(v, SIGNAL(sgPageShown(PageAction)), m, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgPageHiding()), m, SLOT(onPageHiding()));
    connect(v, SIGNAL(sgCreateProfile()), m, SLOT(onCreateProfile()));
    connect(v, SIGNAL(sgSetProfileName(QString, bool)), m, SLOT(onSetProfileName(QString, bool)));
    connect(v, SIGNAL(sgConfigureDTP(bool)), m, SLOT(onConfigureDTP(bool)));
}

PrintSavePagePresenter::~PrintSavePagePresenter() = default;
