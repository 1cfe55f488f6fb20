#pragma once

#include "IPrintGenerateOptimizePageModel.h"
#include "PatchInfo.h"

#include <QList>
#include <QObject>
#include <QString>

class IBrondoSettings;
class IProfileTargetGenerateThread;
class PrinterBranchData;
struct ModelConfiguration;

// Computes the second chart of a new profile from the measured first chart on the worker thread, stores
// it as the second-chart list and moves on by itself; an empty result is an error the user can only go
// back from.
class PrintGenerateOptimizePageModel : public QObject, public IPrintGenerateOptimizePageModel
{
    Q_OBJECT

public:
    // Owns the configuration. The worker is a QObject emitting sgCreateOptimizePatchesComplete.
    PrintGenerateOptimizePageModel(IWizardPageModel* parentModel, PrinterBranchData* data,
                                   IProfileTargetGenerateThread* worker, ModelConfiguration* configuration,
                                   IBrondoSettings* settings);
    ~PrintGenerateOptimizePageModel() override;

    bool shouldShowPage(PageAction action) override;
    static QString errorText();

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgErrorCreatingOptimizePatches(QString errorMessage);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPageHiding() override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onCreateOptimizePatchesComplete(QList<PatchInfo> optimizePatches);

private:
    IWizardPageModel* mParentModel;
    PrinterBranchData* mData;
    IProfileTargetGenerateThread* mWorker;
    ModelConfiguration* mConfiguration;
    IBrondoSettings* mSettings;
    // A result arriving after the user left (Back, Home) is not this showing's.
    bool mWaiting = false;
};
