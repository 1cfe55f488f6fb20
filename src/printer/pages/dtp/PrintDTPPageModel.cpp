#include "PrintDTPPageModel.h"

#include "CorelDovrelater.h"
#include "IDeviceProfileRecordManager.h"
#include "IProfileSDKWrapper.h"
#include "PrinterBranchData.h"

PrintDTPPageModel::PrintDTPPageModel(PrinterBranchData& data, IDeviceProfileRecordManager& records,
                                     IProfileSDKWrapper& profileLibrary, Logger* logger)
    : mBranchData(data), mRecordManager(records), mProfileLibrary(profileLibrary), mLogger(logger)
{
}

PrintDTPPageModel::~PrintDTPPageModel() = default;

bool PrintDTPPageModel::shouldShowPage(PageAction)
{
    return true;
}

void PrintDTPPageModel::onPageShown(PageAction) {}

void PrintDTPPageModel::onPageShown() {}

void PrintDTPPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void PrintDTPPageModel::onNextPageClicked()
{
    mRecordManager.updatePrinterProfileRecord(mBranchData);
    emit sgPageCompleted(PageNext);
}

void PrintDTPPageModel::onConfigureDTP(bool enable)
{
    mApplicationsConfigured = enable;
    if (!enable) {
        mRecordManager.updateProofingValues(QString(), PRINTER_NONE);
        return;
    }
    const QString description = mProfileLibrary.getProfileDesc(mBranchData.profilePath);
    if (!description.isEmpty())
        mRecordManager.updateProofingValues(description, mBranchData.printerType);
    CorelDovrelater writer(mLogger);
    emit sgShowCorelDialog(writer.updateCorelINIFiles(mBranchData.profileFileName, mBranchData.profilePath));
}
