/*
 * Declares the presenter that ties the failure page's model and view interfaces together. It keeps
 * both as borrowed pointers and has only private slots, reached through the connections its
 * constructor makes.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"

#include <QObject>

class IPrintValidateResultFailurePageModel;
class IPrintValidateResultFailurePageView;

// Joins the validation failure page's model and view.
class PrintValidateResultFailurePagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintValidateResultFailurePagePresenter(IPrintValidateResultFailurePageModel* model,
                                            IPrintValidateResultFailurePageView* view);
    ~PrintValidateResultFailurePagePresenter() override;

private slots:
    // Reached by string-based connections, so each slot's signature must match the view's signal
    // exactly.
    void onPageShown(PageAction action);
    void onUpdateCalibrationToggle(bool passed);
    void onFinishBranch();

private:
    IPrintValidateResultFailurePageModel* mModel;
    IPrintValidateResultFailurePageView* mView;
};
