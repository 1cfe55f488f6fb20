/*
 * Drives the ambient light page. While the page is shown, it listens to the driver's device-state,
 * measurement and error signals and to focus changes, and turns them into view signals. A lux
 * reading becomes a target luminance through targetForLux. That target is clamped to
 * LOWEST_TARGET..HIGHEST_TARGET and stored in the branch data; with manual luminance only the lux
 * is reported. The measuring flag keeps level signals quiet while a reading is pending. The
 * listening flag lets onPageShown connect only once, until stopListening undoes it.
 */
#include "DisplayMeasureAmbientPageModel.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IMeasurementLogger.h"
#include "IUtilities.h"
#include "SolutionEnum.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

namespace {

// Gives the shortest text that reads back to the same double, so 105.0 logs as "105" and 88.75 as
// "88.75".
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isOemOrProjector(MonitorType type)
{
    return type == MONITOR_TYPE_LCD_PELLAN || type == MONITOR_TYPE_LAPTOP_PELLAN ||
           type == MONITOR_TYPE_PROJECTOR;
}

} // namespace

DisplayMeasureAmbientPageModel::DisplayMeasureAmbientPageModel(DisplayBranchData& data,
                                                               IBrondoDriver& brondoDriver,
                                                               IBrondoSettings* brondoSettings,
                                                               IDeviceDialModel& dial,
                                                               IMeasurementLogger* logger)
    : branchData(data), driver(brondoDriver), settings(brondoSettings), dialModel(dial),
      measurementLogger(logger)
{
}

// Drops the driver and focus connections so no slot reaches this object after destruction, then
// closes the ambient phase.
DisplayMeasureAmbientPageModel::~DisplayMeasureAmbientPageModel()
{
    stopListening();
    driver.endAmbientPhase();
}

MeasurementDevice DisplayMeasureAmbientPageModel::device() const
{
    return MeasurementDevice(branchData.deviceSupported);
}

// For TandrelSketch and TandrelScreen, the page is hidden when settings matched or for an excluded
// monitor. Without advanced calibration it is shown only in TandrelScreen. With manual luminance
// and no print simulation it is shown only with flare correction. Otherwise it is shown. Other
// editions show it unless luminance is manual or the monitor is excluded.
bool DisplayMeasureAmbientPageModel::shouldShowPage(PageAction)
{
    const SolutionEnum edition =
        branchData.utilities() ? branchData.utilities()->getAppFlavor() : BUILD_APP_FLAVOR;
    if (edition == TandrelSketch || edition == TandrelScreen) {
        if (branchData.settingsMatched || isOemOrProjector(branchData.monitorType))
            return false;
        if (!branchData.advancedCalibration())
            return edition == TandrelScreen;
        if (branchData.manualLuminance() && !branchData.printSimulation())
            return branchData.doFlareCorrection();
        return true;
    }
    return !branchData.manualLuminance() && !isOemOrProjector(branchData.monitorType);
}

void DisplayMeasureAmbientPageModel::onPageShown(PageAction)
{
    // Forgets a reading still pending from an earlier visit, so the onDeviceState call below does
    // not report measuring.
    measuring = false;
    // Connects only once, because a second connect would deliver each driver signal twice.
    if (!listening) {
        if (qApp)
            connect(qApp, &QApplication::focusChanged, this, &DisplayMeasureAmbientPageModel::onFocusChanged);
        // Only a driver that is also a QObject has signals to hear; otherwise the page gets no
        // device updates.
        if (auto* source = dynamic_cast<QObject*>(&driver)) {
            connect(source, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
            connect(source, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                    this, SLOT(onColumnMeasurementComplete(QList<PatchMeasurementData>, MeasurementDevice)));
            connect(source, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        }
        listening = true;
    }
    driver.beginAmbientPhase();
    onDeviceState();
    emit sgManualLuminance(branchData.manualLuminance());
    if (branchData.ambientMeasured)
        updateTargetLuminance(branchData.ambientLux);
}

void DisplayMeasureAmbientPageModel::stopListening()
{
    if (!listening)
        return;
    listening = false;
    measuring = false;
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &DisplayMeasureAmbientPageModel::onFocusChanged);
    if (auto* source = dynamic_cast<QObject*>(&driver))
        disconnect(source, nullptr, this, nullptr);
    driver.endAmbientPhase();
}

void DisplayMeasureAmbientPageModel::onNextPageClicked()
{
    stopListening();
    emit sgPageCompleted(PageNext);
}

void DisplayMeasureAmbientPageModel::onPreviousPageClicked()
{
    stopListening();
    emit sgPageCompleted(PagePrevious);
}

void DisplayMeasureAmbientPageModel::onMeasureClicked()
{
    emit sgMeasuring();
    measuring = true;
    // A reading that cannot even start never answers: the page would say "measuring" for good.
    if (!driver.startMeasurement(device()))
        onMeasurementError(-1);
}

void DisplayMeasureAmbientPageModel::onDeviceState()
{
    const MeasurementDevice instrument = device();
    // A missing instrument or a calibration status of 0 counts as not connected and clears any
    // pending reading.
    if (!driver.isDeviceConnected(instrument) || driver.getCalibrationStatus(instrument) == 0) {
        driver.endWrongPosition();
        measuring = false;
        emit sgNotConnected();
        return;
    }
    // In ambient mode the order matters: a pending reading comes first, then an earlier result,
    // then the Q9_PELLAN switch request (which emits nothing itself), and only then ready.
    if (driver.isDeviceInAmbientMode(instrument)) {
        driver.endWrongPosition();
        if (measuring)
            emit sgMeasuring();
        else if (branchData.ambientMeasured)
            updateTargetLuminance(branchData.ambientLux);
        else if (instrument == DEVICE_Q9_PELLAN)
            driver.setDeviceToMeasureAmbient(instrument);
        else
            emit sgReady();
        return;
    }
    // When the instrument is not in ambient mode, a result already taken is still shown, with its
    // own warning; without a result, the driver is told the position is wrong.
    measuring = false;
    if (branchData.ambientMeasured) {
        driver.endWrongPosition();
        updateTargetLuminance(branchData.ambientLux);
        emit sgAmbientMeasuredDiffuserWrong();
    } else {
        driver.beginWrongPosition();
        emit sgDiffuserWrong();
    }
}

void DisplayMeasureAmbientPageModel::onColumnMeasurementComplete(QList<PatchMeasurementData> measurements,
                                                                 MeasurementDevice)
{
    measuring = false;
    // Only the first entry's lux is used; an empty list, or one without lux, leaves the branch
    // data unchanged.
    if (measurements.isEmpty())
        return;
    const PatchMeasurementData& first = measurements.first();
    if (!first.isLuxValueAvailable())
        return;
    branchData.ambientMeasured = true;
    branchData.ambientLux = first.lux;
    updateTargetLuminance(branchData.ambientLux);
}

void DisplayMeasureAmbientPageModel::onMeasurementError(int)
{
    measuring = false;
    emit sgNotConnected();
}

void DisplayMeasureAmbientPageModel::onFocusChanged(QWidget* old, QWidget* now)
{
    // The application got the focus back: the instrument may have changed meanwhile.
    if (!old && now)
        onDeviceState();
}

// Q9 models give 0.13*lux+40, DEVICE_TANDREL gives 0.12*lux+25 and all others 0.0975*lux+40. At
// 500 lux these are 105, 85 and 88.75.
double DisplayMeasureAmbientPageModel::targetForLux(int device, double lux)
{
    switch (device) {
    case DEVICE_Q9_DISPLAY:
    case DEVICE_Q9_VELKO:
    case DEVICE_Q9_PELLAN:
    case DEVICE_Q9_PRO:
        return 0.13 * lux + 40.0;
    case DEVICE_TANDREL:
        return 0.75 * lux * 0.16 + 25.0;
    default:
        return 0.75 * lux * 0.13 + 40.0;
    }
}

void DisplayMeasureAmbientPageModel::updateTargetLuminance(double lux)
{
    // With manual luminance the target stays as set, and the lux is only reported and logged.
    if (branchData.manualLuminance()) {
        if (!measuring)
            emit sgAmbientLevel(lux);
        logAmbient();
        return;
    }
    const double target = targetForLux(int(device()), lux);
    branchData.setTargetLuminance(target);
    // Q9 example: 100 lux gives 53, which is stored as 80 and reported low; 2100 lux gives 313,
    // stored as 300 and reported high; 2000 lux gives exactly 300, which is in range.
    const bool low = branchData.targetLuminance() < LOWEST_TARGET;
    const bool high = branchData.targetLuminance() > HIGHEST_TARGET;
    if (low)
        branchData.setTargetLuminance(LOWEST_TARGET);
    else if (high)
        branchData.setTargetLuminance(HIGHEST_TARGET);
    // Level signals wait while a reading is pending. The completion handler clears measuring
    // before calling here, so a fresh result is still reported.
    if (!measuring) {
        if (low)
            emit sgAmbientLevelLow(lux);
        else if (high)
            emit sgAmbientLevelHigh(lux);
        else
            emit sgAmbientLevel(lux, target);
    }
    logAmbient();
}

void DisplayMeasureAmbientPageModel::logAmbient()
{
    if (!measurementLogger)
        return;
    measurementLogger->write(QStringLiteral("Monitor Ambient Measurement \n"));
    measurementLogger->write(QStringLiteral("------------------------------------------ \n"));
    measurementLogger->write(
        QStringLiteral("Ambient Level: %0\n").arg(shortest(branchData.targetLuminance())));
    measurementLogger->write(QStringLiteral("Lux Value: %0\n").arg(shortest(branchData.ambientLux)));
}
