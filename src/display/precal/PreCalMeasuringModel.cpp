/*
 * Drives the measuring cycle of the full-screen pre-adjustment pages. A subclass shows a patch
 * through measureColor, which emits the colour for the view and starts the settle timer.
 * takeMeasurement then asks the driver for one reading, whose answer reaches the subclass's
 * storeReading or, on error, failStep. listening gates every slot so that signals arriving after
 * leaving do nothing, and readingInFlight marks an awaited answer. stopRequested and stopAction
 * record where to go when the step ends. Leaving the page disconnects the driver and ends the
 * light phase before the hide and completion signals are emitted.
 */
#include "PreCalMeasuringModel.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IColorTransform.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "PreCalPageRules.h"
#include "SourceLocation.h"

#include <QTimer>

namespace {

Logger* displayLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

} // namespace

PreCalMeasuringModel::PreCalMeasuringModel(DisplayBranchData& data, IBrondoDriver* brondoDriver,
                                           IBrondoSettings* brondoSettings, IColorTransform* transform)
    : branchData(data), driver(brondoDriver), settings(brondoSettings), colorTransform(transform),
      settleTimer(new QTimer(this))
{
    // Single-shot, so each measureColor gives exactly one takeMeasurement, and restarting it while
    // it is running delays that one.
    settleTimer->setSingleShot(true);
    settleTimer->setInterval(SETTLE_MS);
    connect(settleTimer, &QTimer::timeout, this, &PreCalMeasuringModel::takeMeasurement);
}

PreCalMeasuringModel::~PreCalMeasuringModel()
{
    disconnectDriver();
}

void PreCalMeasuringModel::connectDriver(bool withLightPhase)
{
    auto* driverObject = dynamic_cast<QObject*>(driver);
    // The driver is reached as a QObject through dynamic_cast; the listening flag and
    // UniqueConnection keep a repeated call from doubling the slots.
    if (!listening && driverObject) {
        connect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
        connect(driverObject,
                SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)), this,
                SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)),
                Qt::UniqueConnection);
        connect(driverObject, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)),
                Qt::UniqueConnection);
        listening = true;
    }
    // The light phase starts at most once until disconnectDriver, even for a driver that cannot be
    // listened to.
    if (withLightPhase && driver && !lightPhase) {
        driver->beginMeasurementPhase();
        lightPhase = true;
    }
}

void PreCalMeasuringModel::disconnectDriver()
{
    settleTimer->stop();
    // Once the timer is stopped and the flag cleared, any answer that still arrives is dropped by
    // the slots' checks.
    readingInFlight = false;
    if (listening) {
        if (auto* driverObject = dynamic_cast<QObject*>(driver))
            disconnect(driverObject, nullptr, this, nullptr);
        listening = false;
    }
    if (lightPhase) {
        lightPhase = false;
        if (driver)
            driver->endMeasurementPhase();
    }
}

void PreCalMeasuringModel::stopMeasurePatches(bool forward)
{
    // A later call overrides the direction asked for by an earlier one.
    stopRequested = true;
    stopAction = forward ? STOP_FORWARD : STOP_BACK;
    // Between two steps nothing is in flight: the stop needs no answer to wait for.
    if (listening && !readingInFlight && !settleTimer->isActive())
        onMeasurementThreadFinished();
}

void PreCalMeasuringModel::clearStop()
{
    stopRequested = false;
    stopAction = STOP_NONE;
}

int PreCalMeasuringModel::getMonitorType() const
{
    return int(branchData.monitorType);
}

int PreCalMeasuringModel::getMonitorIndex() const
{
    return branchData.monitorIndex();
}

void PreCalMeasuringModel::measureColor(const QColor& color)
{
    // A patch asked for after leaving is neither shown nor timed.
    if (!listening)
        return;
    emit sgDisplayColor(color);
    settleTimer->start();
}

void PreCalMeasuringModel::measurePatch(const QList<PatchInfo>& patches, int at)
{
    // An index at or past the end shows nothing and starts no timer, so no reading follows.
    if (at < patches.size())
        measureColor(patches.at(at).color);
}

void PreCalMeasuringModel::keepReading(QList<PatchInfo>& patches, int at, const PatchMeasurementData& reading)
{
    if (at < patches.size())
        patches[at].setMeasuredColor(reading);
}

void PreCalMeasuringModel::beginVisit(PageAction action, bool withLightPhase)
{
    clearStop();
    // Only a forward arrival lets the next XYZ reading become the white value again; coming back
    // from a later page keeps the one already stored.
    if (action == PageNext)
        whiteStored = false;
    connectDriver(withLightPhase);
    onDeviceState();
}

void PreCalMeasuringModel::takeMeasurement()
{
    // The timer can fire after the device became unready or the page left; then no reading starts.
    if (!listening || !branchData.deviceReady || !driver)
        return;
    readingInFlight = true;
    if (!driver->startMeasurement(MeasurementDevice(branchData.deviceSupported))) {
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("The reading could not be started."));
        readingInFlight = false;
        failStep();
    }
}

void PreCalMeasuringModel::onDeviceState()
{
    if (!listening)
        return;
    if (PreCalPageRules::instrumentReady(driver, branchData))
        return;
    resetIndices();
    // A reading in flight is not waited for: the instrument is gone or turned away.
    readingInFlight = false;
    settleTimer->stop();
    stopRequested = true;
    stopAction = STOP_BACK;
    onMeasurementThreadFinished();
}

void PreCalMeasuringModel::onMeasurementRecieved(QList<PatchMeasurementData> measurements, MeasurementDevice)
{
    // Only one-reading sets that are awaited are taken, and the flag is cleared before
    // storeReading so that a next step can set it again.
    if (!listening || !readingInFlight || measurements.size() != 1)
        return;
    readingInFlight = false;
    storeReading(measurements.first());
}

void PreCalMeasuringModel::onMeasurementError(int error)
{
    if (!listening || !readingInFlight)
        return;
    readingInFlight = false;
    displayLog()->error(TANDREL_SOURCE_LOCATION,
                        QStringLiteral("The reading failed with error %1.").arg(error));
    failStep();
}

void PreCalMeasuringModel::onPreviousPageClicked()
{
    // Disconnecting first keeps driver signals from reaching a page that is being hidden.
    disconnectDriver();
    emit sgHidePage();
    emit sgPageCompleted(PagePrevious);
}

void PreCalMeasuringModel::onNextPageClicked()
{
    disconnectDriver();
    emit sgHidePage();
    emit sgPageCompleted(PageNext);
}

void PreCalMeasuringModel::completeStop()
{
    displayLog()->debug(TANDREL_SOURCE_LOCATION, QStringLiteral("Thread is done is before Cancel...."));
    disconnectDriver();
    // Copied because clearStop wipes the action.
    const int action = stopAction;
    clearStop();
    if (action == STOP_BACK)
        onPreviousPageClicked();
    else if (action == STOP_FORWARD)
        onNextPageClicked();
}

void PreCalMeasuringModel::failStep()
{
    settleTimer->stop();
    // A stop the user already asked for keeps its direction.
    if (!stopRequested) {
        stopRequested = true;
        stopAction = STOP_BACK;
    }
    onMeasurementThreadFinished();
}

void PreCalMeasuringModel::completeReading(PatchMeasurementData& reading, bool logMissingWhite)
{
    // A spectral reading gets XYZ and Lab from its spectrum for the branch's white point and never
    // touches the stored white; without a transform it stays as it came.
    if (reading.isSpectralDataAvailable()) {
        if (colorTransform) {
            colorTransform->convertSpectral2XYZ_Tessacore_Emissive(reading, branchData.whitePoint());
            colorTransform->convertSpectral2Lab_Tessacore_Emissive(reading, branchData.whitePoint());
        }
        return;
    }
    if (!reading.isXYZDataAvailable())
        return;
    // The first XYZ-only reading since the flag was cleared becomes the branch's white value, and
    // every reading, that one included, then gets Lab against it.
    if (!whiteStored) {
        PatchMeasurementData white = reading;
        branchData.setWhitePointValue(white);
        whiteStored = true;
    }
    PatchMeasurementData white;
    if (branchData.whitePointValue(white) && white.isXYZDataAvailable()) {
        if (colorTransform)
            colorTransform->convertXYZToLab_Tessacore(reading, white);
    } else if (logMissingWhite) {
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Whitepoint: no XYZ data."));
    }
}
