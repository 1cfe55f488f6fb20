/*
 * Joins the save-options model and view through the presenter's own slots, which call the
 * interfaces' methods directly. The view's display methods and the model's handlers are therefore
 * reached as virtual calls rather than by slot name. Model signals go to the view, and view
 * signals go to the model.
 */
#include "PrintSaveOptionsPagePresenter.h"

#include "IPrintSaveOptionsPageModel.h"
#include "IPrintSaveOptionsPageView.h"

PrintSaveOptionsPagePresenter::PrintSaveOptionsPagePresenter(IPrintSaveOptionsPageModel* model,
                                                             IPrintSaveOptionsPageView* view)
    : mModel(model), mView(view)
{
    auto* m = dynamic_cast<QObject*>(mModel);
    auto* v = dynamic_cast<QObject*>(mView);
    // Both sides must be QObjects to carry signals; if either is not, nothing is connected and the
    // slots below are never reached, which is what lets them call through the pointers without
    // checks.
    if (!m || !v)
        return;
    connect(m, SIGNAL(sgSetProfileFilename(QString)), this, SLOT(onSetProfileFilename(QString)));
    connect(m, SIGNAL(sgSetPaperType(QString)), this, SLOT(onSetPaperType(QString)));
    connect(m, SIGNAL(sgPaperProfiledBeforeError(bool)), this, SLOT(onPaperProfiledBeforeError(bool)));
    connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgPaperTypeTextChanged(QString)), this, SLOT(onPaperTypeTextChanged(QString)));
    connect(v, SIGNAL(sgPaperTypeEditingFinished(QString)), this, SLOT(onPaperTypeEditingFinished(QString)));
    connect(v, SIGNAL(sgProfileNotesEditingFinished(QString)), this,
            SLOT(onProfileNotesEditingFinished(QString)));
    connect(v, SIGNAL(sgProfileFilenameEditingFinished(QString)), this,
            SLOT(onProfileFilenameEditingFinished(QString)));
}

PrintSaveOptionsPagePresenter::~PrintSaveOptionsPagePresenter() = default;

void PrintSaveOptionsPagePresenter::onSetProfileFilename(QString fileName)
{
    mView->onSetProfileFilename(fileName);
}

void PrintSaveOptionsPagePresenter::onSetPaperType(QString paperType)
{
    mView->onSetPaperType(paperType);
}

void PrintSaveOptionsPagePresenter::onPaperProfiledBeforeError(bool show)
{
    mView->onPaperProfiledBeforeError(show);
}

// Shown-page events from the view reach the model, which answers with the default file name and
// the current paper type.
void PrintSaveOptionsPagePresenter::onPageShown(PageAction action)
{
    mModel->onPageShown(action);
}

void PrintSaveOptionsPagePresenter::onPaperTypeTextChanged(QString paperType)
{
    mModel->onPaperTypeTextChanged(paperType);
}

void PrintSaveOptionsPagePresenter::onPaperTypeEditingFinished(QString paperType)
{
    mModel->onPaperTypeEditingFinished(paperType);
}

void PrintSaveOptionsPagePresenter::onProfileNotesEditingFinished(QString notes)
{
    mModel->onProfileNotesEditingFinished(notes);
}

void PrintSaveOptionsPagePresenter::onProfileFilenameEditingFinished(QString fileName)
{
    mModel->onProfileFilenameEditingFinished(fileName);
}
