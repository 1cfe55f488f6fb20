#pragma once

#include "IPrintValidateResultFailurePageModel.h"

#include <QObject>

class PrinterBranchData;

// Shown when the printer validation found a colour shift: go on and update the calibration, or finish.
class PrintValidateResultFailurePageModel : public QObject, public IPrintValidateResultFailurePageModel
{
    Q_OBJECT

public:
    PrintValidateResultFailurePageModel(IWizardPageModel* baseModel, PrinterBranchData& data);
    ~PrintValidateResultFailurePageModel() override;

    bool shouldShowPage(PageAction action) override;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onUpdateCalibrationToggle(bool passed) override;
    void onFinishBranch() override;

private:
    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;
};
