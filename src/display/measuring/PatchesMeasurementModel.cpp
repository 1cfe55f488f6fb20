/*
 * Runs the display patch measurement loop, which ends a run with exactly one result or error
 * signal. measurePatches or measureSinglePatchDoNotUpdateDisplay connects to the driver, resets
 * the cursor and starts measureNextPatch. That method asks the page to show the colour, waits the
 * settle time and starts the instrument. The driver's answer comes back through
 * onMeasurementRecieved, storePatch and measurementFinished, which loops to the next patch. Every
 * exit goes through endWithError or a cleanAndEmit method, which drop the driver connections,
 * reset the cursor and restore the desktop effects. The listening and awaitingResult flags decide
 * which driver signals still count.
 */
#include "PatchesMeasurementModel.h"

#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IColorTransform.h"
#include "IMeasurementLogger.h"
#include "IUtilities.h"
#include "Utilities.h"

PatchesMeasurementModel::PatchesMeasurementModel(DisplayBranchData& data, IBrondoDriver* brondoDriver,
                                                 IColorTransform* transform, IMeasurementLogger* logger,
                                                 IUtilities* utils, IKelM2Driver* kelm2,
                                                 IZqLaptopIFSDKWrapper* laptop)
    : branchData(&data), driver(brondoDriver), kelm2Driver(kelm2), laptopWrapper(laptop),
      colorTransform(transform), measurementLogger(logger), utilities(utils)
{
    // The metatype is registered before any signal that carries PatchInfo can be emitted.
    PatchInfo::registerMetaType();
}

PatchesMeasurementModel::~PatchesMeasurementModel()
{
    unregisterPageShownListeners();
}

MeasurementDevice PatchesMeasurementModel::device() const
{
    return MeasurementDevice(branchData->deviceSupported);
}

// Connects before resetting, so a driver answer to an earlier run that arrives later still meets
// the awaitingResult guard.
bool PatchesMeasurementModel::measurePatches(QList<PatchInfo> list, bool effectsOff)
{
    registerListeners();
    reset();
    patches.clear();
    singleMeasurement = false;
    resultsForCurrentPatch = 0;

    if (device() == LAPTOP_SENSOR_DEVICE && !connectKELM2Device()) {
        unregisterPageShownListeners();
        if (turnOffEffects)
            enableAeroEffect(true);
        emit sgMeasurementError();
        return false;
    }

    for (const PatchInfo& patch : std::as_const(list))
        patches.append(patch);

    turnOffEffects = effectsOff;
    if (turnOffEffects)
        enableAeroEffect(false);
    // A projector keeps effects off across more runs: it uses 2, other monitors use 1 (traced in
    // cleanAndEmitSuccesMeasurements).
    effectsRestorePeriod = branchData->monitorType == MONITOR_TYPE_PROJECTOR ? 2 : 1;
    // The settle time is read again for each list run; a single measurement reuses the last value
    // read, or the default of 300.
    settleTime = BrondoSettings::getInstance()->getSettleTime();

    if (patches.isEmpty()) {
        // Nothing to measure: the run ends at once, as a finished one.
        unregisterPageShownListeners();
        emit sgMeasurementsSuccessful(patches);
        return true;
    }
    // The display is updated for list runs; a single measurement measures whatever is on screen
    // now.
    measureNextPatch(device(), true);
    return true;
}

// The patch list and currentIndex are left alone; the result goes out through
// sgSingleMeasurementsSuccessful instead.
void PatchesMeasurementModel::measureSinglePatchDoNotUpdateDisplay(bool effectsOff)
{
    registerListeners();
    reset();
    turnOffEffects = effectsOff;
    if (turnOffEffects)
        enableAeroEffect(false);
    singleMeasurement = true;
    Utilities::XSysSleep(static_cast<unsigned long>(qMax(0, settleTime)));
    measureNextPatch(device(), false);
}

void PatchesMeasurementModel::stopMeasurePatches()
{
    stopRequested = true;
}

void PatchesMeasurementModel::reset()
{
    currentIndex = 0;
    stopRequested = false;
    singleMeasurement = false;
}

// Can be called again safely: the listening flag and Qt::UniqueConnection keep the connections
// from being doubled. If the driver is not a QObject, listening stays false and every guarded slot
// ignores the driver.
void PatchesMeasurementModel::registerListeners()
{
    if (listening)
        return;
    auto* driverObject = dynamic_cast<QObject*>(driver);
    if (!driverObject)
        return;
    connect(driverObject, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
            this, SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)),
            Qt::UniqueConnection);
    connect(driverObject, SIGNAL(sgMeasurementError(int)), this, SLOT(onDriverError(int)),
            Qt::UniqueConnection);
    // An instrument lost during a measurement never answers: its state change ends the run.
    connect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
    listening = true;
}

// awaitingResult is cleared even when nothing is connected, so no later driver signal can count
// for a run that has ended.
void PatchesMeasurementModel::unregisterPageShownListeners()
{
    awaitingResult = false;
    if (!listening)
        return;
    listening = false;
    if (auto* driverObject = dynamic_cast<QObject*>(driver))
        disconnect(driverObject, nullptr, this, nullptr);
}

void PatchesMeasurementModel::measureNextPatch(MeasurementDevice measurementDevice, bool updateDisplay)
{
    // The colour is shown only when no result has yet been stored for the current patch.
    if (updateDisplay && resultsForCurrentPatch == 0 && currentIndex < patches.size()) {
        // The receivers have the colour on screen when the signal returns; only then the settle wait.
        emit sgDisplayColor(patches.at(currentIndex).color);
        if (!listening)
            return; // stopped from a receiver
        Utilities::XSysSleep(static_cast<unsigned long>(qMax(0, settleTime)));
    }
    if (measurementDevice == LAPTOP_SENSOR_DEVICE || !driver || !branchData->deviceReady) {
        // No instrument to ask (the laptop module has no implementation here): nothing would ever answer.
        endWithError();
        return;
    }
    // This is set before the call because a driver may answer synchronously, from inside
    // startMeasurement.
    awaitingResult = true;
    // If the answer or the end of the run already came inside the call, awaitingResult is false
    // and the run is not ended a second time.
    if (!driver->startMeasurement(measurementDevice) && awaitingResult)
        endWithError();
}

void PatchesMeasurementModel::onMeasurementRecieved(QList<PatchMeasurementData> measurements,
                                                    MeasurementDevice measurementDevice)
{
    Q_UNUSED(measurementDevice);
    // Only a set of exactly one measurement that was awaited is used; stale, duplicate or
    // multi-patch sets are dropped.
    if (!listening || !awaitingResult || measurements.size() != 1)
        return;
    awaitingResult = false;

    PatchMeasurementData data = measurements.first();
    if (data.isSpectralDataAvailable()) {
        if (measurementLogger) {
            // Each spectral value is logged with 4 significant digits and three spaces, all on one
            // log line.
            for (double value : std::as_const(data.spectralData))
                measurementLogger->writeWithNoLineEnding(QString::number(value, 'g', 4) +
                                                         QStringLiteral("   "));
        }
        if (colorTransform) {
            // XYZ and Lab are both computed against the branch's white point. Data without
            // spectral values is stored as the driver sent it.
            colorTransform->convertSpectral2XYZ_Tessacore_Emissive(data, branchData->whitePoint());
            colorTransform->convertSpectral2Lab_Tessacore_Emissive(data, branchData->whitePoint());
        }
        if (data.L == -1.0 && measurementLogger)
            measurementLogger->writeWithNoLineEnding(QStringLiteral("-1 lab detected.\n"));
    }
    resultsForCurrentPatch += 1;
    storePatch(data);
}

void PatchesMeasurementModel::storePatch(PatchMeasurementData const& data)
{
    if (singleMeasurement) {
        singleResult = data;
        cleanAndEmitSuccesSingleMeasurement(singleResult);
        return;
    }
    if (currentIndex < patches.size())
        patches[currentIndex].setMeasuredColor(data);
    measurementFinished();
}

void PatchesMeasurementModel::measurementFinished()
{
    // Completion is checked before the stop request, so a stop that arrives during the last patch
    // still ends in success. Example: with 3 patches at index 2, 2 + 1 >= 3 finishes the run.
    if (currentIndex + 1 >= patches.size()) {
        cleanAndEmitSuccesMeasurements(patches);
        return;
    }
    if (stopRequested) {
        endWithError();
        return;
    }
    // After a stored result the count is always 1, so the cursor moves on. measureNextPatch then
    // shows the next colour because the count is back to 0.
    if (resultsForCurrentPatch == 1) {
        currentIndex += 1;
        resultsForCurrentPatch = 0;
    }
    measureNextPatch(device(), true);
}

void PatchesMeasurementModel::measurementSinglePatchFinished()
{
    unregisterPageShownListeners();
    emit sgSingleMeasurementsSuccessful(singleResult);
}

void PatchesMeasurementModel::onDriverError(int error)
{
    Q_UNUSED(error);
    if (!listening)
        return;
    endWithError();
}

void PatchesMeasurementModel::onDeviceState()
{
    // The device is checked only while a result is awaited; a state change between patches is
    // ignored.
    if (!listening || !awaitingResult || !driver)
        return;
    if (!driver->isDeviceConnected(device()))
        endWithError();
}

void PatchesMeasurementModel::endWithError()
{
    unregisterPageShownListeners();
    reset();
    if (turnOffEffects)
        enableAeroEffect(true);
    emit sgMeasurementError();
}

void PatchesMeasurementModel::cleanAndEmitSuccesMeasurements(QList<PatchInfo> const& list)
{
    unregisterPageShownListeners();
    const QList<PatchInfo> measured = list;
    // With a period of 2, successful runs take completedRuns from 0 to 1, then to 2. The third run
    // restores the effects and goes back to 0. With a period of 1, effects come back every second
    // run.
    if (completedRuns < effectsRestorePeriod) {
        completedRuns += 1;
    } else {
        if (turnOffEffects)
            enableAeroEffect(true);
        completedRuns = 0;
    }
    // The cursor is reset before the signal, so a receiver can start the next run from its slot.
    reset();
    emit sgMeasurementsSuccessful(measured);
}

void PatchesMeasurementModel::cleanAndEmitSuccesSingleMeasurement(PatchMeasurementData const& data)
{
    unregisterPageShownListeners();
    if (turnOffEffects)
        enableAeroEffect(true);
    singleMeasurement = false;
    emit sgSingleMeasurementsSuccessful(data);
}

void PatchesMeasurementModel::enableAeroEffect(bool enable)
{
    if (!utilities)
        return;
    // The original state is saved only at the start of a cycle (completedRuns 0). Later runs,
    // which find the effects already off, do not overwrite the saved "on" with "off".
    if (!enable) {
        if (completedRuns == 0)
            savedEffectsState = utilities->isAeroEnable();
        if (utilities->isAeroEnable())
            utilities->enableAero(false);
    } else if (savedEffectsState && !utilities->isAeroEnable()) {
        utilities->enableAero(true);
    }
}

// This always fails: it sets the branch's laptop sensor status and logs the error, so
// measurePatches ends with sgMeasurementError.
bool PatchesMeasurementModel::connectKELM2Device()
{
    // The laptop calibration module belongs to another edition; without it nothing can be measured.
    branchData->laptopSensorStatus = 15;
    if (measurementLogger)
        measurementLogger->error(QStringLiteral("PatchesMeasurementModel::connectKELM2Device"),
                                 QStringLiteral("Error connecting to KELM2 Device"));
    return false;
}
