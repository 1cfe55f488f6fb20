/*
 * Declares the save page's model. It takes view events through its public slots and answers
 * through the sg signals, and onProfileCreationComplete is a further slot outside the page
 * interface that takes a bool result. The branch data, profile worker and record manager are held
 * by reference, so the objects passed in must live as long as the model. The base model and
 * settings are plain pointers. isProfileCreated and introductionText only read state that the
 * implementation sets.
 */
#pragma once

#include "IPrintSavePageModel.h"

#include <QObject>
#include <QString>

class IBrondoSettings;
class IDeviceProfileRecordManager;
class IProfileCreateThread;
class PrinterBranchData;

// The printer save page's model: builds the two-pass profile from both charts' measurements on the
// profile worker, then records printer, paper and profile.
class PrintSavePageModel : public QObject, public IPrintSavePageModel
{
    Q_OBJECT

public:
    PrintSavePageModel(IWizardPageModel* baseModel, PrinterBranchData& branchData,
                       IProfileCreateThread& profileWorker, IBrondoSettings* settings,
                       IDeviceProfileRecordManager& recordManager, bool flag);
    ~PrintSavePageModel() override;

    bool shouldShowPage(PageAction action) override;
    bool isProfileCreated() const { return profileCreated; }
    QString introductionText() const { return initString; }

signals:
    void sgSetWizardButtonState(bool isPrevButtonEnabled, bool isNextButtonEnabled);
    void sgShowProfileCreationError(QString errorMsg);
    void sgInitialize(QString profileName, QString initString);
    void sgShowPostSaveOptions();
    void sgPageCompleted(PageAction pageAction);
    void sgRecalculatePageNumbers();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgHidePage();

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onPageHiding() override;
    void onCreateProfile() override;
    void onSetProfileName(QString profileName, bool configureDTP) override;
    void onConfigureDTP(bool configureDTP) override;
    void onProfileCreationComplete(bool profileCreateResult);

private:
    IWizardPageModel* baseModel;
    PrinterBranchData& branchData;
    IProfileCreateThread& profileWorker;
    IBrondoSettings* settings;
    IDeviceProfileRecordManager& recordManager;
    [[maybe_unused]] bool constructionFlag;
    QString initString;
    // Starts false, so isProfileCreated reports false until the implementation sets it.
    bool profileCreated = false;
};
