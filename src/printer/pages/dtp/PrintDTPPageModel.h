#pragma once

#include "AtomicFile.h"
#include "IWizardPageModel.h"

#include <QObject>

class IDeviceProfileRecordManager;
class IProfileSDKWrapper;
class Logger;
class PrinterBranchData;

// The desktop-publishing page's model: on the user's word the new profile becomes the print profile of
// the family's applications and of the Corel applications; Next records the printer once more.
class PrintDTPPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    PrintDTPPageModel(PrinterBranchData& branchData, IDeviceProfileRecordManager& recordManager,
                      IProfileSDKWrapper& profileLibrary, Logger* logger);
    ~PrintDTPPageModel() override;

    bool shouldShowPage(PageAction action) override;
    const PrinterBranchData& branchData() const { return mBranchData; }
    // Writes the proofing values and the Corel settings (enabled), or clears the proofing values.
    void onConfigureDTP(bool enable);

signals:
    void sgShowCorelDialog(bool corelUpdated);
    // A Corel settings file could not be written; the text says which and why, and what was changed.
    void sgShowWriteFailure(QString message);
    void sgPageCompleted(PageAction pageAction);
    void sgNextPageClicked();
    void sgShowWizardPage();
    void sgRecalculatePageNumbers();
    void sgHidePage();

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    // Why a file of the application was left as it was.
    static QString writeFailureText(const AtomicFile::Result& failure, const QString& application);

    PrinterBranchData& mBranchData;
    IDeviceProfileRecordManager& mRecordManager;
    IProfileSDKWrapper& mProfileLibrary;
    Logger* mLogger;
    bool mApplicationsConfigured = false;
};
