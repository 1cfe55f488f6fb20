/*
 * Measures the display's flare through the measurement driver. Showing the page connects once to
 * application focus changes and to the driver's state, result and error signals, then checks the
 * instrument. onMeasureClicked starts a run: each result is stored in the branch data and asks for
 * the next reading until READINGS are taken. The set is then handed to DisplayProfileWrapper.
 * measuring, measurementCount and listening are the shared state. Leaving the page or destroying
 * the model disconnects, and ends a run still in progress.
 */
#include "DisplayMeasureFlarePageModel.h"

#include "DisplayBranchData.h"
#include "DisplayProfileWrapper.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IColorTransform.h"
#include "IMeasurementLogger.h"
#include "IUtilities.h"
#include "SolutionEnum.h"

#include <QApplication>
#include <QWidget>

// The flag is read once, here; with null settings it is false.
DisplayMeasureFlarePageModel::DisplayMeasureFlarePageModel(DisplayBranchData& data,
                                                           IBrondoDriver& brondoDriver,
                                                           IBrondoSettings* brondoSettings,
                                                           IDeviceDialModel& dial, IMeasurementLogger* logger,
                                                           IColorTransform* transform)
    : branchData(data), driver(brondoDriver), settings(brondoSettings), dialModel(dial),
      measurementLogger(logger), colorTransform(transform),
      noDeviceIgnored(brondoSettings && brondoSettings->isNoDeviceIgnored())
{
}

DisplayMeasureFlarePageModel::~DisplayMeasureFlarePageModel()
{
    stopListening();
    // Called even when no run was active, after stopListening has ended any run in progress.
    driver.endMeasurementPhase();
}

MeasurementDevice DisplayMeasureFlarePageModel::device() const
{
    return MeasurementDevice(branchData.deviceSupported);
}

int DisplayMeasureFlarePageModel::getMonitorIndex() const
{
    return branchData.monitorIndex();
}

bool DisplayMeasureFlarePageModel::shouldShowPage(PageAction)
{
    // With no utilities object, the build's flavour stands in for the edition.
    const SolutionEnum edition =
        branchData.utilities() ? branchData.utilities()->getAppFlavor() : BUILD_APP_FLAVOR;
    // Projectors under TandrelScreen skip this page; otherwise the branch data's flare setting
    // decides.
    if (edition == TandrelScreen && branchData.monitorType == MONITOR_TYPE_PROJECTOR)
        return false;
    return branchData.doFlareCorrection();
}

void DisplayMeasureFlarePageModel::onPageShown()
{
    // The argument-free form counts as arriving forward.
    onPageShown(PageNext);
}

void DisplayMeasureFlarePageModel::onPageShown(PageAction)
{
    // The listening flag keeps repeat showings from adding the same connections twice; the
    // instrument check below still runs on every showing.
    if (!listening) {
        if (qApp)
            connect(qApp, &QApplication::focusChanged, this, &DisplayMeasureFlarePageModel::onFocusChanged);
        // The driver is reached through its QObject side, with string-based connections; a driver
        // that is not a QObject sends no signals here.
        if (auto* source = dynamic_cast<QObject*>(&driver)) {
            connect(source, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
            connect(source, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)),
                    this, SLOT(onColumnMeasurementComplete(QList<PatchMeasurementData>, MeasurementDevice)));
            connect(source, SIGNAL(sgMeasurementError(int)), this, SLOT(onMeasurementError(int)));
        }
        listening = true;
    }
    onDeviceState();
}

void DisplayMeasureFlarePageModel::stopListening()
{
    if (!listening)
        return;
    listening = false;
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &DisplayMeasureFlarePageModel::onFocusChanged);
    if (auto* source = dynamic_cast<QObject*>(&driver))
        disconnect(source, nullptr, this, nullptr);
    // A run cut short by leaving gives the instrument's light back.
    if (measuring) {
        measuring = false;
        driver.endMeasurementPhase();
    }
}

void DisplayMeasureFlarePageModel::onPreviousPageClicked()
{
    stopListening();
    emit sgPageCompleted(PagePrevious);
}

void DisplayMeasureFlarePageModel::onNextPageClicked()
{
    stopListening();
    emit sgPageCompleted(PageNext);
}

void DisplayMeasureFlarePageModel::onDeviceState()
{
    const MeasurementDevice instrument = device();
    // A calibration status of 0 counts as not connected.
    if (!driver.isDeviceConnected(instrument) || driver.getCalibrationStatus(instrument) == 0) {
        emit sgNotConnected();
        return;
    }
    // Once the full set of readings is taken, later state changes no longer prompt the user.
    if (measurementCount >= READINGS)
        return;
    if (driver.isDeviceInEmissiveOnlyMode(instrument)) {
        driver.endWrongPosition();
        emit sgReady();
        return;
    }
    // This instrument is set to emissive measurement with no signal; any other is flagged as
    // placed wrong.
    if (instrument == DEVICE_Q9_PELLAN) {
        driver.setDeviceToMeasureEmissivePatch(instrument);
    } else {
        driver.beginWrongPosition();
        emit sgDiffuserWrong();
    }
}

void DisplayMeasureFlarePageModel::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    // The application got the focus back: the instrument may have changed meanwhile.
    if (!oldWidget && newWidget)
        onDeviceState();
}

void DisplayMeasureFlarePageModel::onMeasureClicked()
{
    emit sgMeasuring();
    driver.beginMeasurementPhase();
    measuring = true;
    measurementCount = 0;
    // Count and earlier readings are cleared, so a repeated run starts from nothing.
    branchData.flareMeasurements.clear();
    takeNextMeasurement();
}

void DisplayMeasureFlarePageModel::takeNextMeasurement()
{
    if (measurementCount < READINGS) {
        // Progress is reported before each reading, with the count taken so far: 0, then 1, and so
        // on, out of READINGS.
        emit sgMeasureInProgress(measurementCount, READINGS);
        // A reading that cannot even start never answers: end the run as failed instead of waiting.
        if (!driver.startMeasurement(device()))
            onMeasurementError(-1);
        return;
    }
    // Runs once the count reaches READINGS; whether the profile took the readings is what the
    // completion signal reports.
    const bool result = DisplayProfileWrapper::setFlareMeasurements(
        branchData.getDisplayProfileObject(), branchData.getCxfIORef(), branchData.getProfileParamsRef(),
        branchData.flareMeasurements, branchData.ambientLux);
    measuring = false;
    driver.endMeasurementPhase();
    emit sgFlareMeasurementCompleted(result);
}

void DisplayMeasureFlarePageModel::onColumnMeasurementComplete(QList<PatchMeasurementData> patchesMeasured,
                                                               MeasurementDevice measurementDevice)
{
    // Results arriving outside a run, such as after an error, are dropped.
    if (!measuring)
        return;
    // An empty list or another device's result leaves the count as it is, so the same reading is
    // requested again.
    if (!patchesMeasured.isEmpty() && measurementDevice == device()) {
        PatchMeasurementData reading = patchesMeasured.first();
        // A spectral-only reading is converted to XYZ with the branch's white point when a
        // transform exists; otherwise it is stored as it came.
        if (!reading.isXYZDataAvailable() && reading.isSpectralDataAvailable() && colorTransform)
            colorTransform->convertSpectral2XYZ_Tessacore_Emissive(reading, branchData.whitePoint());
        branchData.flareMeasurements.append(reading);
        ++measurementCount;
    }
    takeNextMeasurement();
}

void DisplayMeasureFlarePageModel::onMeasurementError(int)
{
    // The error code is not used; any error ends the run as failed.
    stopMeasuring();
}

void DisplayMeasureFlarePageModel::stopMeasuring()
{
    // The guard makes repeated errors report failure only once per run.
    if (!measuring)
        return;
    measuring = false;
    emit sgFlareMeasurementCompleted(false);
    driver.endMeasurementPhase();
}

void DisplayMeasureFlarePageModel::logMeasurement(double lux)
{
    // Without a logger nothing is written.
    if (!measurementLogger)
        return;
    measurementLogger->write(QStringLiteral("Monitor Flare Measurement \n"));
    measurementLogger->write(QStringLiteral("------------------------------------------ \n"));
    measurementLogger->write(QStringLiteral("Lux Value: %0\n").arg(lux, 0, 'g'));
}
