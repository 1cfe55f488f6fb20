/*
 * Declares the presenter for the optimisation question page; it holds only the two interface
 * pointers, which it does not delete.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"

#include <QObject>

class IPrintOptimizePageModel;
class IPrintOptimizePageView;

// Joins the optimisation question page's model and view.
class PrintOptimizePagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintOptimizePagePresenter(IPrintOptimizePageView* view, IPrintOptimizePageModel* model);
    ~PrintOptimizePagePresenter() override;

private slots:
    // Private slots, reached only through the constructor's connections.
    void onSetPerformOptimization(bool perform);
    void onPageShown(PageAction action);
    void onPerformOptimizationChanged(bool perform);

private:
    IPrintOptimizePageView* mView;
    IPrintOptimizePageModel* mModel;
};
