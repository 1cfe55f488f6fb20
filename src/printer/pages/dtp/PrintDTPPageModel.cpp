/*
 * The page model that ends the printer branch. Next saves the printer's profile record before
 * completing, and Back completes at once. Ticking the box on this page stores the proofing values
 * and has the writer update application settings files. Any file it could not write becomes one
 * message for the user.
 */
#include "PrintDTPPageModel.h"

#include "CorelDovrelater.h"
#include "IDeviceProfileRecordManager.h"
#include "IProfileSDKWrapper.h"
#include "PrinterBranchData.h"

#include <QDir>
#include <QLocale>

// Holds references to the branch data, record manager and profile library, which must outlive this
// model. No signals are connected.
PrintDTPPageModel::PrintDTPPageModel(PrinterBranchData& data, IDeviceProfileRecordManager& records,
                                     IProfileSDKWrapper& profileLibrary, Logger* logger)
    : mBranchData(data), mRecordManager(records), mProfileLibrary(profileLibrary), mLogger(logger)
{
}

PrintDTPPageModel::~PrintDTPPageModel() = default;

bool PrintDTPPageModel::shouldShowPage(PageAction)
{
    // The page always shows, in either direction.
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
    // Saved before completion, so the next page sees the stored record.
    mRecordManager.updatePrinterProfileRecord(mBranchData);
    emit sgPageCompleted(PageNext);
}

void PrintDTPPageModel::onConfigureDTP(bool enable)
{
    // Records the box state, whether or not the later steps succeed.
    mApplicationsConfigured = enable;
    if (!enable) {
        // Unticking clears the proofing values and touches no files.
        mRecordManager.updateProofingValues(QString(), PRINTER_NONE);
        return;
    }
    const QString description = mProfileLibrary.getProfileDesc(mBranchData.profilePath);
    // An empty description leaves the proofing values as they were, but the files are still
    // written.
    if (!description.isEmpty())
        mRecordManager.updateProofingValues(description, mBranchData.printerType);
    CorelDovrelater writer(mLogger);
    const bool updated = writer.updateCorelINIFiles(mBranchData.profileFileName, mBranchData.profilePath);
    // A settings file that could not be written was left as it was; the user hears which and why, in the
    // one message that also says what was changed.
    const QList<AtomicFile::Result> failures = writer.writeFailures();
    // The dialog flag is true only when the update succeeded with no failures. Otherwise it is
    // sent as false.
    emit sgShowCorelDialog(updated && failures.isEmpty());
    if (failures.isEmpty())
        return;
    // When nothing was updated, only the first failure is reported, under a fixed application
    // name.
    if (!updated) {
        emit sgShowWriteFailure(writeFailureText(failures.first(), QStringLiteral("Corel")));
        return;
    }
    // The updated names are joined in the locale's list style, for example "A and B" in English.
    const QString changed = QLocale().createSeparatedList(writer.updatedApplications());
    QStringList sentences{
        tr("You've made a change to the current printer profile used by Tandrel Dovrela in %1.  You must "
           "restart %1 for this change to take effect.")
            .arg(changed)};
    const QStringList applications = writer.failedApplications();
    // Failures are matched to application names by index. When there are fewer names than
    // failures, the fixed name is used.
    for (int i = 0; i < failures.size(); ++i)
        sentences << writeFailureText(failures.at(i), applications.value(i, QStringLiteral("Corel")));
    // Sentences are separated by blank lines.
    emit sgShowWriteFailure(sentences.join(QStringLiteral("\n\n")));
}

QString PrintDTPPageModel::writeFailureText(const AtomicFile::Result& failure, const QString& application)
{
    // Shown in the platform's native path form.
    const QString file = QDir::toNativeSeparators(failure.path);
    switch (failure.failure) {
    case AtomicFile::Failure::DiskFull:
        return tr("Your %1 settings were not changed because the disk is full: %2 was left as it was. "
                  "Make room on the disk, then tick the box again.")
            .arg(application, file);
    case AtomicFile::Failure::FolderNotWritable:
        return tr("Your %1 settings were not changed because %2 may not be written.").arg(application, file);
    // Any other failure kind gets the general wording.
    default:
        return tr("Your %1 settings were not changed because %2 could not be written.")
            .arg(application, file);
    }
}
