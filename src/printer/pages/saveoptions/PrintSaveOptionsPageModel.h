/*
 * Declares the save-options model, which shares PrinterBranchData by reference with the other
 * printer pages, so later pages see its writes. The base model and the record manager are optional
 * pointers. Without a base, every page is shown, and without records, no paper counts as profiled
 * before.
 */
#pragma once

#include "IPrintSaveOptionsPageModel.h"

#include <QObject>

class IDeviceProfileRecordManager;
class PrinterBranchData;

// Paper type, notes and file name of the profile before it is built; warns when the printer already has
// a profile for the paper.
class PrintSaveOptionsPageModel : public QObject, public IPrintSaveOptionsPageModel
{
    Q_OBJECT

public:
    PrintSaveOptionsPageModel(IWizardPageModel* baseModel, PrinterBranchData& data,
                              IDeviceProfileRecordManager* records);
    ~PrintSaveOptionsPageModel() override;

    bool shouldShowPage(PageAction action) override;
    // Printer + "_" + paper type + ".icc".
    QString getProfileDefaultFilename() const;
    QString getProfileFullPath() const;
    // True only when the record manager's paper list for the current printer contains the type.
    bool paperTypeProfiledBefore(const QString& paperType) const;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetProfileFilename(QString profileFilename);
    void sgSetPaperType(QString paperType);
    void sgPaperProfiledBeforeError(bool showErrorMsg);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onPaperTypeTextChanged(QString paperType) override;
    void onPaperTypeEditingFinished(QString paperType) override;
    void onProfileNotesEditingFinished(QString notes) override;
    void onProfileFilenameEditingFinished(QString fileName) override;

private:
    // Sets the file name and its profile-folder path together, so the two never disagree.
    void setFileName(const QString& fileName);

    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;
    IDeviceProfileRecordManager* mRecords;
};
