/*
 * Declares the presenter that joins the calibration page's model and view; all its work happens in
 * private slots wired up in the constructor.
 */
#pragma once

#include "IDeviceCalibrationPageModel.h"
#include "IDeviceCalibrationPageView.h"
#include "IWizardPagePresenter.h"

#include <QObject>
#include <QString>

// Joins the instrument-calibration page's model and view: the model's status reaches the view, the
// view's showing, hiding and Calibrate reach the model.
class DeviceCalibrationPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    // Either pointer may be null; the slots for that side then do nothing.
    DeviceCalibrationPagePresenter(IDeviceCalibrationPageModel* model, IDeviceCalibrationPageView* view);
    ~DeviceCalibrationPagePresenter() override;

private slots:
    void onSetBranchName(QString branchName);
    void onSetCalibrationParameters(QString calibrationMsg, int targetMode, int deviceMode,
                                    bool calibrationEnabled, bool isNextEnabled);
    void onSetQ9ProConnectionParameter(QString calibrationMsg, bool isConnected, bool isCalibrated,
                                       bool isNextEnabled);
    void onSetQ9ConnectionParamter(QString calibrationMsg, bool isNextEnabled, bool isConnected);
    void onDeviceDisabled();
    void onPageShown(PageAction pageAction);
    void onPageHiding();
    void onCalibrateButtonClicked();
    void onEnableDevice(bool enable);

private:
    // Neither pointer is owned: the destructor is defaulted and deletes nothing.
    IDeviceCalibrationPageModel* mModel;
    IDeviceCalibrationPageView* mView;
};
