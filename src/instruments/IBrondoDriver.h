/*
 * Declares the pure interface through which the program drives an instrument. It covers set-up,
 * background receiving, queries of connection, calibration and dial mode, commands that prepare
 * and start calibration or measurement, and begin/end calls that frame each phase of work. Most
 * calls name the instrument by MeasurementDevice. Measurement sets and errors come back through
 * the signals its implementations carry.
 */
#pragma once

#include "DeviceDialPosition.h"
#include "MeasurementDevice.h"

#include <QList>
#include <QString>

// The instrument service of the program. Implementations are QObjects with the signals
// sgDeviceState(), sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice),
// sgDeviceMeasuring() and sgMeasurementError(int).
class IBrondoDriver
{
public:
    // Virtual, so that deleting an implementation through this interface runs the implementation's
    // own destructor.
    virtual ~IBrondoDriver() = default;

    virtual void initializeDriver(MeasurementDevice device) = 0;
    virtual bool isDriverInitialized() = 0;
    virtual void doReceiveInBackground(bool background) = 0;
    virtual bool getReceiveInBackground() = 0;
    virtual bool isDeviceConnected(MeasurementDevice device) = 0;
    virtual bool deviceAvailable(MeasurementDevice device) = 0;
    virtual bool deviceEnabled(MeasurementDevice device) = 0;
    virtual bool enableDevice(MeasurementDevice device) = 0;
    // The only const query here, and one of the calls that take no instrument.
    virtual bool deviceSupportsAmbient() const = 0;
    virtual bool isDeviceReadyToCalibrate(MeasurementDevice device) = 0;
    virtual int getCalibrationStatus(MeasurementDevice device) = 0;
    virtual bool isDeviceInReflAndEmissiveMode(MeasurementDevice device) = 0;
    virtual bool isDeviceReadyToMeasurePatch(MeasurementDevice device) = 0;
    virtual bool isDeviceReadyToMeasureStrip(MeasurementDevice device) = 0;
    virtual bool isDeviceReadyToMeasureEmissivePatch(MeasurementDevice device) = 0;
    virtual bool isDeviceInEmissiveOnlyMode(MeasurementDevice device) = 0;
    virtual bool isDeviceInAmbientMode(MeasurementDevice device) = 0;
    // Overloads for a single allowed DeviceDialPosition or for a list of them.
    virtual bool isDeviceInOneOfAllowedModes(MeasurementDevice device, DeviceDialPosition position) = 0;
    virtual bool isDeviceInOneOfAllowedModes(MeasurementDevice device,
                                             QList<DeviceDialPosition> positions) = 0;
    virtual bool getCalibrationMatrices() = 0;
    // The serial number comes back through the reference argument, not through the return value.
    virtual bool getSerialNumber(MeasurementDevice device, QString& serial) = 0;
    virtual bool startDeviceCalibration(MeasurementDevice device) = 0;
    virtual bool setDeviceToMeasurePatch() = 0;
    virtual bool setDeviceToMeasureStrip() = 0;
    virtual bool setDeviceToMeasureEmissivePatch(MeasurementDevice device) = 0;
    virtual bool setDeviceToMeasureAmbient(MeasurementDevice device) = 0;
    virtual bool startMeasurement(MeasurementDevice device) = 0;
    virtual bool setCalibrationMatrix(MeasurementDevice device) = 0;
    // Measurement, ambient, ambient idle and wrong position each have a begin and an end call;
    // terminatePhase has no begin counterpart.
    virtual void beginMeasurementPhase() = 0;
    virtual void endMeasurementPhase() = 0;
    virtual void beginAmbientPhase() = 0;
    virtual void endAmbientPhase() = 0;
    virtual void beginAmbientIdlePhase() = 0;
    virtual void endAmbientIdlePhase() = 0;
    virtual void beginWrongPosition() = 0;
    virtual void endWrongPosition() = 0;
    virtual void terminatePhase() = 0;
};
