/*
 * Adapts the framework's device center to Qt. It registers device and command-response observers,
 * looks instruments up by name, and keeps one FIFO of commands per MeasurementDevice. A device
 * gets a new command sent only while it has no pending receipt. Commands created on any thread,
 * and framework callbacks from other threads, are posted to the adapter's own thread, where
 * sending and response handling take place. A response whose receipt matches the pending one, or
 * an unasked Measure in strip mode, releases that receipt, drops the queue head, stops the
 * single-shot timer and sends the next command. A successful Measure also emits a newly allocated
 * measurement-set wrapper.
 */
#include "BrondoSDKWrapperBase.h"

#include "InstrumentsSourceLocation.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "ZqMeasurementSetWrapper.h"

#include "VarnholtDevice.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <memory>

// Framework strings are created once during static initialisation. DEVICE_NAME is the name the
// observers register under. The *_DRIVER_DEVICE_NAME values are both the lookup keys in getDevice
// and the names convertToMeasurementDevice maps back to kinds.
const __ZqString* const BrondoSDKWrapperBase::DEVICE_NAME = ZqConstStringCreateWithCString("Tandrel");
const __ZqString* const BrondoSDKWrapperBase::DRIVER_APP_NAME =
    ZqConstStringCreateWithCString("TandrelStudio");
const __ZqString* const BrondoSDKWrapperBase::COMMAND_MEASURE = ZqConstStringCreateWithCString("Measure");
const __ZqString* const BrondoSDKWrapperBase::BRONDO_DRIVER_DEVICE_NAME =
    ZqConstStringCreateWithCString("Tandrel");
const __ZqString* const BrondoSDKWrapperBase::VELDRO_DRIVER_DEVICE_NAME =
    ZqConstStringCreateWithCString("q9 Pro");
const __ZqString* const BrondoSDKWrapperBase::Q9DISPLAY_DRIVER_DEVICE_NAME =
    ZqConstStringCreateWithCString("q9 Display");
const __ZqString* const BrondoSDKWrapperBase::Q9D3_DRIVER_DEVICE_NAME =
    ZqConstStringCreateWithCString("q9d3");

// A process-wide flag rather than a member. The constructor sets it and the destructor clears it
// after unregistering, and onDeviceCallback drops events while it is false.
std::atomic<bool> BrondoSDKWrapperBase::stillAlive{false};

namespace {

// Wraps a literal as a framework string for command and argument names.
const __ZqString* constant(const char* text)
{
    return ZqConstStringCreateWithCString(text);
}

QString textOf(const __ZqString* string)
{
    // A null C-string result yields a null QString.
    const char* text = ZqStringGetCString(string);
    return text ? QString::fromUtf8(text) : QString();
}

// Holds a framework reference while a hand-over to the adapter's thread is on its way.
template <typename Handle>
std::shared_ptr<Handle> holdReference(Handle* handle)
{
    // The deleter releases one reference when the last copy of the pointer is destroyed, so the
    // caller must already own that reference. onControlResponseCallback retains first for this;
    // sendCommand hands over the reference it was given.
    return std::shared_ptr<Handle>(handle, [](Handle* held) { ZqRelease(held); });
}

} // namespace

BrondoSDKWrapperBase::BrondoSDKWrapperBase(QObject* parent) : QObject(parent), responseTimer(new QTimer(this))
{
    // Seeds a null receipt for each of the six kinds. A null entry means nothing is awaiting an
    // answer for that device, which processNextCommand requires before it sends.
    for (MeasurementDevice device :
         {DEVICE_TANDREL, DEVICE_Q9_DISPLAY, DEVICE_Q9_VELKO, DEVICE_Q9_PELLAN, DEVICE_Q9_PRO, DEVICE_Q9D3}) {
        pendingReceipts.insert(device, nullptr);
    }
    // Single-shot. processNextCommand restarts it on every send and an accepted response stops it,
    // so it times the wait for the latest outstanding receipt.
    responseTimer->setSingleShot(true);
    responseTimer->setInterval(DEFAULT_RESPONSE_TIMEOUT_MS);
    connect(responseTimer, &QTimer::timeout, this, &BrondoSDKWrapperBase::onDeviceResponseTimeout);
    stillAlive = true;
}

BrondoSDKWrapperBase::~BrondoSDKWrapperBase()
{
    // Unregistering waits for a callback in progress on a framework thread; none comes afterwards.
    unregisterObservers();
    stillAlive = false;
    // Releases the reference each still-queued command holds. A command's reference is dropped
    // only by an accepted response's dequeue or by clearQueue.
    for (auto it = commandQueues.begin(); it != commandQueues.end(); ++it) {
        for (__ZqDeviceCommand* command : qAsConst(it.value())) {
            ZqRelease(command);
        }
    }
    for (__ZqDeviceReceipt* receipt : qAsConst(pendingReceipts)) {
        ZqRelease(receipt);
    }
}

// Registers this adapter as the context of both callbacks; background is passed only to the
// command-response observer. It does not check mObserversRegistered, so callers unregister first,
// as initializeDriver and doReceiveInBackground do.
void BrondoSDKWrapperBase::registerObservers(bool background)
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterRegisterDeviceObserver(center, this, DEVICE_NAME, &BrondoSDKWrapperBase::onDeviceCallback);
    ZqDeviceCenterRegisterCommandResponseObserver(
        center, this, DEVICE_NAME, &BrondoSDKWrapperBase::onControlResponseCallback, background);
    mObserversRegistered = true;
}

void BrondoSDKWrapperBase::unregisterObservers()
{
    // Lets the destructor and initializeDriver call this safely when nothing was registered.
    if (!mObserversRegistered) {
        return;
    }
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterUnregisterDeviceObserver(center, this, DEVICE_NAME,
                                           &BrondoSDKWrapperBase::onDeviceCallback);
    ZqDeviceCenterUnregisterCommandResponseObserver(center, this, DEVICE_NAME,
                                                    &BrondoSDKWrapperBase::onControlResponseCallback);
    mObserversRegistered = false;
}

// Marks the adapter initialised only after re-registering with the current background setting.
// Until then getDevice returns null for every kind, so queries report false, 0 or empty, and
// processNextCommand logs a failure instead of sending.
void BrondoSDKWrapperBase::initializeDriver()
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterRegisterSourceName(center, DRIVER_APP_NAME);
    unregisterObservers();
    registerObservers(mReceiveInBackground);
    mInitialized = true;
}

void BrondoSDKWrapperBase::doReceiveInBackground(bool background)
{
    // An unchanged value does nothing; otherwise the observers are swapped before the flag is
    // stored. Before initializeDriver this already registers observers, and initializeDriver later
    // re-registers them.
    if (background == mReceiveInBackground) {
        return;
    }
    unregisterObservers();
    logMessage(QStringLiteral("BrondoSDKWrapperBase::doReceiveInBackground() %1").arg(background));
    registerObservers(background);
    mReceiveInBackground = background;
}

bool BrondoSDKWrapperBase::getReceiveInBackground()
{
    return mReceiveInBackground;
}

void BrondoSDKWrapperBase::setResponseTimeout(int milliseconds)
{
    // The QTimer belongs to the adapter's thread, so a call from elsewhere is queued there.
    // responseTimeout() can still report the old interval right after this returns.
    if (!onAdapterThread()) {
        QMetaObject::invokeMethod(
            this, [this, milliseconds] { setResponseTimeout(milliseconds); }, Qt::QueuedConnection);
        return;
    }
    responseTimer->setInterval(milliseconds);
}

int BrondoSDKWrapperBase::responseTimeout() const
{
    return responseTimer->interval();
}

bool BrondoSDKWrapperBase::onAdapterThread() const
{
    // Uses this QObject's thread affinity, so moveToThread changes where all queued work in this
    // adapter runs.
    return QThread::currentThread() == thread();
}

__ZqDevice* BrondoSDKWrapperBase::deviceByName(const __ZqString* name)
{
    return ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(), name);
}

__ZqDevice* BrondoSDKWrapperBase::getBrondoDevice()
{
    // isUsingBrondoDevice() is a subclass hook, so the subclass decides whether DEVICE_TANDREL
    // resolves to the "Tandrel" entry or the "q9 Pro" one.
    return deviceByName(isUsingBrondoDevice() ? BRONDO_DRIVER_DEVICE_NAME : VELDRO_DRIVER_DEVICE_NAME);
}

__ZqDevice* BrondoSDKWrapperBase::getQ9DisplayDevice()
{
    return deviceByName(Q9DISPLAY_DRIVER_DEVICE_NAME);
}

// DEVICE_Q9_VELKO and DEVICE_Q9_PELLAN resolve to the same "q9 Display" entry as
// DEVICE_Q9_DISPLAY, so their commands are answered under that one name.
__ZqDevice* BrondoSDKWrapperBase::getQ9VelkoDevice()
{
    return deviceByName(Q9DISPLAY_DRIVER_DEVICE_NAME);
}

__ZqDevice* BrondoSDKWrapperBase::getQ9PellanDevice()
{
    return deviceByName(Q9DISPLAY_DRIVER_DEVICE_NAME);
}

__ZqDevice* BrondoSDKWrapperBase::getDevice(MeasurementDevice device)
{
    // Before initializeDriver every kind yields null.
    if (!mInitialized) {
        return nullptr;
    }
    switch (device) {
    case DEVICE_TANDREL:
        return getBrondoDevice();
    case DEVICE_Q9_DISPLAY:
        return getQ9DisplayDevice();
    case DEVICE_Q9_VELKO:
        return getQ9VelkoDevice();
    case DEVICE_Q9_PELLAN:
        return getQ9PellanDevice();
    case DEVICE_Q9_PRO:
        return deviceByName(VELDRO_DRIVER_DEVICE_NAME);
    case DEVICE_Q9D3:
        return deviceByName(Q9D3_DRIVER_DEVICE_NAME);
    default:
        return nullptr;
    }
}

MeasurementDevice BrondoSDKWrapperBase::convertToMeasurementDevice(const QString& name)
{
    // A "q9 Display" answer always maps to DEVICE_Q9_DISPLAY; onControlResponseCallbackImpl then
    // uses the receipt to tell the three display kinds apart. A name matching none of the four
    // gives DEVICE_NONE.
    if (name == textOf(Q9DISPLAY_DRIVER_DEVICE_NAME)) {
        return DEVICE_Q9_DISPLAY;
    }
    if (name == textOf(BRONDO_DRIVER_DEVICE_NAME)) {
        return DEVICE_TANDREL;
    }
    if (name == textOf(VELDRO_DRIVER_DEVICE_NAME)) {
        return DEVICE_Q9_PRO;
    }
    if (name == textOf(Q9D3_DRIVER_DEVICE_NAME)) {
        return DEVICE_Q9D3;
    }
    return DEVICE_NONE;
}

bool BrondoSDKWrapperBase::isCommandOfType(__ZqDeviceCommandResponse* response, const __ZqString* name)
{
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    // A response without a command counts as not matching. The copied command is released on both
    // outcomes.
    const bool same = command != nullptr && ZqEqual(ZqDeviceCommandGetCommandName(command), name);
    ZqRelease(command);
    return same;
}

bool BrondoSDKWrapperBase::isAvailable(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    return found != nullptr && ZqDeviceGetAvailable(found);
}

bool BrondoSDKWrapperBase::isEnabled(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    return found != nullptr && ZqDeviceGetEnabled(found);
}

bool BrondoSDKWrapperBase::isConnected(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    return found != nullptr && ZqDeviceGetConnected(found);
}

int BrondoSDKWrapperBase::getCalibrationStatus(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    // Reports 0 when the device is not found or the adapter is not initialised.
    return found != nullptr ? ZqDeviceGetCalibrationStatus(found) : 0;
}

QString BrondoSDKWrapperBase::getCurrentMode(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    return found != nullptr ? textOf(ZqDeviceGetMode(found)) : QString();
}

QStringList BrondoSDKWrapperBase::getModes(MeasurementDevice device)
{
    QStringList modes;
    __ZqDevice* found = getDevice(device);
    if (found == nullptr) {
        return modes;
    }
    const __ZqArray* array = ZqDeviceGetModes(found);
    // An empty mode array gives an empty list; each entry is converted through textOf.
    for (int32_t i = 0; i < ZqArrayGetCount(array); ++i) {
        modes.append(textOf(static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(array, i))));
    }
    return modes;
}

QString BrondoSDKWrapperBase::getSerialNumber(MeasurementDevice device)
{
    __ZqDevice* found = getDevice(device);
    return found != nullptr ? textOf(ZqDeviceGetSerialNumber(found)) : QString();
}

void BrondoSDKWrapperBase::queueCommand(MeasurementDevice device, const __ZqString* name,
                                        const QStringList& arguments)
{
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(name);
    // Arguments are read as key/value pairs. {"Mode", "SingleEmission"} sets one argument,
    // Mode=SingleEmission. An odd trailing entry is skipped because i + 1 must still be in range.
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        __ZqString* key = ZqStringCreateWithCString(arguments.at(i).toUtf8().constData());
        __ZqString* value = ZqStringCreateWithCString(arguments.at(i + 1).toUtf8().constData());
        ZqDeviceCommandSetArgument(command, key, value);
        ZqRelease(key);
        ZqRelease(value);
    }
    // The reference from ZqDeviceCommandCreate passes to sendCommand, which queues it.
    sendCommand(device, command);
}

// Like disableDevice, measure, calibrate and setCurrentMode, this returns true once the command is
// queued. The device's answer arrives later through the response path.
bool BrondoSDKWrapperBase::enable(MeasurementDevice device)
{
    queueCommand(device, constant("Enable"));
    return true;
}

bool BrondoSDKWrapperBase::disableDevice(MeasurementDevice device)
{
    queueCommand(device, constant("Disable"));
    return true;
}

bool BrondoSDKWrapperBase::measure(MeasurementDevice device)
{
    queueCommand(device, COMMAND_MEASURE);
    return true;
}

bool BrondoSDKWrapperBase::calibrate(MeasurementDevice device)
{
    queueCommand(device, constant("Calibrate"));
    return true;
}

bool BrondoSDKWrapperBase::setCurrentMode(QString mode, MeasurementDevice device)
{
    queueCommand(device, constant("SetMode"), {QStringLiteral("Mode"), mode});
    return true;
}

bool BrondoSDKWrapperBase::setPellanMatrix(MeasurementDevice device)
{
    // Only DEVICE_Q9_PELLAN gets the two setup commands. They enter its queue in this order, and
    // each is sent only after the one ahead is answered or times out.
    if (device != DEVICE_Q9_PELLAN) {
        return false;
    }
    queueCommand(device, constant("SetScreenType"), {QStringLiteral("value"), QStringLiteral("CRT")});
    queueCommand(device, constant("SetDisplayMeasureType"),
                 {QStringLiteral("value"), QStringLiteral("tmpDisplayMeasureLCD020")});
    return true;
}

void BrondoSDKWrapperBase::sendCommand(MeasurementDevice device, __ZqDeviceCommand* command)
{
    if (!onAdapterThread()) {
        // Queued in order with the other commands of the calling thread, on the adapter's thread.
        std::shared_ptr<__ZqDeviceCommand> held = holdReference(command);
        QMetaObject::invokeMethod(
            this,
            [this, device, held] {
                // This retain balances the release the shared pointer's deleter performs when the
                // lambda is destroyed, so the queue keeps its own reference.
                ZqRetain(held.get());
                sendCommand(device, held.get());
            },
            Qt::QueuedConnection);
        return;
    }
    // operator[] creates an empty queue the first time a device is used.
    QQueue<__ZqDeviceCommand*>& queue = commandQueues[device];
    queue.enqueue(command);
    logMessage(QStringLiteral("BrondoSDKWrapperBase::sendCommand() Queued cmd %1 [%2]   Queue size %3")
                   .arg(textOf(ZqDeviceCommandGetCommandName(command)))
                   .arg(reinterpret_cast<quintptr>(command), 0, 16)
                   .arg(queue.size()));
    // Sends at once only when no receipt is pending for this device. Otherwise the command waits
    // at the back until the response path drains the ones ahead.
    processNextCommand(device);
}

void BrondoSDKWrapperBase::processNextCommand(MeasurementDevice device)
{
    const auto queue = commandQueues.find(device);
    if (queue == commandQueues.end() || queue->isEmpty()) {
        return;
    }
    __ZqDevice* found = getDevice(device);
    if (found == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("Failed to get device"));
        return;
    }
    if (pendingReceipts.value(device) != nullptr) {
        return;
    }
    // The head stays queued until its response is accepted, so a timeout can send the same command
    // again.
    __ZqDeviceReceipt* receipt = ZqDeviceSendCommand(found, queue->head());
    ZqRetain(receipt);
    pendingReceipts[device] = receipt;
    // The single timer and currentDevice follow the most recent send, so a timeout acts on that
    // device only.
    currentDevice = device;
    responseTimer->start();
}

void BrondoSDKWrapperBase::onDeviceResponseTimeout()
{
    __ZqDeviceReceipt* pending = pendingReceipts.value(currentDevice);
    if (pending != nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("Device response timeout, resending command"));
        ZqRelease(pending);
        pendingReceipts[currentDevice] = nullptr;
    }
    // With the receipt dropped, processNextCommand resends the still-queued head. If no receipt
    // was pending, it simply tries to send.
    processNextCommand(currentDevice);
}

// Releases and drops every queued command for the device but leaves any pending receipt. The next
// accepted response for it then finds an empty queue and dequeues nothing.
void BrondoSDKWrapperBase::clearQueue(MeasurementDevice device)
{
    const auto queue = commandQueues.find(device);
    if (queue == commandQueues.end()) {
        return;
    }
    for (__ZqDeviceCommand* command : qAsConst(*queue)) {
        ZqRelease(command);
    }
    queue->clear();
}

void BrondoSDKWrapperBase::emitMeasurementError(int error)
{
    // From another thread the signal is emitted later, on the adapter's thread, so directly
    // connected receivers also run there.
    if (!onAdapterThread()) {
        QMetaObject::invokeMethod(
            this, [this, error] { emit sgMeasurementError(error); }, Qt::QueuedConnection);
        return;
    }
    emit sgMeasurementError(error);
}

void BrondoSDKWrapperBase::onDeviceCallback(void* context, __ZqDevice* device, int32_t event)
{
    Q_UNUSED(event)
    if (!stillAlive) {
        return;
    }
    auto* adapter = static_cast<BrondoSDKWrapperBase*>(context);
    // On the adapter's thread the event is handled at once. Otherwise it is posted with the
    // adapter as context, so Qt discards the call if the adapter is deleted first.
    if (adapter->onAdapterThread()) {
        adapter->onDeviceCallbackImpl(device);
        return;
    }
    // Devices live as long as the process, so the handle stays valid.
    QMetaObject::invokeMethod(
        adapter, [adapter, device] { adapter->onDeviceCallbackImpl(device); }, Qt::QueuedConnection);
}

void BrondoSDKWrapperBase::onControlResponseCallback(void* context, __ZqDeviceCommandResponse* response)
{
    auto* adapter = static_cast<BrondoSDKWrapperBase*>(context);
    if (adapter->onAdapterThread()) {
        adapter->handleControlResponse(response);
        return;
    }
    // This retain is the reference the shared pointer's deleter later releases. It keeps the
    // response alive until the queued handler has run.
    ZqRetain(response);
    std::shared_ptr<__ZqDeviceCommandResponse> held = holdReference(response);
    QMetaObject::invokeMethod(
        adapter, [adapter, held] { adapter->handleControlResponse(held.get()); }, Qt::QueuedConnection);
}

void BrondoSDKWrapperBase::handleControlResponse(__ZqDeviceCommandResponse* response)
{
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    if (command == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("Control Response Callback bad command ref"));
        return;
    }
    // A response whose command has no "Device" argument is logged and dropped without touching
    // queues or the timer.
    const __ZqString* deviceName = ZqDeviceCommandGetArgument(command, constant("Device"));
    if (deviceName == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("Control Response Callback bad device type"));
    } else {
        // Holds a reference of its own for the length of the handler call.
        ZqRetain(response);
        onControlResponseCallbackImpl(response, textOf(deviceName));
        ZqRelease(response);
    }
    ZqRelease(command);
}

void BrondoSDKWrapperBase::onDeviceCallbackImpl(__ZqDevice* device)
{
    Q_UNUSED(device)
    emit sgDeviceState();
}

bool BrondoSDKWrapperBase::onControlResponseCallbackImpl(__ZqDeviceCommandResponse* response,
                                                         const QString& deviceName)
{
    const MeasurementDevice device = convertToMeasurementDevice(deviceName);
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    if (command == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION,
                 QStringLiteral("Control Response Callback impl. bad command in response"));
        return false;
    }
    const __ZqDeviceReceipt* receipt = ZqDeviceCommandGetReceipt(command);
    // "q9 Display" answers the commands queued for any of the kinds 1, 2 and 3.
    MeasurementDevice queueDevice = device;
    // Example: a Measure queued for DEVICE_Q9_PELLAN is answered under "q9 Display". The loop
    // finds Pellan's pending receipt equal to this one, so Pellan's queue is advanced, not the
    // Display one.
    if (device == DEVICE_Q9_DISPLAY) {
        for (MeasurementDevice candidate : {DEVICE_Q9_DISPLAY, DEVICE_Q9_VELKO, DEVICE_Q9_PELLAN}) {
            if (ZqEqual(pendingReceipts.value(candidate), receipt)) {
                queueDevice = candidate;
                break;
            }
        }
    }
    const bool isMeasure = ZqEqual(ZqDeviceCommandGetCommandName(command), COMMAND_MEASURE);
    // Strips are scanned on the instrument: their readings come unasked, with receipts of their own.
    const bool accepted = ZqEqual(pendingReceipts.value(queueDevice), receipt) ||
                          (isMeasure && getCurrentMode(device) == QLatin1String("ScanningReflectance"));
    ZqRelease(command);
    // A receipt that matches nothing, and is not a strip Measure, changes no queue, receipt or
    // timer.
    if (!accepted) {
        return false;
    }

    // Accepting frees the device for its next command: receipt released and cleared, head
    // dequeued, timer stopped.
    ZqRelease(pendingReceipts.value(queueDevice));
    pendingReceipts[queueDevice] = nullptr;
    const auto queue = commandQueues.find(queueDevice);
    if (queue != commandQueues.end() && !queue->isEmpty()) {
        ZqRelease(queue->dequeue());
    }
    responseTimer->stop();

    // Only Measure responses emit signals. A failure code or a missing set returns before
    // processNextCommand, so the rest of the queue is sent only when a later sendCommand triggers
    // it.
    if (isMeasure) {
        const int32_t code = ZqDeviceCommandResponseGetCode(response);
        if (code != kZqDeviceSuccess) {
            logError(INSTRUMENTS_SOURCE_LOCATION,
                     QStringLiteral("Got %1 error code from the Measure command.").arg(code));
            emit sgMeasurementError(code);
            return false;
        }
        __ZqMeasurementSet* set = ZqDeviceCommandResponseCopyMeasurementSet(response);
        if (set == nullptr) {
            return false;
        }
        // The emitted device is the kind derived from the name, not queueDevice. A Pellan or Velko
        // measurement is therefore reported as DEVICE_Q9_DISPLAY.
        emit sgMeasurementSetReceived(new ZqMeasurementSetWrapper(set), device);
    }
    processNextCommand(queueDevice);
    return true;
}

void BrondoSDKWrapperBase::logError(QString location, QString text)
{
    // Errors go to the display logger with their source location.
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

void BrondoSDKWrapperBase::logMessage(QString text)
{
    // The text is discarded, so the queue traces from sendCommand and doReceiveInBackground
    // produce no output.
    Q_UNUSED(text)
}
