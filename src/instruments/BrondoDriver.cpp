/*
 * Wraps an SDK adapter for the colour instruments. Connection, mode and calibration queries go
 * through to the adapter, and its signals arrive in onDeviceState and onMeasurementSetReceived,
 * which turns measurement sets into PatchMeasurementData lists. It also runs the instrument LED as
 * a small state machine: the begin and end methods set mPhase and mWrongPosition, and
 * enterMeasurementPhase maps that state to one LED call. A single-shot timer returns the done
 * state to idle. initializeDriver has to run first, since it records the device that state and
 * measurement handling compare against.
 */
#include "BrondoDriver.h"

#include "IZqMeasurementSetWrapper.h"

#include <QMetaObject>
#include <QTimer>

#include <memory>

BrondoDriver::BrondoDriver(IBrondoSDKWrapper* adapter, QObject* parent)
    : QObject(parent), mAdapter(adapter), mPhaseTimer(new QTimer(this))
{
    // Single-shot, so the done LED drops back to idle once, MEASUREMENT_DONE_MS after a
    // measurement ends.
    mPhaseTimer->setSingleShot(true);
    if (QObject* object = adapterObject()) {
        // Parenting makes Qt delete the adapter with the driver; an adapter that is not a QObject
        // is neither owned nor connected here.
        object->setParent(this);
    }
    registerListeners();
}

QObject* BrondoDriver::adapterObject() const
{
    return dynamic_cast<QObject*>(mAdapter);
}

void BrondoDriver::registerListeners()
{
    if (QObject* adapter = adapterObject()) {
        // The adapter's signals are reached by name, since only its QObject side is known here; a
        // signature that does not match fails at run time with a warning, not at compile time.
        connect(adapter, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        connect(adapter, SIGNAL(sgMeasurementSetReceived(IZqMeasurementSetWrapper*, MeasurementDevice)), this,
                SLOT(onMeasurementSetReceived(IZqMeasurementSetWrapper*, MeasurementDevice)));
        // Measurement errors are passed on signal to signal, with the code unchanged.
        connect(adapter, SIGNAL(sgMeasurementError(int)), this, SIGNAL(sgMeasurementError(int)));
    }
    connect(mPhaseTimer, &QTimer::timeout, this, &BrondoDriver::onMeasurementPhaseTimeout);
}

void BrondoDriver::initializeDriver(MeasurementDevice device)
{
    mDevice = device;
    // mDevice is stored before the adapter starts, so device-state and measurement-set signals
    // have a device to compare against.
    mAdapter->initializeDriver();
    mInitialized = true;
}

bool BrondoDriver::isDriverInitialized()
{
    return mInitialized;
}

void BrondoDriver::doReceiveInBackground(bool background)
{
    mAdapter->doReceiveInBackground(background);
}

bool BrondoDriver::getReceiveInBackground()
{
    return mAdapter->getReceiveInBackground();
}

bool BrondoDriver::isDeviceConnected(MeasurementDevice device)
{
    // A device counts as connected only when it is available, enabled and connected at once; the
    // checks stop at the first false.
    return mAdapter->isAvailable(device) && mAdapter->isEnabled(device) && mAdapter->isConnected(device);
}

bool BrondoDriver::deviceAvailable(MeasurementDevice device)
{
    return mAdapter->isAvailable(device);
}

bool BrondoDriver::deviceEnabled(MeasurementDevice device)
{
    return mAdapter->isEnabled(device);
}

bool BrondoDriver::enableDevice(MeasurementDevice device)
{
    return mAdapter->enable(device);
}

bool BrondoDriver::deviceSupportsAmbient() const
{
    return false;
}

bool BrondoDriver::isDeviceReadyToCalibrate(MeasurementDevice device)
{
    // Any status other than 0 means not ready. A connected device with status 0 is ready, except
    // that DEVICE_TANDREL must also report no current mode.
    if (!isDeviceConnected(device) || mAdapter->getCalibrationStatus(device) != 0) {
        return false;
    }
    return device != DEVICE_TANDREL || mAdapter->getCurrentMode(device).isEmpty();
}

int BrondoDriver::getCalibrationStatus(MeasurementDevice device)
{
    // A disconnected device reports 0, the same as a connected device with status 0.
    return isDeviceConnected(device) ? mAdapter->getCalibrationStatus(device) : 0;
}

bool BrondoDriver::isInMode(MeasurementDevice device, const QString& mode)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    // Emissive-only means the device lists neither the patch nor the strip mode; a device offering
    // either is never emissive-only, even when its current mode is emissive.
    if (mode == QLatin1String(DEVICE_MODE_EMISSIVE)) {
        const QStringList modes = mAdapter->getModes(device);
        if (modes.contains(QLatin1String(DEVICE_MODE_PATCH)) ||
            modes.contains(QLatin1String(DEVICE_MODE_STRIP))) {
            return false;
        }
    }
    return mAdapter->getCurrentMode(device) == mode;
}

bool BrondoDriver::isDeviceReadyToMeasurePatch(MeasurementDevice device)
{
    return isInMode(device, QLatin1String(DEVICE_MODE_PATCH));
}

bool BrondoDriver::isDeviceReadyToMeasureStrip(MeasurementDevice device)
{
    return isInMode(device, QLatin1String(DEVICE_MODE_STRIP));
}

bool BrondoDriver::isDeviceInEmissiveOnlyMode(MeasurementDevice device)
{
    return isInMode(device, QLatin1String(DEVICE_MODE_EMISSIVE));
}

bool BrondoDriver::isDeviceInAmbientMode(MeasurementDevice device)
{
    return isInMode(device, QLatin1String(DEVICE_MODE_AMBIENT));
}

bool BrondoDriver::isDeviceReadyToMeasureEmissivePatch(MeasurementDevice device)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    // A device with fewer than two modes has nothing to switch and counts as ready; with one mode
    // listed this gives true, while two or more modes need the current one to be emissive.
    return mAdapter->getModes(device).size() < 2 ||
           mAdapter->getCurrentMode(device) == QLatin1String(DEVICE_MODE_EMISSIVE);
}

bool BrondoDriver::isDeviceInReflAndEmissiveMode(MeasurementDevice device)
{
    // Devices other than these two pass every mode check.
    if (device != DEVICE_TANDREL && device != DEVICE_Q9D3) {
        return true;
    }
    if (!isDeviceConnected(device)) {
        return false;
    }
    // Q9D3 is judged by its current mode, Tandrel by whether patch is among its modes.
    if (device == DEVICE_Q9D3) {
        return mAdapter->getCurrentMode(device) == QLatin1String(DEVICE_MODE_EMISSIVE);
    }
    return mAdapter->getModes(device).contains(QLatin1String(DEVICE_MODE_PATCH));
}

bool BrondoDriver::isDeviceInOneOfAllowedModes(MeasurementDevice device, DeviceDialPosition position)
{
    QList<DeviceDialPosition> positions{position};
    // On Q9D3 the measure position also accepts the projector position, that is, emissive-only
    // mode.
    if (position == DIAL_POSITION_MEASURE && device == DEVICE_Q9D3) {
        positions.append(DIAL_POSITION_PROJECTOR);
    }
    return isDeviceInOneOfAllowedModes(device, positions);
}

bool BrondoDriver::isDeviceInOneOfAllowedModes(MeasurementDevice device, QList<DeviceDialPosition> positions)
{
    if (device != DEVICE_TANDREL && device != DEVICE_Q9D3) {
        return true;
    }
    // The positions are alternatives: the first whose mode check passes gives true, and unknown
    // positions never match.
    for (DeviceDialPosition position : qAsConst(positions)) {
        switch (position) {
        case DIAL_POSITION_AMBIENT:
            if (isDeviceInAmbientMode(device)) {
                return true;
            }
            break;
        case DIAL_POSITION_PROJECTOR:
            if (isDeviceInEmissiveOnlyMode(device)) {
                return true;
            }
            break;
        case DIAL_POSITION_MEASURE:
            if (isDeviceInReflAndEmissiveMode(device)) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

bool BrondoDriver::getCalibrationMatrices()
{
    return false;
}

bool BrondoDriver::getSerialNumber(MeasurementDevice device, QString& serial)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    // serial is written only when the device is connected; otherwise it keeps the caller's value.
    serial = mAdapter->getSerialNumber(device);
    return true;
}

bool BrondoDriver::startDeviceCalibration(MeasurementDevice device)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    // Status 1 skips the calibrate call but still returns true; any other status starts a
    // calibration.
    if (mAdapter->getCalibrationStatus(device) != 1) {
        mAdapter->calibrate(device);
    }
    return true;
}

bool BrondoDriver::setDeviceToMeasurePatch()
{
    // Patch and strip modes are always set on DEVICE_TANDREL, whichever device was initialised.
    if (!isDeviceConnected(DEVICE_TANDREL)) {
        return false;
    }
    return mAdapter->setCurrentMode(QLatin1String(DEVICE_MODE_PATCH), DEVICE_TANDREL);
}

bool BrondoDriver::setDeviceToMeasureStrip()
{
    if (!isDeviceConnected(DEVICE_TANDREL)) {
        return false;
    }
    return mAdapter->setCurrentMode(QLatin1String(DEVICE_MODE_STRIP), DEVICE_TANDREL);
}

bool BrondoDriver::setDeviceToMeasureEmissivePatch(MeasurementDevice device)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    return mAdapter->setCurrentMode(QLatin1String(DEVICE_MODE_EMISSIVE), device);
}

bool BrondoDriver::setDeviceToMeasureAmbient(MeasurementDevice device)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    return mAdapter->setCurrentMode(QLatin1String(DEVICE_MODE_AMBIENT), device);
}

bool BrondoDriver::startMeasurement(MeasurementDevice device)
{
    if (!isDeviceConnected(device)) {
        return false;
    }
    // The phase is read once, so all three comparisons test the same value even if another thread
    // changes mPhase meanwhile.
    const int phase = mPhase.load();
    if (phase == PHASE_MEASUREMENT || phase == PHASE_AMBIENT || phase == PHASE_AMBIENT_IDLE) {
        // In these phases the LED flashes, and after FLASH_MS enterMeasurementPhase restores the
        // LED for whatever phase holds at that moment.
        mAdapter->flashLED();
        // The timer belongs to the driver's thread, also when a worker starts the measurement.
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(FLASH_MS, this, &BrondoDriver::enterMeasurementPhase); },
            Qt::AutoConnection);
    }
    // The flash is scheduled even when the measure call then fails; sgDeviceMeasuring is emitted
    // only on success.
    if (!mAdapter->measure(device)) {
        return false;
    }
    emit sgDeviceMeasuring();
    return true;
}

bool BrondoDriver::setCalibrationMatrix(MeasurementDevice device)
{
    return mAdapter->setPellanMatrix(device);
}

void BrondoDriver::enterMeasurementPhase()
{
    // A wrong position overrides every phase; the phase LED comes back when endWrongPosition calls
    // this method again.
    if (mWrongPosition) {
        mAdapter->setLEDWrongPosition();
        return;
    }
    // PHASE_IDLE and PHASE_AMBIENT_IDLE both fall to the default and show the idle LED.
    switch (mPhase.load()) {
    case PHASE_MEASUREMENT:
    case PHASE_AMBIENT:
        mAdapter->setLEDOff();
        break;
    case PHASE_MEASUREMENT_DONE:
        mAdapter->setLEDMeasurementDone();
        break;
    default:
        mAdapter->setLEDIdle();
        break;
    }
}

void BrondoDriver::beginMeasurementPhase()
{
    // A pending done-to-idle timeout is stopped first, so it cannot reset the new measurement
    // phase; re-entering measurement leaves the LED as it is.
    mPhaseTimer->stop();
    if (mPhase != PHASE_MEASUREMENT) {
        mPhase = PHASE_MEASUREMENT;
        enterMeasurementPhase();
    }
}

void BrondoDriver::endMeasurementPhase()
{
    endWrongPosition();
    if (mPhase == PHASE_MEASUREMENT) {
        mPhase = PHASE_MEASUREMENT_DONE;
        enterMeasurementPhase();
        // After MEASUREMENT_DONE_MS, onMeasurementPhaseTimeout moves done to idle, unless a new
        // measurement phase has stopped the timer.
        mPhaseTimer->start(MEASUREMENT_DONE_MS);
    }
}

void BrondoDriver::onMeasurementPhaseTimeout()
{
    // This check drops a timeout that arrives after another phase has taken over.
    if (mPhase == PHASE_MEASUREMENT_DONE) {
        mPhase = PHASE_IDLE;
        enterMeasurementPhase();
    }
}

void BrondoDriver::beginAmbientPhase()
{
    if (mPhase != PHASE_AMBIENT) {
        mPhase = PHASE_AMBIENT;
        enterMeasurementPhase();
    }
}

void BrondoDriver::endAmbientPhase()
{
    // Ending a phase also clears a wrong position, even when that phase was not the active one.
    endWrongPosition();
    if (mPhase == PHASE_AMBIENT) {
        mPhase = PHASE_IDLE;
        enterMeasurementPhase();
    }
}

void BrondoDriver::beginAmbientIdlePhase()
{
    if (mPhase != PHASE_AMBIENT_IDLE) {
        mPhase = PHASE_AMBIENT_IDLE;
        enterMeasurementPhase();
    }
}

void BrondoDriver::endAmbientIdlePhase()
{
    endWrongPosition();
    if (mPhase == PHASE_AMBIENT_IDLE) {
        mPhase = PHASE_IDLE;
        enterMeasurementPhase();
    }
}

void BrondoDriver::beginWrongPosition()
{
    if (!mWrongPosition) {
        mWrongPosition = true;
        enterMeasurementPhase();
    }
}

void BrondoDriver::endWrongPosition()
{
    if (mWrongPosition) {
        mWrongPosition = false;
        enterMeasurementPhase();
    }
}

void BrondoDriver::terminatePhase()
{
    // Unlike the begin and end methods, which act only on a change, this resets both parts of the
    // state and updates the LED every time.
    mWrongPosition = false;
    mPhase = PHASE_IDLE;
    enterMeasurementPhase();
}

void BrondoDriver::onDeviceState()
{
    // Only a change from disconnected to connected refreshes the LED, so a reconnected instrument
    // shows the current phase again; sgDeviceState is re-emitted on every adapter state signal.
    const bool connected = isDeviceConnected(mDevice);
    const bool cameBack = connected && !mWasConnected;
    mWasConnected = connected;
    if (cameBack) {
        enterMeasurementPhase();
    }
    emit sgDeviceState();
}

void BrondoDriver::onMeasurementSetReceived(IZqMeasurementSetWrapper* measurementSet,
                                            MeasurementDevice device)
{
    // The driver takes ownership of the set, and the unique_ptr deletes it on every return,
    // including sets from other instruments.
    std::unique_ptr<IZqMeasurementSetWrapper> set(measurementSet);
    // A set from DEVICE_Q9_DISPLAY is also accepted when the driver was initialised for
    // DEVICE_Q9_VELKO or DEVICE_Q9_PELLAN.
    const bool ownInstrument =
        device == mDevice ||
        (device == DEVICE_Q9_DISPLAY && (mDevice == DEVICE_Q9_VELKO || mDevice == DEVICE_Q9_PELLAN));
    if (!set || !ownInstrument) {
        return;
    }
    // Tandrel and Q9 Pro are read for Lab, spectrum and lux; every other device is read for XYZ
    // and a Q9 lux value.
    const bool spectrophotometer = device == DEVICE_TANDREL || device == DEVICE_Q9_PRO;
    bool useLab = true;
    bool useSpectrum = true;
    bool useLux = true;
    QList<PatchMeasurementData> patchMeasurements;
    const int count = set->getNumberOfMeasurements();
    // Each reading becomes one entry, filled or not, so the list keeps the set's count and order.
    for (int i = 0; i < count; ++i) {
        PatchMeasurementData data;
        if (!spectrophotometer) {
            const QList<double> xyz = set->getXYZMeasurementValues(i);
            // A list shorter than three leaves X, Y and Z at the PatchMeasurementData defaults; a
            // lux of -1 or below is treated as no value.
            if (xyz.size() >= 3) {
                data.X = xyz.at(0);
                data.Y = xyz.at(1);
                data.Z = xyz.at(2);
            }
            const double lux = set->getLuxMeasurementValueFromQ9(i);
            if (lux > -1.0) {
                data.lux = lux;
            }
        } else {
            // A kind of value missing from the first reading is not looked for in the later ones.
            if (useLab) {
                const QList<double> lab = set->getLabMeasurementValues(i);
                if (lab.size() >= 3) {
                    data.L = lab.at(0);
                    data.a = lab.at(1);
                    data.b = lab.at(2);
                } else {
                    useLab = false;
                }
            }
            if (useSpectrum) {
                const QList<double> spectrum = set->getSpectralMeasurementValues(i);
                if (!spectrum.isEmpty()) {
                    data.spectralData = spectrum;
                } else {
                    useSpectrum = false;
                }
            }
            if (useLux) {
                const double lux = set->getLuxMeasurementValue(i);
                if (lux > -1.0) {
                    data.lux = lux;
                } else {
                    useLux = false;
                }
            }
        }
        patchMeasurements.append(data);
    }
    // The set is freed before the emit, so slots only see the copied values.
    set.reset();
    emit sgMeasurementSetReceived(patchMeasurements, device);
}
