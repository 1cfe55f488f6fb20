/*
 * Declares the presenter between a drying timer page's model and view.
 */
#pragma once

#include "IWizardPagePresenter.h"

#include <QObject>

class IPrintTimerPageModel;
class IPrintTimerPageView;

// Joins a drying timer page's model and view.
class PrintTimerPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    // Neither pointer is owned or deleted.
    PrintTimerPagePresenter(IPrintTimerPageModel* model, IPrintTimerPageView* view);
    ~PrintTimerPagePresenter() override;

public slots:
    void onSkipButtonClicked();

private:
    // Kept, but not used after construction.
    IPrintTimerPageModel* mModel;
    IPrintTimerPageView* mView;
};
