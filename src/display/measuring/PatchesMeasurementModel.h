#pragma once

#include "IPatchesMeasurementModel.h"
#include "MeasurementDevice.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QColor>
#include <QList>
#include <QObject>

class DisplayBranchData;
class IBrondoDriver;
class IColorTransform;
class IKelM2Driver;
class IMeasurementLogger;
class IUtilities;
class IZqLaptopIFSDKWrapper;

// The display branch's patch measurement loop: asks the page on screen to show a colour (sgDisplayColor),
// waits the settle time, measures it with the instrument and goes on with the next patch until the list
// is done, the caller stops it or the instrument fails. Every run ends with exactly one result signal and
// leaves no connection behind. GUI thread only.
class PatchesMeasurementModel : public QObject, public IPatchesMeasurementModel
{
    Q_OBJECT
    Q_INTERFACES(IPatchesMeasurementModel)

public:
    // The share of the laptop module's progress scale the patches cover.
    static constexpr double MAX_MEASUREMENT_PROGRESS = 75.0;
    // The laptop calibration module of another edition.
    static constexpr int LAPTOP_SENSOR_DEVICE = 5;

    PatchesMeasurementModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                            IColorTransform* colorTransform, IMeasurementLogger* measurementLogger,
                            IUtilities* utilities, IKelM2Driver* kelm2Driver,
                            IZqLaptopIFSDKWrapper* laptopWrapper);
    ~PatchesMeasurementModel() override;

    bool measurePatches(QList<PatchInfo> patches, bool turnOffEffects) override;
    void measureSinglePatchDoNotUpdateDisplay(bool turnOffEffects) override;
    void stopMeasurePatches() override;
    void reset() override;

    bool isRunning() const { return listening; }
    int settleTimeMs() const { return settleTime; }

signals:
    void sgDisplayColor(QColor color);
    void sgMeasurementsSuccessful(QList<PatchInfo> patches);
    void sgSingleMeasurementsSuccessful(PatchMeasurementData patchMeasured);
    void sgMeasurementError();

private slots:
    void measurementFinished();
    void onMeasurementRecieved(QList<PatchMeasurementData> patchMeasurements,
                               MeasurementDevice measurementDevice);
    void measurementSinglePatchFinished();
    void onDriverError(int error);
    void onDeviceState();

protected:
    MeasurementDevice device() const;

    DisplayBranchData* branchData;
    IBrondoDriver* driver;
    IKelM2Driver* kelm2Driver;
    IZqLaptopIFSDKWrapper* laptopWrapper;
    IColorTransform* colorTransform;
    IMeasurementLogger* measurementLogger;
    IUtilities* utilities;
    int effectsRestorePeriod = 0;
    int completedRuns = 0;
    QList<PatchInfo> patches;
    PatchMeasurementData singleResult;
    int currentIndex = 0;
    bool stopRequested = false;
    bool singleMeasurement = false;
    bool savedEffectsState = false;
    bool turnOffEffects = true;
    int settleTime = 300;
    int resultsForCurrentPatch = 0;

private:
    void registerListeners();
    void unregisterPageShownListeners();
    void measureNextPatch(MeasurementDevice measurementDevice, bool updateDisplay);
    void storePatch(PatchMeasurementData const& data);
    // Ends the run in flight with the error signal, leaving no connection behind.
    void endWithError();
    void cleanAndEmitSuccesMeasurements(QList<PatchInfo> const& list);
    void cleanAndEmitSuccesSingleMeasurement(PatchMeasurementData const& data);
    void enableAeroEffect(bool enable);
    bool connectKELM2Device();

    bool listening = false;
    bool awaitingResult = false;
};
