/*
 * Keeps the branch data's paper type, notes, file name and profile path in step with the
 * save-options page. The view's edits arrive as slots, and the model answers with the file name,
 * the paper type and the already-profiled warning. The file name follows the paper type only while
 * it still equals the default.
 */
#include "PrintSaveOptionsPageModel.h"

#include "IDeviceProfileRecordManager.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"

PrintSaveOptionsPageModel::PrintSaveOptionsPageModel(IWizardPageModel* baseModel, PrinterBranchData& data,
                                                     IDeviceProfileRecordManager* records)
    : mBaseModel(baseModel), mData(data), mRecords(records)
{
    // Signal-to-signal forwarding: a completion from the base model is re-emitted as this model's
    // own, and that is the only way this class emits sgPageCompleted.
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintSaveOptionsPageModel::~PrintSaveOptionsPageModel() = default;

bool PrintSaveOptionsPageModel::shouldShowPage(PageAction action)
{
    return mBaseModel ? mBaseModel->shouldShowPage(action) : true;
}

QString PrintSaveOptionsPageModel::getProfileDefaultFilename() const
{
    return mData.deviceName + QLatin1Char('_') + mData.paperType +
           ProfileFileUtility::getProfileFileExtension();
}

QString PrintSaveOptionsPageModel::getProfileFullPath() const
{
    return ProfileFileUtility::profileFilePath(getProfileDefaultFilename());
}

bool PrintSaveOptionsPageModel::paperTypeProfiledBefore(const QString& paperType) const
{
    return mRecords && mRecords->getProfiledPaperListForPrinter(mData.deviceName).contains(paperType);
}

// The path stays inside the profile folder whatever the name holds.
void PrintSaveOptionsPageModel::setFileName(const QString& fileName)
{
    mData.profileFileName = fileName;
    mData.profilePath = ProfileFileUtility::profileFilePath(fileName);
}

// Each time the page is shown, the file name is reset to the default built from the current
// printer and paper.
void PrintSaveOptionsPageModel::onPageShown(PageAction)
{
    setFileName(getProfileDefaultFilename());
    emit sgSetProfileFilename(mData.profileFileName);
    emit sgSetPaperType(mData.paperType);
}

void PrintSaveOptionsPageModel::onPreviousPageClicked() {}

void PrintSaveOptionsPageModel::onNextPageClicked() {}

void PrintSaveOptionsPageModel::onPaperTypeTextChanged(QString paperType)
{
    emit sgPaperProfiledBeforeError(paperTypeProfiledBefore(paperType));
    // Compared before the paper type changes, because the default depends on it. With the file
    // "P_Gloss" plus extension and the paper Gloss, typing Matte gives "P_Matte" plus extension,
    // while a name the user typed stays as it is.
    const bool wasDefault = mData.profileFileName == getProfileDefaultFilename();
    mData.paperType = paperType;
    if (wasDefault) {
        setFileName(getProfileDefaultFilename());
        emit sgSetProfileFilename(mData.profileFileName);
    }
}

void PrintSaveOptionsPageModel::onPaperTypeEditingFinished(QString paperType)
{
    emit sgPaperProfiledBeforeError(paperTypeProfiledBefore(paperType));
}

void PrintSaveOptionsPageModel::onProfileNotesEditingFinished(QString notes)
{
    mData.profileNotes = notes;
}

void PrintSaveOptionsPageModel::onProfileFilenameEditingFinished(QString fileName)
{
    setFileName(fileName);
}
