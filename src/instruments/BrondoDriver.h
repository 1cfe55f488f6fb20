/*
 * Declares the Qt-facing implementation of IBrondoDriver that sits on an IBrondoSDKWrapper
 * adapter. Queries and mode setters go to the adapter. The adapter's device-state and
 * measurement-set notifications arrive in the private slots and leave again as this class's own
 * signals. Because the class is a QObject, BrondoMeasureThread can dynamic_cast an IBrondoDriver
 * reference to it and connect to those signals. The LED phase is held as an atomic int, alongside
 * a timer pointer and a timeout slot for the measurement phase.
 */
#pragma once

#include "IBrondoDriver.h"
#include "IBrondoSDKWrapper.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class IZqMeasurementSetWrapper;
class QTimer;

// The instrument service over an adapter, which becomes the driver's child. Turns measurement sets into
// readings and keeps the LED phase, applied again whenever the instrument comes back.
class BrondoDriver : public QObject, public IBrondoDriver
{
    Q_OBJECT

public:
    // Compared with the adapter's current mode. "ScanningReflectance" is also the literal the
    // adapter checks to accept unasked strip readings, so the two spellings must stay equal.
    static constexpr char DEVICE_MODE_PATCH[] = "SingleReflectance";
    static constexpr char DEVICE_MODE_STRIP[] = "ScanningReflectance";
    static constexpr char DEVICE_MODE_EMISSIVE[] = "SingleEmission";
    static constexpr char DEVICE_MODE_AMBIENT[] = "SingleAmbientLight";

    static constexpr int MEASUREMENT_DONE_MS = 4000;
    static constexpr int FLASH_MS = 300;

    // These values are what mPhase stores, and ledPhase() casts the stored int straight back. An
    // int outside these five would come back as an unnamed LedPhase.
    enum LedPhase
    {
        PHASE_IDLE = 0,
        PHASE_MEASUREMENT = 1,
        PHASE_MEASUREMENT_DONE = 2,
        PHASE_AMBIENT = 3,
        PHASE_AMBIENT_IDLE = 4
    };

    explicit BrondoDriver(IBrondoSDKWrapper* adapter, QObject* parent = nullptr);

    void initializeDriver(MeasurementDevice device) override;
    bool isDriverInitialized() override;
    void doReceiveInBackground(bool background) override;
    bool getReceiveInBackground() override;
    bool isDeviceConnected(MeasurementDevice device) override;
    bool deviceAvailable(MeasurementDevice device) override;
    bool deviceEnabled(MeasurementDevice device) override;
    bool enableDevice(MeasurementDevice device) override;
    bool deviceSupportsAmbient() const override;
    bool isDeviceReadyToCalibrate(MeasurementDevice device) override;
    int getCalibrationStatus(MeasurementDevice device) override;
    bool isDeviceInReflAndEmissiveMode(MeasurementDevice device) override;
    bool isDeviceReadyToMeasurePatch(MeasurementDevice device) override;
    bool isDeviceReadyToMeasureStrip(MeasurementDevice device) override;
    bool isDeviceReadyToMeasureEmissivePatch(MeasurementDevice device) override;
    bool isDeviceInEmissiveOnlyMode(MeasurementDevice device) override;
    bool isDeviceInAmbientMode(MeasurementDevice device) override;
    bool isDeviceInOneOfAllowedModes(MeasurementDevice device, DeviceDialPosition position) override;
    bool isDeviceInOneOfAllowedModes(MeasurementDevice device, QList<DeviceDialPosition> positions) override;
    bool getCalibrationMatrices() override;
    bool getSerialNumber(MeasurementDevice device, QString& serial) override;

    MeasurementDevice measurementDevice() const { return mDevice; }
    LedPhase ledPhase() const { return static_cast<LedPhase>(mPhase.load()); }
    bool isWrongPosition() const { return mWrongPosition; }

public slots:
    bool startDeviceCalibration(MeasurementDevice device) override;
    bool setDeviceToMeasurePatch() override;
    bool setDeviceToMeasureStrip() override;
    bool setDeviceToMeasureEmissivePatch(MeasurementDevice device) override;
    bool setDeviceToMeasureAmbient(MeasurementDevice device) override;
    bool startMeasurement(MeasurementDevice device) override;
    bool setCalibrationMatrix(MeasurementDevice device) override;
    void beginMeasurementPhase() override;
    void endMeasurementPhase() override;
    void beginAmbientPhase() override;
    void endAmbientPhase() override;
    void beginAmbientIdlePhase() override;
    void endAmbientIdlePhase() override;
    void beginWrongPosition() override;
    void endWrongPosition() override;
    void terminatePhase() override;

signals:
    // BrondoMeasureThread connects to these through SIGNAL() string signatures. Renaming a signal
    // or changing a parameter type breaks that connection at run time, not at compile time.
    void sgDeviceState();
    void sgMeasurementSetReceived(QList<PatchMeasurementData> patchMeasurements, MeasurementDevice device);
    void sgDeviceMeasuring();
    void sgMeasurementError(int error);

protected:
    virtual void registerListeners();
    QObject* adapterObject() const;

    IBrondoSDKWrapper* mAdapter;

private slots:
    void enterMeasurementPhase();
    void onDeviceState();
    // Receives the wrapper the adapter allocates for each accepted, successful Measure response.
    // It comes with the device kind derived from the responding instrument's name.
    void onMeasurementSetReceived(IZqMeasurementSetWrapper* measurementSet, MeasurementDevice device);
    void onMeasurementPhaseTimeout();

private:
    bool isInMode(MeasurementDevice device, const QString& mode);

    bool mInitialized = false;
    // Starts as DEVICE_NONE. measurementDevice() returns it unchanged.
    MeasurementDevice mDevice = DEVICE_NONE;
    bool mWasConnected = false;
    // Read by startMeasurement on the workers' threads.
    std::atomic<int> mPhase{PHASE_IDLE};
    bool mWrongPosition = false;
    QTimer* mPhaseTimer;
};
