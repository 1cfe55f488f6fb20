/*
 * Declares the abstract ambient-light sensor manager, which callers start and stop, query, and
 * connect to for sensor and reading signals.
 */
#pragma once

#include <QObject>

// Events of an ambient-light sensor manager: sensors coming and going and lux readings.
class IAmbientLightAwareSensorManagerEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // The inherited QObject constructors let a manager take a parent that owns and deletes it.
    ~IAmbientLightAwareSensorManagerEvents() override = default;

    virtual bool startMonitoring() = 0;
    virtual void stopMonitoring() = 0;
    virtual bool isMonitoring() const = 0;
    virtual int sensorCount() const = 0;
    virtual bool isDeviceConnected() const = 0;
    virtual float lastMeasurement() const = 0;
    virtual void setMeasurementInterval(int milliseconds) = 0;

signals:
    void sgDeviceStatusChanged();
    void sgSensorAdded();
    void sgSensorRemoved();
    void sgMeasurementReceived(float lux);
};
