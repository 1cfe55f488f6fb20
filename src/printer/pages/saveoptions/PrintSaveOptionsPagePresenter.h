/*
 * Declares the presenter, whose private slots relay each signal from the model or the view to the
 * matching interface method on the other side.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"

#include <QObject>
#include <QString>

class IPrintSaveOptionsPageModel;
class IPrintSaveOptionsPageView;

// Joins the save-options page's model and view.
class PrintSaveOptionsPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintSaveOptionsPagePresenter(IPrintSaveOptionsPageModel* model, IPrintSaveOptionsPageView* view);
    ~PrintSaveOptionsPagePresenter() override;

private slots:
    void onSetProfileFilename(QString fileName);
    void onSetPaperType(QString paperType);
    void onPaperProfiledBeforeError(bool show);
    void onPageShown(PageAction action);
    void onPaperTypeTextChanged(QString paperType);
    void onPaperTypeEditingFinished(QString paperType);
    void onProfileNotesEditingFinished(QString notes);
    void onProfileFilenameEditingFinished(QString fileName);

private:
    // Neither pointer is owned; both objects must outlive the presenter, because its slots call
    // through them.
    IPrintSaveOptionsPageModel* mModel;
    IPrintSaveOptionsPageView* mView;
};
