/*
 * Runs one white reading per visit. When the page is shown, it connects to the driver's signals
 * and checks the instrument. startMeasure then shows white and arms a single-shot timer, and the
 * timer's timeout starts the reading. The answer sets the target luminance in the branch data and,
 * for a native white point, the target white too; then the page moves on by itself. Every failure,
 * lost instrument or early exit goes back through onPreviousPageClicked, which drops the
 * connections and ends the measuring phase. The listening and measurementPending flags keep one
 * visit's answers and timer out of the next.
 */
#include "DisplayMeasureWhiteModel.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IColorTransform.h"

DisplayMeasureWhiteModel::DisplayMeasureWhiteModel(DisplayBranchData* data, IBrondoDriver* brondoDriver,
                                                   IColorTransform* transform)
    : branchData(data), driver(brondoDriver), colorTransform(transform), whiteColor(255, 255, 255, 255)
{
    // Single-shot, so each startMeasure gives exactly one timeout, which means one settle wait and
    // one reading.
    settleTimer.setSingleShot(true);
    settleTimer.setInterval(SETTLE_MS);
    connect(&settleTimer, &QTimer::timeout, this, &DisplayMeasureWhiteModel::onMeasure);
}

DisplayMeasureWhiteModel::~DisplayMeasureWhiteModel()
{
    // Stops the timer and drops the driver connections before the model goes away.
    unregisterPageShownListeners();
    if (driver)
        driver->endMeasurementPhase();
}

MeasurementDevice DisplayMeasureWhiteModel::device() const
{
    // The branch's deviceSupported value picks the instrument for every driver call on this page.
    return MeasurementDevice(branchData->deviceSupported);
}

int DisplayMeasureWhiteModel::getMonitorIndex() const
{
    return branchData->monitorIndex();
}

bool DisplayMeasureWhiteModel::isDDCEnabled() const
{
    const MonitorInfo* info = branchData->getActiveMonitorInfo();
    // No active monitor counts as no DDC, which keeps the page hidden.
    return info && info->monitorDDCEnabled;
}

bool DisplayMeasureWhiteModel::shouldShowPage(PageAction action)
{
    // The page is shown only going forward, on a non-projector with DDC, and only when something
    // native is to be read. For example, native luminance with a fixed white point still shows the
    // page, while fixed luminance with a fixed white point does not.
    if (branchData->monitorType == MONITOR_TYPE_PROJECTOR)
        return false;
    if (!branchData->isNativeLuminance() && branchData->whitePoint() != WHITE_POINT_NATIVE)
        return false;
    return action == PageNext && isDDCEnabled();
}

void DisplayMeasureWhiteModel::onPageShown()
{
    onPageShown(PageNext);
}

void DisplayMeasureWhiteModel::onPageShown(PageAction)
{
    // Connects once per visit: a second onPageShown while listening reuses the connections, so no
    // slot runs twice for one signal.
    if (!listening) {
        // Only a driver that is also a QObject can be connected; otherwise listening is still set
        // but nothing is connected.
        if (auto* source = dynamic_cast<QObject*>(driver)) {
            connect(source, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
            connect(source, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                    this, SLOT(onMeasurementRecieved(QList<PatchMeasurementData>, MeasurementDevice)));
            connect(source, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        }
        listening = true;
    }
    // The phase begins before the state check, because that check may already send the page back
    // and end the phase again.
    driver->beginMeasurementPhase();
    onDeviceState();
}

void DisplayMeasureWhiteModel::unregisterPageShownListeners()
{
    // The timer is stopped even when not listening, so a wait armed in an earlier visit never
    // fires into a later one.
    settleTimer.stop();
    measurementPending = false;
    if (!listening)
        return;
    listening = false;
    if (auto* source = dynamic_cast<QObject*>(driver))
        disconnect(source, nullptr, this, nullptr);
    driver->endMeasurementPhase();
}

void DisplayMeasureWhiteModel::onPreviousPageClicked()
{
    // The page goes back by itself when the instrument is not ready: nothing of this visit may stay
    // connected, or a later visit would react twice (and readings of other pages would reach it).
    unregisterPageShownListeners();
    emit sgHidePage();
    emit sgPageCompleted(PagePrevious);
}

void DisplayMeasureWhiteModel::onNextPageClicked()
{
    unregisterPageShownListeners();
    emit sgHidePage();
    emit sgPageCompleted(PageNext);
}

void DisplayMeasureWhiteModel::handleDeviceConnectionLost()
{
    // The branch records the instrument as unavailable before the page goes back.
    branchData->deviceReady = false;
    onPreviousPageClicked();
}

void DisplayMeasureWhiteModel::onDeviceState()
{
    const MeasurementDevice instrument = device();
    // Ready means connected, calibrated (a status other than 0) and in reflective-and-emissive
    // mode; only then is the instrument switched to emissive patch reading, if it is not there
    // already.
    if (driver->isDeviceConnected(instrument) && driver->getCalibrationStatus(instrument) != 0 &&
        driver->isDeviceInReflAndEmissiveMode(instrument)) {
        branchData->deviceReady = true;
        if (!driver->isDeviceReadyToMeasureEmissivePatch(instrument))
            driver->setDeviceToMeasureEmissivePatch(instrument);
        return;
    }
    branchData->deviceReady = false;
    // An instrument lost while it reads is a failed reading, not a page that was never ready.
    if (measurementPending)
        failMeasurement();
    else
        onPreviousPageClicked();
}

void DisplayMeasureWhiteModel::startMeasure()
{
    // The view paints the colour; the reading then waits SETTLE_MS (1000 ms) for the screen to
    // settle.
    emit sgDisplayColor(whiteColor);
    // Only a visit still on screen waits for its measurement.
    if (listening)
        settleTimer.start();
}

void DisplayMeasureWhiteModel::onMeasure()
{
    // If the instrument stopped being ready during the wait, no reading is asked for.
    if (!branchData->deviceReady)
        return;
    measurementPending = true;
    // A reading that cannot even start never answers: the white screen would stay for good.
    if (!driver->startMeasurement(device()))
        failMeasurement();
}

void DisplayMeasureWhiteModel::onMeasurementError(int)
{
    if (listening)
        failMeasurement();
}

void DisplayMeasureWhiteModel::failMeasurement()
{
    // Going back first hides the page and clears measurementPending; the failure signal comes
    // after, and the view queues its message.
    onPreviousPageClicked();
    emit sgMeasurementFailed();
}

void DisplayMeasureWhiteModel::onMeasurementRecieved(QList<PatchMeasurementData> patchMeasurements,
                                                     MeasurementDevice)
{
    // Anything but exactly one patch is not this page's reading and is ignored, and
    // measurementPending stays set.
    if (patchMeasurements.size() != 1)
        return;
    measurementPending = false;
    PatchMeasurementData measurement = patchMeasurements.first();
    // Spectral data is first turned into XYZ against the branch's white point, so the XYZ check
    // below can pass.
    if (measurement.isSpectralDataAvailable() && colorTransform)
        colorTransform->convertSpectral2XYZ_Tessacore_Emissive(measurement, branchData->whitePoint());
    if (measurement.isXYZDataAvailable()) {
        // With native luminance, the measured Y becomes the target luminance as it is.
        if (branchData->isNativeLuminance())
            branchData->setTargetLuminance(measurement.Y);
        if (branchData->whitePoint() == WHITE_POINT_NATIVE && colorTransform) {
            colorTransform->convertXYZ2Yxy_Tessacore_Emissive(measurement);
            if (measurement.isYxyValueAvailable()) {
                PatchMeasurementData white;
                // Starts from the current white point value, so fields not overwritten below keep
                // what they had.
                branchData->whitePointValue(white);
                white.Yxy_Y = measurement.Yxy_Y;
                white.Yxy_x = measurement.Yxy_x;
                white.Yxy_y = measurement.Yxy_y;
                // The same white in XYZ, so that no reader meets the preset's earlier white there.
                white.X = measurement.X;
                white.Y = measurement.Y;
                white.Z = measurement.Z;
                branchData->setWhitePointValue(white);
            }
        }
    }
    // Disconnects before moving on; the same call inside onNextPageClicked then finds nothing left
    // to undo.
    unregisterPageShownListeners();
    onNextPageClicked();
}
