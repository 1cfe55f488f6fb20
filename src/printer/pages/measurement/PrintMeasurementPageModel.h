#pragma once

#include "IPrintMeasurementPageModel.h"
#include "MeasurementDevice.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"
#include "PatchState.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

class IBrondoDriver;
class IBrondoSettings;
class IColorTransform;
class IMeasurementLogger;
class IUtilities;
class PrinterBranchData;
class QWidget;
struct ModelConfiguration;

// The chart measurement page: the spectrophotometer in strip mode, one scan per chart column (read from
// the column's far end), every patch checked against its target by CIE76 difference, the measurements
// stored into the pass's chart, column after column until the whole chart is read. A column shorter than
// the others (the chart's last) is scanned and checked like any other.
class PrintMeasurementPageModel : public QObject, public IPrintMeasurementPageModel
{
    Q_OBJECT

public:
    // Owns the configuration (first flag: second pass; second flag: validation; integer: current column).
    PrintMeasurementPageModel(IWizardPageModel* baseModel, PrinterBranchData& data, IUtilities* utilities,
                              IBrondoDriver& driver, IBrondoSettings* settings, IMeasurementLogger* logger,
                              ModelConfiguration* configuration, IColorTransform* transform);
    ~PrintMeasurementPageModel() override;

    bool shouldShowPage(PageAction action) override;
    void importDataFile() override;
    void testColumnComplete(bool pass) override;
    void onMonitorIndex(int monitorIndex) override;
    void onSetPatchMeasurementMode(bool isInPatchMeasurementModeValue) override;

    int currentColumn() const;
    // Columns of the pass's chart, the last one possibly shorter.
    int columnCount() const;
    bool allColumnsRead() const { return mAllColumnsRead; }
    static QString columnErrorText();

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetTargetPatchColors(int patchesPerColumn, QList<QColor> targetPatchColors);
    void sgColumnReadingComplete(int columnIndex, QList<PatchState> patchesState);
    void sgSetMeasurementStatus(QString statusMessage, bool isNextButtonEnabled);
    void sgFinishReadingAllPatches(bool bFinish);
    void sgPageFlavor(PrintPageFlavor flav);
    void sgGoBack();

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onDeviceState();
    void onColumnMeasurementComplete(QList<PatchMeasurementData> measurements, MeasurementDevice device);
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);

private:
    QList<PatchInfo>& getChartPatchesToUse();
    QList<QColor> getTargetPatchColors();
    // Patches in column c of the pass's chart (the last column may hold fewer).
    int patchesInColumn(int column);
    bool checkMeasuredPatches(QList<PatchMeasurementData>& measurements);
    void storePatch(int index, const PatchMeasurementData& measurement);
    bool isFinishedReadingAllColumns();
    void completeIfFinished(bool logAll);
    void checkPrinterValidation();
    void prepareInstrument();
    void readValues(const QStringList& fields, int row);
    void logInfoPatches(const PatchMeasurementData& target, const PatchMeasurementData& measured,
                        double deltaE, int index);
    void logMeasuredPatches(const QList<PatchMeasurementData>& measurements, int column);
    void logAllMeasuredPatches();
    void registerPageShownListeners();
    void removePageShownListeners();

    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;
    IUtilities* mUtilities;
    IBrondoDriver& mDriver;
    IBrondoSettings* mSettings;
    IMeasurementLogger* mLogger;
    ModelConfiguration* mConfiguration;
    IColorTransform* mTransform;
    bool mPatchMeasurementMode = false;
    bool mNoDeviceMode = false;
    bool mAllColumnsRead = false;
    QString mColumnErrorText;
    QList<QColor> mTargetColors;
    int mMonitorIndex = 0;
    QList<QMetaObject::Connection> mPageShownConnections;
};
