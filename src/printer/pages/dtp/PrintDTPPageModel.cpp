#include "PrintDTPPageModel.h"

#include "CorelDovrelater.h"
#include "IDeviceProfileRecordManager.h"
#include "IProfileSDKWrapper.h"
#include "PrinterBranchData.h"

#include <QDir>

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
    // A settings file that could not be written was left as it was; the user hears which and why.
    const QList<AtomicFile::Result> failures = writer.writeFailures();
    if (!failures.isEmpty())
        emit sgShowWriteFailure(writeFailureText(failures.first()));
}

QString PrintDTPPageModel::writeFailureText(const AtomicFile::Result& failure)
{
    const QString file = QDir::toNativeSeparators(failure.path);
    switch (failure.failure) {
    case AtomicFile::Failure::DiskFull:
        return tr("Your Corel settings were not changed because the disk is full: %1 was left as it was. "
                  "Make room on the disk, then tick the box again.")
            .arg(file);
    case AtomicFile::Failure::FolderNotWritable:
        return tr("Your Corel settings were not changed because %1 may not be written.").arg(file);
    default:
        return tr("Your Corel settings were not changed because %1 could not be written.").arg(file);
    }
}
