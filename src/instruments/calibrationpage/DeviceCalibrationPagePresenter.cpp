/*
 * Relays between the calibration page's model and view through Qt signal-slot connections made
 * once in the constructor. The model's status signals land in slots that call the matching view
 * setters. The view's show, hide, Calibrate and enable signals land in slots that call the model.
 * Every slot checks its pointer first, so a presenter built with a null model or view simply drops
 * that direction.
 */
#include "DeviceCalibrationPagePresenter.h"

#include "DeviceDialPosition.h"

// The string-based SIGNAL and SLOT macros are checked only at run time, so each signature here
// must match the model's and view's declarations exactly as written. A mismatch leaves that link
// unmade, with only a Qt warning. If either object is not a QObject, its whole group of
// connections is skipped.
DeviceCalibrationPagePresenter::DeviceCalibrationPagePresenter(IDeviceCalibrationPageModel* model,
                                                               IDeviceCalibrationPageView* view)
    : mModel(model), mView(view)
{
    // The interfaces carry no signals: reach the QObject sides to connect.
    if (auto* modelObject = dynamic_cast<QObject*>(model)) {
        connect(modelObject, SIGNAL(sgSetBranchName(QString)), this, SLOT(onSetBranchName(QString)));
        connect(modelObject, SIGNAL(sgSetCalibrationParameters(QString, int, int, bool, bool)), this,
                SLOT(onSetCalibrationParameters(QString, int, int, bool, bool)));
        connect(modelObject, SIGNAL(sgSetQ9ProConnectionParameter(QString, bool, bool, bool)), this,
                SLOT(onSetQ9ProConnectionParameter(QString, bool, bool, bool)));
        connect(modelObject, SIGNAL(sgSetQ9ConnectionParamter(QString, bool, bool)), this,
                SLOT(onSetQ9ConnectionParamter(QString, bool, bool)));
        connect(modelObject, SIGNAL(sgDeviceDisabled()), this, SLOT(onDeviceDisabled()));
    }
    if (auto* viewObject = dynamic_cast<QObject*>(view)) {
        connect(viewObject, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
        connect(viewObject, SIGNAL(sgPageHiding()), this, SLOT(onPageHiding()));
        connect(viewObject, SIGNAL(sgCalibrateButtonClicked()), this, SLOT(onCalibrateButtonClicked()));
        connect(viewObject, SIGNAL(sgEnableDevice(bool)), this, SLOT(onEnableDevice(bool)));
    }
}

DeviceCalibrationPagePresenter::~DeviceCalibrationPagePresenter() = default;

void DeviceCalibrationPagePresenter::onSetBranchName(QString branchName)
{
    if (mView)
        mView->setBranchName(branchName);
}

void DeviceCalibrationPagePresenter::onSetCalibrationParameters(QString calibrationMsg, int targetMode,
                                                                int deviceMode, bool calibrationEnabled,
                                                                bool isNextEnabled)
{
    if (!mView)
        return;
    mView->setCalibrationMsg(calibrationMsg);
    mView->setCalibrateButtonEnabled(calibrationEnabled);
    mView->setNextButtonEnabled(isNextEnabled);
    // Each view setter redraws on its own, so changing both icons costs two redraws. A targetMode
    // outside the four positions leaves the previous target in place. The dial is set last, and
    // for deviceMode 0 setDeviceConnectedIcon then drops the target just set.
    switch (targetMode) {
    case DIAL_POSITION_MEASURE:
        mView->setTargetIconReflective();
        break;
    case DIAL_POSITION_CALIBRATION:
        mView->setTargetIconCalibrate();
        break;
    case DIAL_POSITION_PROJECTOR:
        mView->setTargetIconProjector();
        break;
    case DIAL_POSITION_AMBIENT:
        mView->setTargetIconAmbient();
        break;
    default:
        break;
    }
    // Case 0 beside the DIAL_POSITION labels means none of those constants is 0, or the switch
    // would not compile. Example: targetMode DIAL_POSITION_CALIBRATION with deviceMode
    // DIAL_POSITION_MEASURE gives the calibrate target over the emissive dial, which the view
    // draws with the arrow ArrowCalibrateFromBelow.
    switch (deviceMode) {
    case 0: // no instrument
        mView->setDeviceConnectedIcon(false);
        break;
    case DIAL_POSITION_MEASURE:
        mView->setDeviceIconReflective();
        break;
    case DIAL_POSITION_CALIBRATION:
        mView->setDeviceIconCalibrate();
        break;
    case DIAL_POSITION_PROJECTOR:
        mView->setDeviceIconProjector();
        break;
    case DIAL_POSITION_AMBIENT:
        mView->setDeviceIconAmbient();
        break;
    default:
        break;
    }
}

void DeviceCalibrationPagePresenter::onSetQ9ProConnectionParameter(QString calibrationMsg, bool isConnected,
                                                                   bool isCalibrated, bool isNextEnabled)
{
    if (mView)
        mView->setq9ProCalibrationSetting(calibrationMsg, isConnected, isCalibrated, isNextEnabled);
}

void DeviceCalibrationPagePresenter::onSetQ9ConnectionParamter(QString calibrationMsg, bool isNextEnabled,
                                                               bool isConnected)
{
    if (mView)
        mView->setq9CalibrationSetting(calibrationMsg, isNextEnabled, isConnected);
}

void DeviceCalibrationPagePresenter::onDeviceDisabled()
{
    if (mView)
        mView->onDeviceDisabled();
}

void DeviceCalibrationPagePresenter::onPageShown(PageAction pageAction)
{
    if (mModel)
        mModel->onPageShown(pageAction);
}

// Reached from the view's hideEvent, which fires for hidePage as well as for any other
// non-spontaneous hide.
void DeviceCalibrationPagePresenter::onPageHiding()
{
    if (mModel)
        mModel->onPageHiding();
}

void DeviceCalibrationPagePresenter::onCalibrateButtonClicked()
{
    if (mModel)
        mModel->onCalibrateButtonClicked();
}

void DeviceCalibrationPagePresenter::onEnableDevice(bool enable)
{
    if (mModel)
        mModel->onEnableDevice(enable);
}
