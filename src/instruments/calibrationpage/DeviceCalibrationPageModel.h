#pragma once

#include "BaseWizardBranchData.h"
#include "DeviceDialPosition.h"
#include "IBrondoCalibrationThread.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IDeviceCalibrationPageModel.h"
#include "IDeviceCalibrationPageModelImpl.h"
#include "IDeviceDialModel.h"
#include "IUtilities.h"

#include <QObject>
#include <QString>

// The state logic of the instrument-calibration page: follows the instrument through the driver's
// device-state notices while the page is on screen, tells the view what to show and starts calibration
// on the calibration worker. What differs between the places the page stands comes from the branch's
// strategy, which the model owns.
class DeviceCalibrationPageModel : public QObject, public IDeviceCalibrationPageModel
{
    Q_OBJECT

public:
    // The branch data's device-support value of a laptop's built-in calibration module: nothing to place.
    static constexpr int LAPTOP_CALIBRATION_MODULE = 5;

    DeviceCalibrationPageModel(IWizardPageModel* basePageModel, BaseWizardBranchData& branchData,
                               IBrondoDriver& driver, IBrondoCalibrationThread& calibrationThread,
                               IBrondoSettings* settings, IDeviceCalibrationPageModelImpl* pageModelImpl,
                               IDeviceDialModel* dialModel, IUtilities* utilities);
    ~DeviceCalibrationPageModel() override;

    IDeviceCalibrationPageModelImpl* pageModelImpl() const { return mPageModelImpl; }
    IDeviceDialModel* dialModel() const { return mDialModel; }
    // Whether the model follows the driver's device-state notices (between showing and leaving).
    bool isFollowingDevice() const { return mFollowing; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetBranchName(QString branchName);
    void sgSetCalibrationParameters(QString calibrationMsg, int targetMode, int deviceMode,
                                    bool calibrationEnabled, bool isNextEnabled);
    void sgSetQ9ConnectionParamter(QString calibrationMsg, bool isNextEnabled, bool isConnected);
    void sgDeviceDisabled();
    void sgSetQ9ProConnectionParameter(QString calibrationMsg, bool isConnected, bool isCalibrated,
                                       bool isNextEnabled);

public slots:
    bool shouldShowPage(PageAction pageAction) override;
    void onPageShown(PageAction pageAction) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onPageHiding() override;
    void onCalibrateButtonClicked() override;
    void onEnableDevice(bool enable) override;
    // Evaluates the instrument and tells the view; true when it may leave the page as it is.
    bool onDeviceState();

private slots:
    void onCalibrationThreadFinished();

private:
    bool evaluateSpectrophotometer(DeviceDialPosition exitPosition);
    bool evaluateProSpectrophotometer();
    bool evaluateThirdGenerationColorimeter(DeviceDialPosition exitPosition);
    bool evaluateColorimeter(MeasurementDevice device, bool edition6);
    void evaluateNotConnected(MeasurementDevice device, bool ignoreNoDevice, bool edition6);
    void startFollowingDevice();
    void stopFollowingDevice();
    void setWaitCursor();
    void releaseWaitCursor();

    IWizardPageModel* mBasePageModel;
    BaseWizardBranchData& mBranchData;
    IBrondoDriver& mDriver;
    IBrondoCalibrationThread& mCalibrationThread;
    IBrondoSettings* mSettings;
    IDeviceCalibrationPageModelImpl* mPageModelImpl;
    IDeviceDialModel* mDialModel;
    IUtilities* mUtilities;

    bool mFollowing = false;
    // The wait cursor is the page's own while it is on screen: one level at most, removed on leaving.
    bool mWaitCursorSet = false;
};
