#include "LabClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace {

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

const char* const ColourSpaces[] = {"Lab", "XYZ", "Spectral", "Lux", "LUX"};
const char* const MatrixKeys[] = {"Type", "TypeString", "DisplayName", "CalibrationSource", "InternalKey"};

} // namespace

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
    ZqDeviceCenterUnregisterCommandResponseObserver(center, this, mFilter, &LabClient::onResponse);
    ZqDeviceCenterUnregisterDeviceObserver(center, this, mFilter, &LabClient::onDevice);
    clear();
    ZqRelease(mFilter);
}

QString LabClient::text(const __ZqString* string)
{
    return string ? QString::fromUtf8(ZqStringGetCString(string)) : QString();
}

__ZqDevice* LabClient::device(const QString& name)
{
    Text text(name);
    return ZqDeviceCenterGetDeviceByName(ZqDeviceCenterGetDistributedCenter(), text);
}

__ZqDeviceReceipt* LabClient::send(const QString& device, const QString& command,
                                   const QStringList& arguments)
{
    Text name(command);
    __ZqDeviceCommand* made = ZqDeviceCommandCreate(name);
    for (const QString& argument : arguments) {
        Text key(argument.section('=', 0, 0));
        Text value(argument.section('=', 1));
        ZqDeviceCommandSetArgument(made, key, value);
    }
    __ZqDeviceReceipt* receipt = ZqDeviceSendCommand(LabClient::device(device), made);
    ZqRetain(receipt);
    ZqRelease(made);
    return receipt;
}

std::optional<LabResponse> LabClient::request(const QString& device, const QString& command,
                                              const QStringList& arguments, int timeoutMs)
{
    __ZqDeviceReceipt* receipt = send(device, command, arguments);
    QElapsedTimer timer;
    timer.start();
    std::optional<LabResponse> answer;
    while (!answer && timer.elapsed() < timeoutMs) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        QCoreApplication::processEvents();
        std::lock_guard<std::mutex> lock(mMutex);
        for (const LabResponse& response : mResponses) {
            if (ZqEqual(response.receipt, receipt)) {
                answer = response;
            }
        }
        if (!answer) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ZqRelease(receipt);
    return answer;
}

bool LabClient::waitForResponses(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (responses().size() < count && timer.elapsed() < timeoutMs) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return responses().size() >= count;
}

QList<LabResponse> LabClient::responses() const
{
    std::lock_guard<std::mutex> lock(mMutex);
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
        ZqRelease(response.receipt);
    }
    mResponses.clear();
    mEvents.clear();
}

void LabClient::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LabClient::onResponse(void* context, __ZqDeviceCommandResponse* response)
{
    auto* client = static_cast<LabClient*>(context);
    LabResponse record;
    __ZqDeviceCommand* command = ZqDeviceCommandResponseCopyCommand(response);
    Text deviceKey(QStringLiteral("Device"));
    Text sourceKey(QStringLiteral("Source"));
    record.command = text(ZqDeviceCommandGetCommandName(command));
    record.device = text(ZqDeviceCommandGetArgument(command, deviceKey));
    record.source = text(ZqDeviceCommandGetArgument(command, sourceKey));
    record.receipt = ZqDeviceCommandGetReceipt(command);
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
                if (__ZqArray* values = ZqMeasurementCopyColorValuesForColorSpace(measurement, name)) {
                    QList<double>& list = reading[QLatin1String(space)];
                    for (int32_t v = 0; v < ZqArrayGetCount(values); ++v) {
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
    std::lock_guard<std::mutex> lock(client->mMutex);
    client->mResponses << record;
}

void LabClient::onDevice(void* context, __ZqDevice* device, int32_t event)
{
    auto* client = static_cast<LabClient*>(context);
    std::lock_guard<std::mutex> lock(client->mMutex);
    client->mEvents << qMakePair(text(ZqDeviceGetName(device)), static_cast<int>(event));
}
