/*
 * Declares the success page model, combining the shared result-page base with the page model
 * interface; its page-flow slots override that interface.
 */
#pragma once

#include "IPrintValidateResultPageModel.h"
#include "PrintValidateResultModelBase.h"

// Shown when the printer validation passed.
class PrintValidateResultPageModel : public PrintValidateResultModelBase, public IPrintValidateResultPageModel
{
    Q_OBJECT

public:
    PrintValidateResultPageModel(IWizardPageModel* baseModel, PrinterBranchData& data);
    ~PrintValidateResultPageModel() override;

    bool shouldShowPage(PageAction action) override;

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
};
