#pragma once

#include "IPrintTimerPageModel.h"

#include <QObject>
#include <QString>

class PrinterBranchData;

// The drying timer of one pass: shown going forward after a chart printed in this run, skipped when the
// user declared the chart printed before; in spot mode only the second pass has one.
class PrintTimerPageModel : public QObject, public IPrintTimerPageModel
{
    Q_OBJECT

public:
    PrintTimerPageModel(IWizardPageModel* pageModel, PrinterBranchData& data, bool secondPass);
    ~PrintTimerPageModel() override;

    bool shouldShowPage(PageAction action) override;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onSkipButtonClicked() override;

private:
    IWizardPageModel* mPageModel;
    PrinterBranchData& mData;
    bool mSecondPass;
};
