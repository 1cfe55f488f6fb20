#pragma once

#include "IPrintValidateResultPageModel.h"

#include <QObject>

class PrinterBranchData;

// Shown when the printer validation passed.
class PrintValidateResultPageModel : public QObject, public IPrintValidateResultPageModel
{
    Q_OBJECT

public:
    PrintValidateResultPageModel(IWizardPageModel* baseModel, PrinterBranchData& data);
    ~PrintValidateResultPageModel() override;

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

private:
    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;
};
