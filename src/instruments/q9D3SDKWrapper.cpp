/*
 * Adapts the third-generation colorimeter's SDK. LED states, matrix-list requests and matrix
 * changes are sent as queued commands, and the answers come back through
 * onControlResponseCallbackImpl. Before each measurement, measure reads the instrument's active
 * matrix. When the active display asks for another one, it queues two attribute changes ahead of
 * the base measurement. The matrix-list answer is decoded into a CalibrationMatrixList and
 * emitted, and a failed attribute change clears the queue and reports a measurement error.
 */
#include "q9D3SDKWrapper.h"

#include "AppModel.h"
#include "CalibrationMatrix.h"
#include "IActiveMonitorSource.h"
#include "InstrumentsSourceLocation.h"
#include "MonitorInfo.h"

#include "VarnholtDevice.h"

// Command and attribute names as SDK strings, created once at static initialisation and shared by
// every instance.
const __ZqString* const q9D3SDKWrapper::COMMAND_GET_CAL_MATRICES =
    ZqConstStringCreateWithCString("GetCalibrations");
const __ZqString* const q9D3SDKWrapper::CALIBRATION_INTERNAL_KEY =
    ZqConstStringCreateWithCString("Calibration_InternalKey");
const __ZqString* const q9D3SDKWrapper::COMMAND_SET_ATTRIBUTE =
    ZqConstStringCreateWithCString("SetAttribute");
const __ZqString* const q9D3SDKWrapper::COMMAND_SET_LED = ZqConstStringCreateWithCString("SetLed");
const __ZqString* const q9D3SDKWrapper::ATTRIBUTE_LED_CONFIG = ZqConstStringCreateWithCString("LEDConfig");
const __ZqString* const q9D3SDKWrapper::ATTRIBUTE_LED_ON_TIME = ZqConstStringCreateWithCString("LEDOnTime");
const __ZqString* const q9D3SDKWrapper::ATTRIBUTE_LED_OFF_TIME = ZqConstStringCreateWithCString("LEDOffTime");
const __ZqString* const q9D3SDKWrapper::ATTRIBUTE_LED_REPETITION =
    ZqConstStringCreateWithCString("LEDRepetition");
const __ZqString* const q9D3SDKWrapper::LED_CONFIG_OFF = ZqConstStringCreateWithCString("OFF");
const __ZqString* const q9D3SDKWrapper::LED_CONFIG_PULSE = ZqConstStringCreateWithCString("PULSE");
const __ZqString* const q9D3SDKWrapper::LED_CONFIG_FLASH = ZqConstStringCreateWithCString("FLASH");
const __ZqString* const q9D3SDKWrapper::LED_REPETITION_FOREVER = ZqConstStringCreateWithCString("128");
const __ZqString* const q9D3SDKWrapper::ATTRIBUTE_PRODUCT_ID = ZqConstStringCreateWithCString("ProductType");

namespace {

// Converts an SDK string to a QString; a null C string gives a null QString.
QString textOf(const __ZqString* string)
{
    const char* text = ZqStringGetCString(string);
    return text ? QString::fromUtf8(text) : QString();
}

// Looks up key in the dictionary and reads its value as a string; the value is taken to be an SDK
// string.
QString stringValue(const __ZqDictionary* dictionary, const char* key)
{
    const auto* value = static_cast<const __ZqString*>(
        ZqDictionaryGetObjectForKey(dictionary, ZqConstStringCreateWithCString(key)));
    return textOf(value);
}

// Tells a key that is present apart from an absent one, which stringValue cannot do because both
// can give an empty text.
bool hasValue(const __ZqDictionary* dictionary, const char* key)
{
    return ZqDictionaryGetObjectForKey(dictionary, ZqConstStringCreateWithCString(key)) != nullptr;
}

} // namespace

q9D3SDKWrapper::q9D3SDKWrapper(IBrondoSettings* settings, IUtilities& utilities,
                               IActiveMonitorSource* displayBranchData, QObject* parent)
    : BrondoSDKWrapper(settings, utilities, parent), mDisplayBranchData(displayBranchData)
{
}

// The arguments are sent as alternating attribute name and value, in the order config, on time,
// repetition, off time.
void q9D3SDKWrapper::queueLed(const char* config, const char* onTime, const char* repetition,
                              const char* offTime)
{
    queueCommand(DEVICE_Q9D3, COMMAND_SET_LED,
                 {textOf(ATTRIBUTE_LED_CONFIG), QString::fromLatin1(config), textOf(ATTRIBUTE_LED_ON_TIME),
                  QString::fromLatin1(onTime), textOf(ATTRIBUTE_LED_REPETITION),
                  QString::fromLatin1(repetition), textOf(ATTRIBUTE_LED_OFF_TIME),
                  QString::fromLatin1(offTime)});
}

// The values are sent as config, on time, repetition, off time, which is not the order of the
// parameters.
void q9D3SDKWrapper::setLED(const QString& config, const QString& offTime, const QString& onTime,
                            const QString& repetition)
{
    queueCommand(DEVICE_Q9D3, COMMAND_SET_LED,
                 {textOf(ATTRIBUTE_LED_CONFIG), config, textOf(ATTRIBUTE_LED_ON_TIME), onTime,
                  textOf(ATTRIBUTE_LED_REPETITION), repetition, textOf(ATTRIBUTE_LED_OFF_TIME), offTime});
}

void q9D3SDKWrapper::setLEDOff()
{
    // Each LED state is a fixed set of config, on-time, repetition and off-time strings passed to
    // queueLed.
    queueLed("OFF", "0", "0", "0");
}

void q9D3SDKWrapper::setLEDWrongPosition()
{
    queueLed("FLASH", "0.1", "128", "0.1");
}

void q9D3SDKWrapper::setLEDIdle()
{
    queueLed("PULSE", "1.4", "128", "7.5");
}

void q9D3SDKWrapper::setLEDMeasurementDone()
{
    queueLed("FLASH", "1", "2", "1");
}

void q9D3SDKWrapper::setLEDMeasurement()
{
    queueLed("FLASH", "0.08", "1", "0");
}

void q9D3SDKWrapper::flashLED()
{
    // Flashing the LED uses the same LED state as a measurement.
    setLEDMeasurement();
}

bool q9D3SDKWrapper::getCalibrationMatrices()
{
    // Only queues the request, so true means queued, not answered; the list arrives later through
    // sgFoundCalibrationMatrices from the response handler.
    queueCommand(DEVICE_Q9D3, COMMAND_GET_CAL_MATRICES);
    return true;
}

bool q9D3SDKWrapper::getActiveCalibrationMatrix(QString& key)
{
    __ZqDevice* device = getDevice(DEVICE_Q9D3);
    if (device == nullptr) {
        return false;
    }
    // The active key is read directly from the device attribute, not through the command queue.
    const __ZqString* active = ZqDeviceGetAttribute(device, CALIBRATION_INTERNAL_KEY);
    if (active == nullptr) {
        return false;
    }
    const QString text = textOf(active);
    // An empty attribute still returns true but leaves key unchanged, so the caller's own starting
    // value stands.
    if (!text.isEmpty()) {
        key = text;
    }
    return true;
}

bool q9D3SDKWrapper::setq9D3Matrix(QString const& key)
{
    // The key is queued first and the measure mode derived from that key second; a failure of
    // either is handled in the response handler, which clears the queue.
    queueCommand(DEVICE_Q9D3, COMMAND_SET_ATTRIBUTE,
                 {QStringLiteral("key"), textOf(CALIBRATION_INTERNAL_KEY), QStringLiteral("value"), key});
    queueCommand(DEVICE_Q9D3, COMMAND_SET_ATTRIBUTE,
                 {QStringLiteral("key"), textOf(kZqDeviceq9Display3AttributeScreenMeasureMode),
                  QStringLiteral("value"),
                  textOf(CalibrationMatrix::deviceMeasurementMode(CalibrationMatrix::toEnumValue(key)))});
    return true;
}

bool q9D3SDKWrapper::measure(MeasurementDevice device)
{
    logMessage(QStringLiteral("q9D3SDKWrapper::measure()"));
    // Fails early, with no error signal, when the SDK has no device object for this instrument.
    if (getDevice(device) == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION,
                 QStringLiteral("measure(): Failed to get device - %1").arg(device));
        return false;
    }
    // Without display branch data there is no monitor to match, so the instrument measures with
    // whatever matrix it holds.
    if (mDisplayBranchData == nullptr) {
        return BrondoSDKWrapper::measure(device);
    }
    QString activeMatrix;
    if (!getActiveCalibrationMatrix(activeMatrix)) {
        logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("    Failed to getActiveCalibrationMatrix()"));
        emitMeasurementError(-1000);
        return false;
    }
    // The wanted matrix is the one of the monitor currently chosen in the display branch.
    MonitorInfo* monitor = mDisplayBranchData->getActiveMonitorInfo();
    if (monitor == nullptr) {
        logError(INSTRUMENTS_SOURCE_LOCATION,
                 QStringLiteral(
                     "Failed to get active monitor before sending measure command (MonitorIndex: %1 of %2)")
                     .arg(mDisplayBranchData->monitorIndex())
                     .arg(mDisplayBranchData->monitorCount()));
        emitMeasurementError(-1000);
        return false;
    }
    // A display without a chosen matrix keeps the instrument's: an empty key is refused by the
    // instrument and would drop the measurement behind it.
    const QString& wanted = monitor->monitorMatrixCalibration;
    // For example, an active "LCD" and a wanted "lcd" compare equal, so nothing is queued. An
    // active key left empty by getActiveCalibrationMatrix differs from any non-empty wanted key,
    // so the matrix is set.
    if (!wanted.isEmpty() && activeMatrix.compare(wanted, Qt::CaseInsensitive) != 0) {
        logMessage(QStringLiteral("activeMatrix != calibrationMatrix. Setting calibrationMatrix"));
        if (!setq9D3Matrix(wanted)) {
            logError(INSTRUMENTS_SOURCE_LOCATION, QStringLiteral("Failed to setq9D3Matrix()"));
            emitMeasurementError(-1001);
            return false;
        }
    }
    // Any matrix commands were queued before this call.
    return BrondoSDKWrapper::measure(device);
}

bool q9D3SDKWrapper::onControlResponseCallbackImpl(__ZqDeviceCommandResponse* response,
                                                   const QString& deviceName)
{
    logMessage(QStringLiteral("q9D3SDKWrapper::onControlResponseCallbackImpl()"));
    // The base decides first whether the response is accepted; a rejected response is not looked
    // at here.
    if (!BrondoSDKWrapper::onControlResponseCallbackImpl(response, deviceName)) {
        logMessage(QStringLiteral("    BrondoSDKWrapperBase rejected response"));
        return false;
    }
    const int32_t code = ZqDeviceCommandResponseGetCode(response);
    // Matrix-list answer: the response data is decoded into an array of dictionaries, one per
    // matrix.
    if (isCommandOfType(response, COMMAND_GET_CAL_MATRICES)) {
        logMessage(QStringLiteral("    Response received: cmd %1 code %2")
                       .arg(textOf(COMMAND_GET_CAL_MATRICES))
                       .arg(code));
        if (code != kZqDeviceSuccess) {
            logError(INSTRUMENTS_SOURCE_LOCATION,
                     QStringLiteral("Failure to get calibration matrices error code : [%1]").arg(code));
            return false;
        }
        CalibrationMatrixList list;
        const auto* array = static_cast<const __ZqArray*>(
            ZqCoderCopyDecodedObjectFromData(ZqDeviceCommandResponseGetData(response)));
        for (int32_t i = 0; i < ZqArrayGetCount(array); ++i) {
            const auto* dictionary = static_cast<const __ZqDictionary*>(ZqArrayGetValueAtIndex(array, i));
            CalibrationMatrix matrix{QString(), QString(), QString(), QString(), QString()};
            matrix.type = stringValue(dictionary, "Type");
            // Entries whose Type is not a positive integer are skipped; toInt gives 0 for
            // non-numeric or empty text.
            if (matrix.type.toInt() <= 0) {
                continue;
            }
            // The optional fields stay null strings when their keys are absent.
            if (hasValue(dictionary, "TypeString")) {
                matrix.typeString = stringValue(dictionary, "TypeString");
            }
            if (hasValue(dictionary, "DisplayName")) {
                matrix.displayName = stringValue(dictionary, "DisplayName");
            }
            if (hasValue(dictionary, "CalibrationSource")) {
                matrix.calibrationSource = stringValue(dictionary, "CalibrationSource");
            }
            if (hasValue(dictionary, "InternalKey")) {
                matrix.setInternalKeyName(stringValue(dictionary, "InternalKey"));
            }
            list.addMatrix(matrix);
        }
        // The decoded array is a copy owned here and is released once it has been read.
        ZqRelease(array);
        emit sgFoundCalibrationMatrices(list);
        return true;
    }
    // Attribute change: only failures act here. The rest of the colorimeter's queue is dropped and
    // the SDK code is emitted as a measurement error.
    if (isCommandOfType(response, COMMAND_SET_ATTRIBUTE)) {
        logMessage(QStringLiteral("    Response received: cmd %1 code %2")
                       .arg(textOf(COMMAND_SET_ATTRIBUTE))
                       .arg(code));
        if (code != kZqDeviceSuccess) {
            logError(INSTRUMENTS_SOURCE_LOCATION,
                     QStringLiteral("Failure to set matrix into device. Error code : [%1]").arg(code));
            clearQueue(DEVICE_Q9D3);
            emit sgMeasurementError(code);
            return false;
        }
    }
    // Any other command, and a successful attribute change, are accepted.
    return true;
}

bool q9D3SDKWrapper::isDeviceSupportedForCurrentSolution(__ZqDevice* device)
{
    // The product type attribute selects which application check decides support; any value other
    // than 1 or 2 is unsupported.
    switch (textOf(ZqDeviceGetAttribute(device, ATTRIBUTE_PRODUCT_ID)).toInt()) {
    case 1:
        return AppModel::isQ9D3DeviceSupported();
    case 2:
        return AppModel::isTandrelScreenDeviceSupported();
    default:
        return false;
    }
}

void q9D3SDKWrapper::onDeviceCallbackImpl(__ZqDevice* device)
{
    // Callbacks for other devices go to the base handling.
    if (textOf(ZqDeviceGetName(device)) != textOf(Q9D3_DRIVER_DEVICE_NAME)) {
        BrondoSDKWrapper::onDeviceCallbackImpl(device);
        return;
    }
    // The device is looked up again by name in the distributed center instead of using the
    // callback's pointer.
    __ZqDevice* found =
        ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(), Q9D3_DRIVER_DEVICE_NAME);
    // ready only affects logging; sgDeviceState is emitted either way, so listeners read the state
    // themselves.
    const bool ready = found != nullptr && ZqDeviceGetConnected(found) && ZqDeviceGetEnabled(found) &&
                       ZqDeviceGetAvailable(found) && isDeviceSupportedForCurrentSolution(found);
    emit sgDeviceState();
    if (!ready) {
        logMessage(QStringLiteral("Device is not connected"));
    }
}
