/*
 * Drives the lab's instruments through the device framework's C calls and keeps what comes back
 * for the tests to inspect. The constructor registers response and device observers on the
 * distributed center under a device-name filter; their callbacks turn each response into a
 * LabResponse holding plain Qt copies of its command, arguments, code, colour readings and decoded
 * dictionaries, plus a retained receipt, and append it under the mutex. send issues commands,
 * while request, waitForResponses and flush wait by pumping the framework's loop inside
 * QTest::qWaitFor until a condition on the kept records holds. Each kept receipt is released
 * exactly once, by clear, by flush for its own answers, or by the destructor through clear.
 */
#include "LabClient.h"

#include <QTest>

#include <algorithm>

namespace {

// Owns one framework string made from the UTF-8 of a QString and releases it when destroyed;
// copying is deleted so the release happens once. It converts to the raw pointer for API calls,
// which is valid only while the Text lives.
class Text
{
public:
    explicit Text(const QString& text) : mString(ZqStringCreateWithCString(text.toUtf8().constData())) {}
    ~Text() { ZqRelease(mString); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator __ZqString*() const { return mString; }

private:
    __ZqString* mString;
};

// Every measurement is asked for each of these spaces and only the ones it has are kept; both
// spellings of the lux space are tried, and each one found is stored under its own key.
const char* const ColourSpaces[] = {"Lab", "XYZ", "Spectral", "Lux", "LUX"};
// Fields copied from each dictionary of a response's data; a key a dictionary lacks is left out of
// its entry rather than stored empty.
const char* const MatrixKeys[] = {"Type", "TypeString", "DisplayName", "CalibrationSource", "InternalKey"};

} // namespace

// mFilter is created in the initialiser list because both registrations use it; the destructor
// releases it last.
LabClient::LabClient(const char* filter) : mFilter(ZqStringCreateWithCString(filter))
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    ZqDeviceCenterRegisterSourceName(center, ZqConstStringCreateWithCString("TandrelStudio"));
    ZqDeviceCenterRegisterCommandResponseObserver(center, this, mFilter, &LabClient::onResponse, false);
    ZqDeviceCenterRegisterDeviceObserver(center, this, mFilter, &LabClient::onDevice);
}

LabClient::~LabClient()
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    // Removed with the same context, filter and callback they were registered with, before clear
    // releases the kept receipts.
    ZqDeviceCenterUnregisterCommandResponseObserver(center, this, mFilter, &LabClient::onResponse);
    ZqDeviceCenterUnregisterDeviceObserver(center, this, mFilter, &LabClient::onDevice);
    clear();
    ZqRelease(mFilter);
}

QString LabClient::text(const __ZqString* string)
{
    // A null string gives a null QString rather than an empty one.
    return string ? QString::fromUtf8(ZqStringGetCString(string)) : QString();
}

__ZqDevice* LabClient::device(const QString& name)
{
    // The temporary string must live for the whole lookup, so it is a named local rather than a
    // temporary inside the call.
    Text text(name);
    return ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(), text);
}

__ZqDeviceReceipt* LabClient::send(const QString& device, const QString& command,
                                   const QStringList& arguments)
{
    Text name(command);
    __ZqDeviceCommand* made = ZqDeviceCommandCreate(name);
    for (const QString& argument : arguments) {
        // section splits at the first '=': "Mode=a=b" gives key "Mode" and value "a=b", and an
        // argument with no '=' gives the whole text as key and an empty value.
        Text key(argument.section('=', 0, 0));
        Text value(argument.section('=', 1));
        ZqDeviceCommandSetArgument(made, key, value);
    }
    __ZqDeviceReceipt* receipt = ZqDeviceSendCommand(LabClient::device(device), made);
    // The extra reference is the caller's and must be released by it; the command is released here
    // once it has been sent.
    ZqRetain(receipt);
    ZqRelease(made);
    return receipt;
}

// Polls until a kept response carries this sending's receipt; if several do, the last one found is
// returned. The matched record stays in the list, so it is also seen by responses() and
// waitForResponses. On timeout the result is empty, and in both cases the reference from send is
// released.
std::optional<LabResponse> LabClient::request(const QString& device, const QString& command,
                                              const QStringList& arguments, int timeoutMs)
{
    __ZqDeviceReceipt* receipt = send(device, command, arguments);
    std::optional<LabResponse> answer;
    waitFor(
        [&] {
            std::lock_guard<std::mutex> lock(mMutex);
            for (const LabResponse& response : mResponses) {
                if (ZqEqual(response.receipt, receipt)) {
                    answer = response;
                }
            }
            return answer.has_value();
        },
        timeoutMs);
    ZqRelease(receipt);
    return answer;
}

bool LabClient::waitForResponses(int count, int timeoutMs)
{
    // Counts every kept response, including those recorded before the call, so count must include
    // them or clear must come first.
    return waitFor([&] { return responses().size() >= count; }, timeoutMs);
}

// Returns whether the flush was answered in time. Its own answers are removed from the list and
// their receipts released in either case, while every other response stays for the caller.
bool LabClient::flush(const QString& device, int timeoutMs)
{
    // A command no instrument knows, answered with an error like any other.
    __ZqDeviceReceipt* receipt = send(device, QStringLiteral("LabClientFlush"));
    const auto isFlush = [receipt](const LabResponse& response) {
        return ZqEqual(response.receipt, receipt);
    };
    const bool answered = waitFor(
        [&] {
            std::lock_guard<std::mutex> lock(mMutex);
            return std::any_of(mResponses.cbegin(), mResponses.cend(), isFlush);
        },
        timeoutMs);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mResponses.begin(); it != mResponses.end();) {
            if (isFlush(*it)) {
                ZqRelease(it->receipt);
                it = mResponses.erase(it);
            } else {
                ++it;
            }
        }
    }
    ZqRelease(receipt);
    return answered;
}

// Each poll runs the framework's loop once and then tests the condition; qWaitFor also processes
// Qt events between polls and returns false once timeoutMs passes.
bool LabClient::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
            return condition();
        },
        timeoutMs);
}

QList<LabResponse> LabClient::responses() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Returns a copy made under the lock; the receipt pointers in it carry no reference of their
    // own and last only until clear or flush releases the kept ones.
    return mResponses;
}

QList<QPair<QString, int>> LabClient::events() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

void LabClient::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const LabResponse& response : mResponses) {
        // Each kept receipt holds exactly one reference taken in onResponse, released here once
        // before the records are dropped; the device events are dropped too.
        ZqRelease(response.receipt);
    }
    mResponses.clear();
    mEvents.clear();
}

void LabClient::onResponse(void* context, __ZqDeviceCommandResponse* response)
{
    // The context is the client that registered the observer, so the records are appended to that
    // client's list.
    auto* client = static_cast<LabClient*>(context);
    LabResponse record;
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    Text deviceKey(QStringLiteral("Device"));
    Text sourceKey(QStringLiteral("Source"));
    record.command = text(ZqDeviceCommandGetCommandName(command));
    record.device = text(ZqDeviceCommandGetArgument(command, deviceKey));
    record.source = text(ZqDeviceCommandGetArgument(command, sourceKey));
    record.receipt = ZqDeviceCommandGetReceipt(command);
    // The receipt is retained before the command that holds it is released, so the record keeps it
    // valid until clear or flush.
    ZqRetain(record.receipt);
    ZqRelease(command);
    record.code = ZqDeviceCommandResponseGetCode(response);

    if (__ZqMeasurementSet* set = ZqDeviceCommandResponseCopyMeasurementSet(response)) {
        record.hasSet = true;
        for (int32_t i = 0; i < ZqMeasurementSetGetCount(set); ++i) {
            const __ZqMeasurement* measurement = ZqMeasurementSetGetMeasurementAtIndex(set, i);
            QMap<QString, QList<double>> reading;
            for (const char* space : ColourSpaces) {
                Text name{QLatin1String(space)};
                // A space the measurement does not have returns null and adds no key, so a
                // reading's map holds only the spaces actually measured.
                if (__ZqArray* values = ZqMeasurementCopyColorValuesForColorSpace(measurement, name)) {
                    QList<double>& list = reading[QLatin1String(space)];
                    for (int32_t v = 0; v < ZqArrayGetCount(values); ++v) {
                        // Values arrive as framework strings and are parsed as doubles in their
                        // original order.
                        list << ZqStringGetDoubleValue(
                            static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(values, v)));
                    }
                    ZqRelease(values);
                }
            }
            record.readings << reading;
        }
        ZqRelease(set);
    }
    if (const __ZqData* data = ZqDeviceCommandResponseGetData(response)) {
        // The data is taken to be an encoded array of dictionaries, and each element becomes one
        // entry of record.data, in order.
        const auto* array = static_cast<const __ZqArray*>(ZqCoderCopyDecodedObjectFromData(data));
        for (int32_t i = 0; i < ZqArrayGetCount(array); ++i) {
            const auto* dictionary = static_cast<const __ZqDictionary*>(ZqArrayGetValueAtIndex(array, i));
            QMap<QString, QString> entry;
            for (const char* key : MatrixKeys) {
                Text keyText{QLatin1String(key)};
                const void* value = ZqDictionaryGetObjectForKey(dictionary, keyText);
                if (value) {
                    entry.insert(QLatin1String(key), text(static_cast<const __ZqString*>(value)));
                }
            }
            record.data << entry;
        }
        ZqRelease(array);
    }
    // The lock is taken only for the append, so all parsing above runs without holding it.
    std::lock_guard<std::mutex> lock(client->mMutex);
    client->mResponses << record;
}

void LabClient::onDevice(void* context, __ZqDevice* device, int32_t event)
{
    auto* client = static_cast<LabClient*>(context);
    std::lock_guard<std::mutex> lock(client->mMutex);
    // Stores the device's name and the framework's event number as they are, in arrival order.
    client->mEvents << qMakePair(text(ZqDeviceGetName(device)), static_cast<int>(event));
}
