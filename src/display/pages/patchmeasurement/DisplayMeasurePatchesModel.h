#pragma once

#include "IWizardPageModel.h"
#include "Kelm2CalibrationStatus.h"
#include "PatchInfo.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IColorTransform;
class IDisplayUtility;
class IMeasurementLogger;
class IPatchesMeasurementModel;
class IProfileTargetGeneration;
class IUtilities;
class IZqLaptopIFSDKWrapper;
class QWidget;

// The profiling page of the display branch: asks the run's display-profile object for its two patch
// sets, has each measured full screen by the branch's loop and hands target RGB and measured XYZ back
// (and to the run's CxF3 document). Then the check round: the calibration so far is loaded into the
// display's video LUT, the check greys are measured, the LUT is restored and the readings handed over
// (they stay out of the CxF3 document). The view is the full-screen patch window, which calls in here.
class DisplayMeasurePatchesModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    // Expected patches of both sets, and of the check round after them.
    static constexpr int DEFAULT_TOTAL_PATCHES = 119;
    static constexpr int DEFAULT_CHECK_PATCHES = 20;
    // Expected duration of both sets, in ms.
    static constexpr int DEFAULT_DURATION_MS = 300000;
    // patchSetIndex of the check round.
    static constexpr int CHECK_SET = 3;

    DisplayMeasurePatchesModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                               IBrondoSettings* settings, IColorTransform* colorTransform,
                               IMeasurementLogger* measurementLogger,
                               IProfileTargetGeneration* targetGeneration, IUtilities* utilities,
                               IPatchesMeasurementModel* patchesMeasurement,
                               IZqLaptopIFSDKWrapper* laptopWrapper, IDisplayUtility* displayUtility);
    ~DisplayMeasurePatchesModel() override;

    bool shouldShowPage(PageAction action) override;

    void startMeasure();
    void stopMeasurePatches();
    int getMonitorIndex() const;
    void showMessageBox(const QString& title, const QString& text, bool, QWidget* parent);
    void setPatchesToMeasure(const QList<PatchInfo>& list) { patchesToMeasure = list; }
    void reset();
    void resetPatchData();
    void handleDeviceConnectionLost();
    void reportErrorAndGoBack(Kelm2CalibrationStatus status);
    bool setLUTs() { return true; }
    bool unsetLUTs() { return true; }

    bool isStopped() const { return stopped; }
    int patchSet() const { return patchSetIndex; }
    int shownPatches() const { return patchesShown; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgMeasurementsDone(bool isSuccessMeasurements);
    void sgDisplayColor(QColor color);
    void sgStatusMessage(QString message);
    void sgBadMeasurementReceived();
    void sgLaptopError(Kelm2CalibrationStatus calibrationStatus);
    void sgGoBack();

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private slots:
    void onDeviceState();
    void onDisplayColor(QColor color);
    void onMeasurementsSuccessful(QList<PatchInfo> list);

public slots:
    void onMeasurementError();
    void onPowerError();
    void onLidError();
    void onSuspendError();
    void onMeasuremetLimitError();

private:
    void registerListeners();
    void unregisterPageShownListeners();
    // Only the loop's answers: the page stops listening to a run that has ended for it.
    void disconnectLoop();
    void measureNextPatchSet();
    bool setNextDisplayTarget(QList<PatchInfo>& list);
    void measureCheckSet();
    void restoreLut();
    void logSet(const QList<PatchInfo>& list);
    // The run ends for the page: the loop's later answers no longer reach it.
    void finish(bool success);
    void stopWithStatus(int status);

    DisplayBranchData& branchData;
    IBrondoDriver* driver;
    IBrondoSettings* settings;
    IColorTransform* colorTransform;
    IMeasurementLogger* measurementLogger;
    IProfileTargetGeneration* targetGeneration;
    IUtilities* utilities;
    IPatchesMeasurementModel* patchesMeasurement;
    IZqLaptopIFSDKWrapper* laptopWrapper;
    IDisplayUtility* displayUtility;

    bool stopped = false;
    QList<PatchInfo> patchesToMeasure;
    int expectedDuration = DEFAULT_DURATION_MS;
    int patchesShown = 0;
    int patchSetIndex = 0;
    bool listening = false;
    bool loopConnected = false;
    // The video LUT the display had before the check round's ramps were loaded.
    QVector<unsigned short> savedLut;
    bool lutLoaded = false;
};
