/*
 * Declares the presenter for the second-chart page. It keeps raw pointers to the model and view
 * and never deletes them; its default destructor leaves both alone. All its work happens in slots
 * that the constructor connects to their signals.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"

#include <QObject>
#include <QString>

class IPrintGenerateOptimizePageModel;
class IPrintGenerateOptimizePageView;

// Joins the second-chart generation page's model and view.
class PrintGenerateOptimizePagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintGenerateOptimizePagePresenter(IPrintGenerateOptimizePageModel* model,
                                       IPrintGenerateOptimizePageView* view);
    ~PrintGenerateOptimizePagePresenter() override;

public slots:
    // Reached only when the model completes; hides the view, whose hide event then sends
    // sgPageHiding back through onPageHiding.
    void onPageCompleted(PageAction action);
    void onPageShown(PageAction action);
    void onPageHiding();
    void onErrorCreatingOptimizePatches(QString errorMessage);

private:
    // Not owned; both must outlive the presenter, since every slot dereferences them without
    // checks.
    IPrintGenerateOptimizePageModel* mModel;
    IPrintGenerateOptimizePageView* mView;
};
