#pragma once

#include "IPrintValidateResultFailurePageModel.h"
#include "PrintValidateResultModelBase.h"

// Shown when the printer validation found a colour shift: go on and update the calibration, or finish.
class PrintValidateResultFailurePageModel : public PrintValidateResultModelBase,
                                            public IPrintValidateResultFailurePageModel
{
    Q_OBJECT

public:
    PrintValidateResultFailurePageModel(IWizardPageModel* baseModel, PrinterBranchData& data);
    ~PrintValidateResultFailurePageModel() override;

    bool shouldShowPage(PageAction action) override;

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onUpdateCalibrationToggle(bool passed) override;
    void onFinishBranch() override;
};
