#pragma once

#include "MeasurementDevice.h"

#include <QString>
#include <QStringList>

// The program's side of the device framework: instruments by kind, one command in flight per
// instrument. Implementations are QObjects with the signals sgDeviceState(),
// sgMeasurementSetReceived(IZqMeasurementSetWrapper*, MeasurementDevice) and sgMeasurementError(int).
class IBrondoSDKWrapper
{
public:
    virtual ~IBrondoSDKWrapper() = default;

    virtual void initializeDriver() = 0;
    virtual void doReceiveInBackground(bool background) = 0;
    virtual bool getReceiveInBackground() = 0;
    virtual bool isAvailable(MeasurementDevice device) = 0;
    virtual bool isEnabled(MeasurementDevice device) = 0;
    virtual bool isConnected(MeasurementDevice device) = 0;
    // The command operations queue their command and answer true; the result never tells how it ended.
    virtual bool enable(MeasurementDevice device) = 0;
    virtual bool disableDevice(MeasurementDevice device) = 0;
    virtual bool measure(MeasurementDevice device) = 0;
    virtual bool calibrate(MeasurementDevice device) = 0;
    virtual int getCalibrationStatus(MeasurementDevice device) = 0;
    virtual bool setCurrentMode(QString mode, MeasurementDevice device) = 0;
    virtual QString getCurrentMode(MeasurementDevice device) = 0;
    virtual QStringList getModes(MeasurementDevice device) = 0;
    virtual bool setPellanMatrix(MeasurementDevice device) = 0;
    virtual QString getSerialNumber(MeasurementDevice device) = 0;
    virtual void setLEDMeasurement() = 0;
    virtual void flashLED() = 0;
    virtual void setLEDMeasurementDone() = 0;
    virtual void setLEDIdle() = 0;
    virtual void setLEDWrongPosition() = 0;
    virtual void setLEDOff() = 0;
};
