/*
 * Declares the presenter for the success page, which keeps borrowed pointers to the model and view
 * and reacts only to the page being shown.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"

#include <QObject>

class IPrintValidateResultPageModel;
class IPrintValidateResultPageView;

// Joins the validation result page's model and view.
class PrintValidateResultPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintValidateResultPagePresenter(IPrintValidateResultPageModel* model,
                                     IPrintValidateResultPageView* view);
    ~PrintValidateResultPagePresenter() override;

private slots:
    // Reached by a string-based connection, so its signature must match sgPageShown(PageAction).
    void onPageShown(PageAction action);

private:
    IPrintValidateResultPageModel* mModel;
    IPrintValidateResultPageView* mView;
};
