/*
 * Declares the optimisation question model. It wraps a base model for page visibility and
 * completion, and it reads and writes the shared branch data's newProfile flag.
 */
#pragma once

#include "IPrintOptimizePageModel.h"

#include <QObject>

class PrinterBranchData;

// Whether the profile is optimised with a second chart (the two-pass method) or finished with the first.
class PrintOptimizePageModel : public QObject, public IPrintOptimizePageModel
{
    Q_OBJECT

public:
    PrintOptimizePageModel(IWizardPageModel* baseModel, PrinterBranchData& data);
    ~PrintOptimizePageModel() override;

    bool shouldShowPage(PageAction action) override;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetPerformOptimization(bool performOptimization);

public slots:
    // Defaults to PageNext, so a no-argument call acts like moving forward.
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onPerformOptimizationChanged(bool perform) override;

private:
    // May be null; shouldShowPage then returns true.
    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;
};
