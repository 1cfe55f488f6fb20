#pragma once

#include "BrondoSDKWrapper.h"
#include "CalibrationMatrixList.h"

class IActiveMonitorSource;

// The adapter of the third-generation colorimeter: its LED, its correction matrices, and the matrix
// of the display being calibrated put into the instrument before every measurement.
class q9D3SDKWrapper : public BrondoSDKWrapper
{
    Q_OBJECT

public:
    static const __ZqString* const COMMAND_GET_CAL_MATRICES;
    static const __ZqString* const CALIBRATION_INTERNAL_KEY;
    static const __ZqString* const COMMAND_SET_ATTRIBUTE;
    static const __ZqString* const COMMAND_SET_LED;
    static const __ZqString* const ATTRIBUTE_LED_CONFIG;
    static const __ZqString* const ATTRIBUTE_LED_ON_TIME;
    static const __ZqString* const ATTRIBUTE_LED_OFF_TIME;
    static const __ZqString* const ATTRIBUTE_LED_REPETITION;
    static const __ZqString* const LED_CONFIG_OFF;
    static const __ZqString* const LED_CONFIG_PULSE;
    static const __ZqString* const LED_CONFIG_FLASH;
    static const __ZqString* const LED_REPETITION_FOREVER;
    static const __ZqString* const ATTRIBUTE_PRODUCT_ID;

    // The display branch data may be null.
    q9D3SDKWrapper(IBrondoSettings* settings, IUtilities& utilities, IActiveMonitorSource* displayBranchData,
                   QObject* parent = nullptr);

    bool measure(MeasurementDevice device) override;

    // False when the instrument or its active-matrix attribute is missing; key takes a non-empty value.
    virtual bool getActiveCalibrationMatrix(QString& key);
    // Asks the instrument for its matrices; they arrive with sgFoundCalibrationMatrices.
    virtual bool getCalibrationMatrices();
    virtual bool setq9D3Matrix(QString const& key);

    void setLED(const QString& config, const QString& offTime, const QString& onTime,
                const QString& repetition);
    bool isDeviceSupportedForCurrentSolution(__ZqDevice* device);

public slots:
    void setLEDMeasurement() override;
    void flashLED() override;
    void setLEDMeasurementDone() override;
    void setLEDIdle() override;
    void setLEDWrongPosition() override;
    void setLEDOff() override;

signals:
    void sgFoundCalibrationMatrices(CalibrationMatrixList matrices);

protected:
    void onDeviceCallbackImpl(__ZqDevice* device) override;
    bool onControlResponseCallbackImpl(__ZqDeviceCommandResponse* response,
                                       const QString& deviceName) override;

private:
    void queueLed(const char* config, const char* onTime, const char* repetition, const char* offTime);

    IActiveMonitorSource* mDisplayBranchData;
};
