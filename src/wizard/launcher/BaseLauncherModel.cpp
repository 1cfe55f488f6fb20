/*
 * Keeps one wizard controller at a time: startWizardBranch deletes the old one, asks the factory
 * for a new one on the given areas, wires its branch-end and Home signals, and lets the derived
 * class start its tree. When those signals arrive, the edition reported by the utilities decides
 * between ending the event loop with code 0 and showing the reload page followed by a fresh start
 * on the same controller. A QPointer tracks a controller that is also a QObject, so one deleted by
 * its Qt parent counts as absent.
 */
#include "BaseLauncherModel.h"

#include "ApplicationExit.h"

#include "DeviceProfileRecord.h"
#include "DisplayBranchData.h"
#include "IDeviceProfileRecordManager.h"
#include "IUtilities.h"
#include "IWizardController.h"
#include "IWizardControllerFactory.h"
#include "MatrixXMLParser.h"
#include "MonitorInfo.h"
#include "SolutionEnum.h"

#include <QCoreApplication>

BaseLauncherModel::BaseLauncherModel(IWizardPageModel* rootPageModel,
                                     IWizardControllerFactory* controllerFactory,
                                     BaseWizardBranchData& branchData, IBrondoSettings* settings,
                                     IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
                                     IProfileTargetGeneration& targetGeneration,
                                     IProfileDataExtraction& dataExtraction, IBrondoDriver* driver)
    : mRootPageModel(rootPageModel), mControllerFactory(controllerFactory), mBranchData(branchData),
      mSettings(settings), mRecordManager(recordManager), mUtilities(utilities),
      mTargetGeneration(targetGeneration), mDataExtraction(dataExtraction), mDriver(driver)
{
}

BaseLauncherModel::~BaseLauncherModel()
{
    deleteController();
}

BaseWizardBranchData& BaseLauncherModel::getBranchData()
{
    return mBranchData;
}

// A QObject controller whose object is gone reads as null; a plain controller is returned as
// stored.
IWizardController* BaseLauncherModel::controller() const
{
    if (mControllerIsObject && mControllerObject.isNull())
        return nullptr;
    return mController;
}

void BaseLauncherModel::deleteController()
{
    // A controller that is a Qt object may already have gone with its parent (the factory).
    if (IWizardController* current = controller())
        delete current;
    // All three fields are reset together so that controller() cannot return the deleted pointer
    // afterwards.
    mController = nullptr;
    mControllerObject.clear();
    mControllerIsObject = false;
}

bool BaseLauncherModel::startWizardBranch(BaseWizardPageComponentAreas areas)
{
    deleteController();
    if (!mControllerFactory)
        return false;
    mController = mControllerFactory->buildWizardController(areas, mDriver);
    // A factory that returns null leaves no controller, and the branch is not started.
    if (!mController)
        return false;
    // Branch-end and Home signals are connected only for a controller that is a QObject; a plain
    // controller is started but never makes this model restart or exit.
    if (auto* object = dynamic_cast<QObject*>(mController)) {
        mControllerObject = object;
        mControllerIsObject = true;
        connect(object, SIGNAL(sgBranchCompleted(WizardBranch)), this, SLOT(onBranchCompleted(WizardBranch)));
        connect(object, SIGNAL(sgBranchHome(WizardBranch)), this, SLOT(onBranchHome(WizardBranch)));
    }
    return startBranch();
}

// Three editions restart after a finished branch; every other value, unknown ones included, ends
// the application.
BaseLauncherModel::BranchEnd BaseLauncherModel::onCompletion(int edition)
{
    switch (edition) {
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
        return BranchEnd::Restart;
    default:
        return BranchEnd::EndApplication;
    }
}

// Same list as onCompletion plus Kelm2Edition, which therefore restarts on Home but ends the
// application when its branch completes.
BaseLauncherModel::BranchEnd BaseLauncherModel::onHome(int edition)
{
    switch (edition) {
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
    case Kelm2Edition:
        return BranchEnd::Restart;
    default:
        return BranchEnd::EndApplication;
    }
}

void BaseLauncherModel::onBranchCompleted(WizardBranch)
{
    react(onCompletion(mUtilities.getAppFlavor()));
}

void BaseLauncherModel::onBranchHome(WizardBranch)
{
    react(onHome(mUtilities.getAppFlavor()));
}

// The reload page is requested first; startBranch then runs only if the controller still exists
// once the emit has returned.
void BaseLauncherModel::react(BranchEnd end)
{
    if (end == BranchEnd::EndApplication) {
        ApplicationExit::exit(0);
        return;
    }
    // The controller releases the finished tree only after the page that ended it has returned.
    emit sgShowReloadPage();
    if (controller())
        startBranch();
}

// Acts only on display branch data. A monitor is skipped when it is null, has no stored record, or
// its record already holds a matrix; the matrix is looked up by hardware id, and an empty result
// leaves the monitor's current value.
void BaseLauncherModel::updateCalibrationMatrices()
{
    auto* display = dynamic_cast<DisplayBranchData*>(&mBranchData);
    if (!display)
        return;
    for (MonitorInfo* monitor : display->monitors) {
        if (!monitor)
            continue;
        const DeviceProfileRecord record = mRecordManager.getDeviceProfileRecord(
            DEVICE_TYPE_DISPLAY, monitor->monitorDisplayName, QString());
        if (record.deviceType == DEVICE_TYPE_NOT_FOUND || !record.calibrationMatrix.isEmpty())
            continue;
        const QString matrix =
            MatrixXMLParser::getInstance()->getMatrixCalForDisplayEdid(monitor->monitorHardwareId);
        if (!matrix.isEmpty())
            monitor->monitorMatrixCalibration = matrix;
    }
}
