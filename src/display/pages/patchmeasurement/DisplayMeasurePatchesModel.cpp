/*
 * Drives one profiling run per visit. onPageShown connects to the driver's device-state signal and
 * to the measurement loop, and startMeasure measures the first set taken from the display-profile
 * object. Each set's answer reaches onMeasurementsSuccessful, which hands the readings to the
 * profile and moves patchSetIndex from 0 to 1 to CHECK_SET, loading the check ramps into the video
 * LUT before the check round and restoring the LUT after it. Every ending funnels into finish
 * (sgMeasurementsDone) or a go-back path (sgGoBack), and both drop the loop's connections and
 * restore the LUT. The stopped flag decides whether leaving terminates or ends the driver's phase.
 */
#include "DisplayMeasurePatchesModel.h"

#include "DisplayBranchData.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IDisplayUtility.h"
#include "IMeasurementLogger.h"
#include "IPatchesMeasurementModel.h"
#include "IUtilities.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <array>

namespace {

Logger* displayLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

constexpr int LAPTOP_SENSOR_DEVICE = 5;

} // namespace

DisplayMeasurePatchesModel::DisplayMeasurePatchesModel(DisplayBranchData& data, IBrondoDriver* brondoDriver,
                                                       IBrondoSettings* brondoSettings,
                                                       IColorTransform* transform, IMeasurementLogger* logger,
                                                       IProfileTargetGeneration* generation,
                                                       IUtilities* utils, IPatchesMeasurementModel* loop,
                                                       IZqLaptopIFSDKWrapper* laptop,
                                                       IDisplayUtility* display)
    : branchData(data), driver(brondoDriver), settings(brondoSettings), colorTransform(transform),
      measurementLogger(logger), targetGeneration(generation), utilities(utils), patchesMeasurement(loop),
      laptopWrapper(laptop), displayUtility(display)
{
    PatchInfo::registerMetaType();
}

DisplayMeasurePatchesModel::~DisplayMeasurePatchesModel()
{
    // Leaves the loop's signals and the display's LUT as they were before any run.
    disconnectLoop();
    restoreLut();
    if (driver)
        driver->endMeasurementPhase();
}

bool DisplayMeasurePatchesModel::shouldShowPage(PageAction action)
{
    // The page is skipped when the settings ignore a missing device, and whenever the wizard is
    // going back.
    if (settings && settings->isNoDeviceIgnored())
        return false;
    return action != PagePrevious;
}

void DisplayMeasurePatchesModel::onPageShown()
{
    onPageShown(PageNext);
}

void DisplayMeasurePatchesModel::onPageShown(PageAction)
{
    // The state check runs before the run state is reset, so the counters and a fresh profile
    // object are in place whatever the check did.
    branchData.patchesMeasured = false;
    stopped = false;
    registerListeners();
    onDeviceState();
    branchData.measurementAborted = false;
    branchData.laptopSensorStatus = 0;
    patchSetIndex = 0;
    branchData.initDisplayProfileObject();
}

void DisplayMeasurePatchesModel::onPreviousPageClicked()
{
    unregisterPageShownListeners();
    branchData.patchesMeasured = false;
    emit sgPageCompleted(PagePrevious);
}

void DisplayMeasurePatchesModel::onNextPageClicked()
{
    unregisterPageShownListeners();
    branchData.patchesMeasured = true;
    emit sgPageCompleted(PageNext);
}

int DisplayMeasurePatchesModel::getMonitorIndex() const
{
    return branchData.monitorIndex();
}

void DisplayMeasurePatchesModel::showMessageBox(const QString& title, const QString& text, bool learnMore,
                                                QWidget* parent)
{
    if (utilities)
        utilities->showMessageBox(title, text, learnMore, parent);
}

void DisplayMeasurePatchesModel::registerListeners()
{
    if (!listening) {
        // Qt::UniqueConnection, together with the listening flag, keeps a second call from
        // connecting twice.
        if (auto* driverObject = dynamic_cast<QObject*>(driver))
            connect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()), Qt::UniqueConnection);
        listening = true;
    }
    // The loop is connected separately from the driver because finish disconnects only the loop,
    // and startMeasure connects it again for the next run.
    if (!loopConnected) {
        if (auto* loop = dynamic_cast<QObject*>(patchesMeasurement)) {
            connect(loop, SIGNAL(sgDisplayColor(QColor)), this, SLOT(onDisplayColor(QColor)),
                    Qt::UniqueConnection);
            connect(loop, SIGNAL(sgMeasurementError()), this, SLOT(onMeasurementError()),
                    Qt::UniqueConnection);
            connect(loop, SIGNAL(sgMeasurementsSuccessful(QList<PatchInfo>)), this,
                    SLOT(onMeasurementsSuccessful(QList<PatchInfo>)), Qt::UniqueConnection);
            loopConnected = true;
        }
    }
    // Called from both onPageShown and startMeasure; each call begins the phase.
    if (driver)
        driver->beginMeasurementPhase();
}

void DisplayMeasurePatchesModel::disconnectLoop()
{
    if (!loopConnected)
        return;
    if (auto* loop = dynamic_cast<QObject*>(patchesMeasurement))
        disconnect(loop, nullptr, this, nullptr);
    loopConnected = false;
}

void DisplayMeasurePatchesModel::unregisterPageShownListeners()
{
    disconnectLoop();
    restoreLut();
    // Only a listening page ends the phase: a stopped run terminates it, and any other run ends it
    // normally.
    if (listening) {
        if (auto* driverObject = dynamic_cast<QObject*>(driver))
            disconnect(driverObject, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        listening = false;
        if (driver) {
            if (stopped)
                driver->terminatePhase();
            else
                driver->endMeasurementPhase();
        }
    }
}

void DisplayMeasurePatchesModel::finish(bool success)
{
    disconnectLoop();
    restoreLut();
    emit sgMeasurementsDone(success);
}

void DisplayMeasurePatchesModel::stopWithStatus(int status)
{
    // Marks the run stopped first, so loop answers still in flight go back instead of counting as
    // results.
    stopped = true;
    patchSetIndex = 0;
    branchData.measurementAborted = true;
    branchData.measurementStopped = true;
    if (patchesMeasurement)
        patchesMeasurement->stopMeasurePatches();
    // A fresh profile object means a next run starts with none of this run's readings.
    branchData.initDisplayProfileObject();
    // The laptop status is stored in the branch data alongside the abort flags before sgGoBack.
    branchData.laptopSensorStatus = status;
    disconnectLoop();
    restoreLut();
    emit sgGoBack();
}

void DisplayMeasurePatchesModel::reportErrorAndGoBack(Kelm2CalibrationStatus status)
{
    stopWithStatus(status);
}

// Like stopWithStatus, but with no status, no disconnect and no sgGoBack: the loop stays
// connected, so its error or last answer, arriving while stopped, sends the page back.
void DisplayMeasurePatchesModel::stopMeasurePatches()
{
    stopped = true;
    patchSetIndex = 0;
    branchData.measurementAborted = true;
    branchData.measurementStopped = true;
    if (patchesMeasurement)
        patchesMeasurement->stopMeasurePatches();
    branchData.initDisplayProfileObject();
}

void DisplayMeasurePatchesModel::reset()
{
    branchData.measurementAborted = false;
    branchData.laptopSensorStatus = 0;
    stopped = false;
    patchSetIndex = 0;
    branchData.initDisplayProfileObject();
}

void DisplayMeasurePatchesModel::resetPatchData()
{
    branchData.initDisplayProfileObject();
}

void DisplayMeasurePatchesModel::startMeasure()
{
    // A page that has already ended (the instrument was not ready) measures nothing.
    if (!listening)
        return;
    // The counter for the remaining-time estimate starts over with each run.
    patchesShown = 0;
    reset();
    registerListeners();
    measureNextPatchSet();
}

bool DisplayMeasurePatchesModel::setNextDisplayTarget(QList<PatchInfo>& list)
{
    // Set 2 is a fixed pair, black then white, not taken from the profile object.
    if (patchSetIndex == 2) {
        list = {PatchInfo(QColor(0, 0, 0)), PatchInfo(QColor(255, 255, 255))};
        return true;
    }
    list.clear();
    // Fails when the profile object reports an error or gives no patches; both cases are logged.
    if (!DisplayProfileWrapper::getNextDisplayTarget(branchData.getDisplayProfileObject(), list)) {
        displayLog()->error(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("DisplayProfileWrapper::getNextDisplayTarget returned error"));
        return false;
    }
    if (list.isEmpty()) {
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Got 0 patches"));
        return false;
    }
    return true;
}

void DisplayMeasurePatchesModel::measureNextPatchSet()
{
    QList<PatchInfo> list;
    if (!setNextDisplayTarget(list) || list.isEmpty()) {
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to initialize target."));
        // No target means the run ends as a failure, before anything is shown.
        finish(false);
        return;
    }
    patchesToMeasure = list;
    // A loop that refuses the set stops the run the way a cancel does.
    if (!patchesMeasurement || !patchesMeasurement->measurePatches(list, true))
        stopMeasurePatches();
}

void DisplayMeasurePatchesModel::measureCheckSet()
{
    QList<PatchInfo> list;
    std::array<QVector<quint16>, 3> ramps;
    // The check target comes with one ramp per channel; the three are joined end to end into a
    // single table.
    if (!DisplayProfileWrapper::getCheckDisplayTarget(branchData.getDisplayProfileObject(), list, ramps) ||
        list.isEmpty()) {
        // No check round to be had: the profile is built from both sets alone.
        patchSetIndex = 0;
        finish(true);
        return;
    }
    patchSetIndex = CHECK_SET;
    patchesToMeasure = list;
    if (displayUtility) {
        // The current table is saved first so that restoreLut can put it back.
        savedLut = displayUtility->getCurrentLUTs(branchData.monitorIndex());
        QVector<unsigned short> lut;
        for (const QVector<quint16>& ramp : ramps)
            lut += ramp;
        // The display utility's table hand-over leaves the display alone: the ramps go to the video card.
        DisplayProfileUtil::setLUTs(branchData.monitorIndex(), lut);
        // Set only when a display utility exists; without one, the check round is measured with
        // the LUT as it is.
        lutLoaded = true;
    }
    if (!patchesMeasurement || !patchesMeasurement->measurePatches(list, true))
        stopMeasurePatches();
}

void DisplayMeasurePatchesModel::restoreLut()
{
    // lutLoaded makes the restore happen once, whichever of finish, a stop or leaving the page
    // comes first.
    if (!lutLoaded)
        return;
    lutLoaded = false;
    // An empty saved table falls back to a linear one.
    if (!savedLut.isEmpty())
        DisplayProfileUtil::setLUTs(branchData.monitorIndex(), savedLut);
    else
        DisplayProfileUtil::setLinearLUTs(branchData.monitorIndex());
}

void DisplayMeasurePatchesModel::onDisplayColor(QColor color)
{
    emit sgDisplayColor(color);
    patchesShown += 1;
    // Both sets and the check round, at the pace both sets are expected to take.
    const int total = DEFAULT_TOTAL_PATCHES + DEFAULT_CHECK_PATCHES;
    // Example: with the default 300000 ms for 119 patches, one patch takes about 2521 ms. After 10
    // patches shown, 129 of 139 remain, about 325210 ms, so int(5.42) + 1 gives 6 minutes. Below
    // 60000 ms the count is 1, which gives the under-one-minute text.
    const float perPatch = float(expectedDuration) / float(DEFAULT_TOTAL_PATCHES);
    const float remaining = float(qMax(0, total - patchesShown)) * perPatch;
    const int minutes = int(remaining / 60000.0f) + 1;
    if (minutes > 1)
        emit sgStatusMessage(tr("Approximately %1 minutes remaining...").arg(minutes));
    else
        emit sgStatusMessage(tr("Under 1 minute remaining..."));
}

void DisplayMeasurePatchesModel::logSet(const QList<PatchInfo>& list)
{
    if (!measurementLogger)
        return;
    // The log holds all target RGB rows, then all measured XYZ rows in the same order, with six
    // significant digits.
    QString text = QStringLiteral("----------target (RGB)------------------- \n");
    for (const PatchInfo& patch : list)
        text += QStringLiteral("%0\t%1\t%2\n")
                    .arg(patch.color.red())
                    .arg(patch.color.green())
                    .arg(patch.color.blue());
    text += QStringLiteral("----------measurement (XYZ)------------------- \n");
    for (const PatchInfo& patch : list) {
        text += QStringLiteral("%0\t%1\t%2\n")
                    .arg(patch.measuredColor.X, 0, 'g', 6)
                    .arg(patch.measuredColor.Y, 0, 'g', 6)
                    .arg(patch.measuredColor.Z, 0, 'g', 6);
    }
    measurementLogger->writeWithNoLineEnding(text);
}

void DisplayMeasurePatchesModel::onMeasurementsSuccessful(QList<PatchInfo> list)
{
    if (stopped) {
        // Cancel came while the last patch was measured: the run ends there all the same.
        disconnectLoop();
        restoreLut();
        emit sgGoBack();
        return;
    }
    // A count that differs from the set just sent means the answer does not match this set.
    if (list.size() != patchesToMeasure.size()) {
        if (measurementLogger)
            measurementLogger->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Error occurred measuring patches. Expected => %1 but Got => %2")
                    .arg(patchesToMeasure.size())
                    .arg(list.size()));
        finish(false);
        return;
    }
    logSet(list);

    if (patchSetIndex == CHECK_SET) {
        // The check round's LUT goes back before its readings are handed over;
        // setCheckMeasurements takes no CxF reference.
        restoreLut();
        if (!DisplayProfileWrapper::setCheckMeasurements(branchData.getDisplayProfileObject(), list)) {
            displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("The check readings were refused."));
            finish(false);
            return;
        }
        patchSetIndex = 0;
        finish(true);
        return;
    }
    // Sets 0 and 1 go to the profile with the run's CxF document and profile parameters; set 2's
    // pair is only logged.
    if (patchSetIndex != 2 && !DisplayProfileWrapper::setDisplayMeasurements(
                                  branchData.getDisplayProfileObject(), branchData.getCxfIORef(),
                                  branchData.getProfileParamsRef(), list)) {
        // A profile built without these readings would be built from nothing.
        displayLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("The measured set was refused."));
        finish(false);
        return;
    }
    // Set 0 leads to set 1, set 1 leads to the check round, and anything else ends the run as a
    // success.
    if (patchSetIndex == 0) {
        patchSetIndex = 1;
        measureNextPatchSet();
    } else if (patchSetIndex == 1) {
        measureCheckSet();
    } else {
        patchSetIndex = 0;
        finish(true);
    }
}

void DisplayMeasurePatchesModel::onMeasurementError()
{
    if (stopped) {
        disconnectLoop();
        restoreLut();
        emit sgGoBack();
    } else {
        finish(false);
    }
}

void DisplayMeasurePatchesModel::onDeviceState()
{
    // Without a driver, or for LAPTOP_SENSOR_DEVICE, no state check is made.
    if (!driver || branchData.deviceSupported == LAPTOP_SENSOR_DEVICE)
        return;
    const MeasurementDevice device = MeasurementDevice(branchData.deviceSupported);
    if (driver->isDeviceConnected(device) && driver->getCalibrationStatus(device) != 0) {
        branchData.deviceReady = true;
        // A projector needs emissive-only mode; any other monitor needs reflective-and-emissive
        // mode.
        const bool rightMode = branchData.monitorType == MONITOR_TYPE_PROJECTOR
                                   ? driver->isDeviceInEmissiveOnlyMode(device)
                                   : driver->isDeviceInReflAndEmissiveMode(device);
        if (rightMode) {
            if (!driver->isDeviceReadyToMeasureEmissivePatch(device))
                driver->setDeviceToMeasureEmissivePatch(device);
            return;
        }
        // Connected and calibrated but in the wrong mode: the run state is reset and the run ends
        // as failed, without going back.
        branchData.measurementAborted = false;
        branchData.laptopSensorStatus = 0;
        stopped = false;
        patchSetIndex = 0;
        branchData.initDisplayProfileObject();
        finish(false);
        return;
    }
    handleDeviceConnectionLost();
}

void DisplayMeasurePatchesModel::handleDeviceConnectionLost()
{
    if (patchesMeasurement)
        patchesMeasurement->stopMeasurePatches();
    branchData.deviceReady = false;
    // stopped makes the later exit terminate the phase instead of ending it.
    stopped = true;
    finish(false);
}

void DisplayMeasurePatchesModel::onPowerError()
{
    // The power, lid, suspend and limit errors each stop the run with their own status and send
    // the page back.
    stopWithStatus(KELM2_AC_POWER_INTERRUPTED);
}

void DisplayMeasurePatchesModel::onLidError()
{
    stopWithStatus(KELM2_LID_OPENED_DURING_MEASUREMENT);
}

void DisplayMeasurePatchesModel::onSuspendError()
{
    stopWithStatus(KELM2_SUSPENDED_DURING_CALIBRATION);
}

void DisplayMeasurePatchesModel::onMeasuremetLimitError()
{
    stopWithStatus(KELM2_MEASUREMENT_DATA_ERROR);
}
