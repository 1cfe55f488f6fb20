/*
 * Implements the model of the ambient hand-over page. It decides whether the page is shown, and
 * while the page is up it checks the instrument and reports one of three outcomes by signal.
 * onPageShown starts listening and checks at once. The check runs again on each device-state
 * signal from the driver and whenever focus comes back into the application. Next and Previous
 * stop listening before they report completion, so these triggers no longer fire once the page is
 * left.
 */
#include "DisplayMonitorAmbientPageModel.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IDeviceProfileRecordManager.h"
#include "IUtilities.h"

#include <QApplication>
#include <QWidget>

// The settings, dial model and logger are accepted but not kept.
DisplayMonitorAmbientPageModel::DisplayMonitorAmbientPageModel(DisplayBranchData& branchData,
                                                               IBrondoDriver& driver, IBrondoSettings*,
                                                               IDeviceProfileRecordManager& recordManager,
                                                               IDeviceDialModel&, IMeasurementLogger*)
    : mBranchData(branchData), mDriver(driver), mRecordManager(recordManager)
{
}

bool DisplayMonitorAmbientPageModel::shouldShowPage(PageAction)
{
    // Shown only for displays that are not projectors and whose stored ambient mode is anything
    // but off.
    return mBranchData.monitorType != MONITOR_TYPE_PROJECTOR &&
           mRecordManager.getAmbientMonitoringMode(mBranchData.deviceName) != AMBIENT_MONITORING_OFF;
}

void DisplayMonitorAmbientPageModel::listen(bool on)
{
    // The driver link is made only when the driver object is also a QObject; otherwise only the
    // focus link is made.
    auto* driver = dynamic_cast<QObject*>(&mDriver);
    // This guard keeps connect and disconnect paired: a second listen(true) would otherwise
    // connect twice and run every check twice.
    if (on == mListening)
        return;
    if (on) {
        connect(qApp, &QApplication::focusChanged, this, &DisplayMonitorAmbientPageModel::onFocusChanged);
        if (driver)
            connect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
    } else {
        disconnect(qApp, &QApplication::focusChanged, this, &DisplayMonitorAmbientPageModel::onFocusChanged);
        if (driver)
            disconnect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
    }
    mListening = on;
}

void DisplayMonitorAmbientPageModel::onPageShown(PageAction)
{
    listen(true);
    onDeviceState();
}

void DisplayMonitorAmbientPageModel::onDeviceState()
{
    const MeasurementDevice device = MeasurementDevice(mBranchData.deviceSupported);
    // Usable means connected with a nonzero calibration status. The ambient-mode test then picks
    // ready or wrong position, and a begun wrong position is ended only by a later check.
    if (mDriver.isDeviceConnected(device) && mDriver.getCalibrationStatus(device) != 0) {
        if (mDriver.isDeviceInAmbientMode(device)) {
            mDriver.endWrongPosition();
            emit sgReady();
        } else {
            mDriver.beginWrongPosition();
            emit sgErrorDeviceMode();
        }
        return;
    }
    // Not connected, or a calibration status of zero: any wrong-position state is ended before
    // this is reported.
    mDriver.endWrongPosition();
    emit sgErrorDeviceNotConnected();
}

void DisplayMonitorAmbientPageModel::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    // Only a focus change where no widget had focus before triggers a check; moves between the
    // program's own widgets do not.
    if (!oldWidget && newWidget)
        onDeviceState();
}

void DisplayMonitorAmbientPageModel::onNextPageClicked()
{
    listen(false);
    // The tray companion is not part of this program: where it is missing, starting it only logs so.
    if (IUtilities* utilities = mBranchData.utilities())
        utilities->ensureTrayRunning();
    emit sgPageCompleted(PageNext);
}

void DisplayMonitorAmbientPageModel::onPreviousPageClicked()
{
    listen(false);
    emit sgPageCompleted(PagePrevious);
}
