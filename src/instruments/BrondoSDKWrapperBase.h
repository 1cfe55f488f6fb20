#pragma once

#include "IBrondoSDKWrapper.h"
#include "MeasurementDevice.h"
#include "SolutionEnum.h"

#include "ZqDeviceTypes.h"

#include <QMap>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <atomic>

class IZqMeasurementSetWrapper;
class QTimer;

// The only code that talks to the device framework. Keeps a queue of commands per instrument with at
// most one in flight, resends a command whose response does not come in time, and turns the
// framework's callbacks into signals.
//
// The queues, receipts and the response timer belong to the adapter's own thread: commands queued
// from other threads and responses delivered on the framework's threads are handed over to it, and
// every signal of the adapter is emitted there.
class BrondoSDKWrapperBase : public QObject, public IBrondoSDKWrapper
{
    Q_OBJECT

public:
    static const __ZqString* const DEVICE_NAME;
    static const __ZqString* const DRIVER_APP_NAME;
    static const __ZqString* const COMMAND_MEASURE;
    static const __ZqString* const BRONDO_DRIVER_DEVICE_NAME;
    static const __ZqString* const VELDRO_DRIVER_DEVICE_NAME;
    static const __ZqString* const Q9DISPLAY_DRIVER_DEVICE_NAME;
    static const __ZqString* const Q9D3_DRIVER_DEVICE_NAME;

    static constexpr int DEFAULT_RESPONSE_TIMEOUT_MS = 20000;

    explicit BrondoSDKWrapperBase(QObject* parent = nullptr);
    // Unregisters both observers, so that no late callback reaches a destroyed adapter.
    ~BrondoSDKWrapperBase() override;

    void initializeDriver() override;
    void doReceiveInBackground(bool background) override;
    bool getReceiveInBackground() override;
    bool isAvailable(MeasurementDevice device) override;
    bool isEnabled(MeasurementDevice device) override;
    bool isConnected(MeasurementDevice device) override;
    bool enable(MeasurementDevice device) override;
    bool disableDevice(MeasurementDevice device) override;
    bool measure(MeasurementDevice device) override;
    bool calibrate(MeasurementDevice device) override;
    int getCalibrationStatus(MeasurementDevice device) override;
    bool setCurrentMode(QString mode, MeasurementDevice device) override;
    QString getCurrentMode(MeasurementDevice device) override;
    QStringList getModes(MeasurementDevice device) override;
    bool setPellanMatrix(MeasurementDevice device) override;
    QString getSerialNumber(MeasurementDevice device) override;

    // How long a command may wait for its response before it is sent again.
    void setResponseTimeout(int milliseconds);
    int responseTimeout() const;

    __ZqDevice* getDevice(MeasurementDevice device);
    static MeasurementDevice convertToMeasurementDevice(const QString& name);
    static bool isCommandOfType(__ZqDeviceCommandResponse* response, const __ZqString* name);

    // The framework's callbacks; context is the adapter.
    static void onDeviceCallback(void* context, __ZqDevice* device, int32_t event);
    static void onControlResponseCallback(void* context, __ZqDeviceCommandResponse* response);

public slots:
    void setLEDMeasurement() override {}
    void flashLED() override {}
    void setLEDMeasurementDone() override {}
    void setLEDIdle() override {}
    void setLEDWrongPosition() override {}
    void setLEDOff() override {}

signals:
    void sgDeviceState();
    // The receiver owns the set.
    void sgMeasurementSetReceived(IZqMeasurementSetWrapper* measurementSet, MeasurementDevice device);
    void sgMeasurementError(int error);

protected:
    // Takes over the caller's reference on the command.
    virtual void sendCommand(MeasurementDevice device, __ZqDeviceCommand* command);
    // On the adapter's thread, as everything that touches the queues.
    virtual void processNextCommand(MeasurementDevice device);
    virtual void onDeviceCallbackImpl(__ZqDevice* device);
    // True when the response was accepted.
    virtual bool onControlResponseCallbackImpl(__ZqDeviceCommandResponse* response,
                                               const QString& deviceName);
    virtual void logError(QString location, QString text);
    virtual void logMessage(QString text);
    virtual bool isUsingBrondoDevice() = 0;
    virtual SolutionEnum getAppFlavor() = 0;

    void clearQueue(MeasurementDevice device);
    // Emitted on the adapter's thread whatever thread reports it.
    void emitMeasurementError(int error);
    // Queues a new command of that name with text arguments (key, value, key, value ...).
    void queueCommand(MeasurementDevice device, const __ZqString* name, const QStringList& arguments = {});

private slots:
    void onDeviceResponseTimeout();

private:
    __ZqDevice* deviceByName(const __ZqString* name);
    __ZqDevice* getBrondoDevice();
    __ZqDevice* getQ9DisplayDevice();
    __ZqDevice* getQ9VelkoDevice();
    __ZqDevice* getQ9PellanDevice();
    bool onAdapterThread() const;
    void handleControlResponse(__ZqDeviceCommandResponse* response);
    void registerObservers(bool background);
    void unregisterObservers();

    std::atomic<bool> mInitialized{false};
    std::atomic<bool> mReceiveInBackground{false};
    bool mObserversRegistered = false;
    QMap<MeasurementDevice, QQueue<__ZqDeviceCommand*>> commandQueues;
    QMap<MeasurementDevice, __ZqDeviceReceipt*> pendingReceipts;
    QTimer* responseTimer;
    MeasurementDevice currentDevice = DEVICE_NONE;

    static std::atomic<bool> stillAlive;
};
