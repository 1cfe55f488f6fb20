/*
 * Declares the presenter that joins a test-chart page's model and view through forwarding slots.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QObject>

class IPrintChartPageModel;
class IPrintChartPageView;

// Joins a test-chart page's model and view; each slot only forwards.
class PrintChartPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    // Neither pointer is owned, and the default destructor deletes neither, so both must outlive
    // the presenter.
    PrintChartPagePresenter(IPrintChartPageModel* model, IPrintChartPageView* view);
    ~PrintChartPagePresenter() override;

public slots:
    // Model-to-view slots, each passing its arguments unchanged.
    void onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours);
    void onEnableNextButton(bool enable);
    void onPageFlavor(PrintPageFlavor flavour);
    void onPrintWaiting(bool waiting);
    void onPrintMessage(const QString& message);
    void onPrintNotice(const QString& notice);
    void onPrintProgress(int takenKb, int chartKb);
    // View-to-model slots.
    void onPageShown(PageAction action);
    void onNextPageClicked();
    void onPrintClicked();
    void onPrintAvailable(bool printAvailable);

private:
    // Used without checks, and set even when the constructor makes no connections.
    IPrintChartPageModel* mModel;
    IPrintChartPageView* mView;
};
