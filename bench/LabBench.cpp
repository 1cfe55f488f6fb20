// Speed of the virtual lab seen from the program's side of the device framework: a command is
// sent, the emulated instrument measures, and the response is delivered on the main thread.
#include "VarnholtDevice.h"
#include "VirtualLab.h"

#include <QApplication>
#include <QColor>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

// Counts every delivered response. request and waitForResponse wait on it.
std::atomic<int> responses{0};
// Sums the measurements of every delivered set. The strip scan checks it against 10 readings per
// scan.
std::atomic<int> readings{0};

// Reads what the program's adapter and measurement-set wrapper read.
void onResponse(void*, __ZqDeviceCommandResponse* response)
{
    // A response without a measurement set still counts as a response, but adds no readings.
    if (__ZqMeasurementSet* set = ZqDeviceCommandResponseCopyMeasurementSet(response)) {
        __ZqString* lab = ZqConstStringCreateWithCString("Lab");
        __ZqString* spectral = ZqConstStringCreateWithCString("Spectral");
        for (int32_t i = 0; i < ZqMeasurementSetGetCount(set); ++i) {
            const __ZqMeasurement* measurement = ZqMeasurementSetGetMeasurementAtIndex(set, i);
            // Both colour spaces of each measurement are copied and summed. DoNotOptimize keeps
            // that work from being dropped.
            for (__ZqString* space : {lab, spectral}) {
                __ZqArray* values = ZqMeasurementCopyColorValuesForColorSpace(measurement, space);
                double sum = 0.0;
                for (int32_t v = 0; v < ZqArrayGetCount(values); ++v) {
                    sum += ZqStringGetDoubleValue(
                        static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(values, v)));
                }
                benchmark::DoNotOptimize(sum);
                ZqRelease(values);
            }
        }
        readings += ZqMeasurementSetGetCount(set);
        ZqRelease(set);
    }
    // Incremented last, so a waiter released by this count already sees the readings of this
    // response.
    ++responses;
}

void waitForResponse(int expected)
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    // Alternates the device center's loop with Qt's events until the count is reached. There is no
    // timeout, so it spins until a response arrives.
    while (responses.load() < expected) {
        ZqDeviceCenterRunLoopOnce(center);
        QCoreApplication::processEvents();
    }
}

void sendCommand(const char* deviceName, const char* commandName, const char* key = nullptr,
                 const char* value = nullptr)
{
    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    // The device is looked up by name on every send.
    __ZqDevice* device = ZqDeviceCenterGetDeviceByName(center, ZqConstStringCreateWithCString(deviceName));
    __ZqDeviceCommand* command = ZqDeviceCommandCreate(ZqConstStringCreateWithCString(commandName));
    // An argument is set only when a key is given. value is then passed as well.
    if (key) {
        ZqDeviceCommandSetArgument(command, ZqConstStringCreateWithCString(key),
                                   ZqConstStringCreateWithCString(value));
    }
    ZqDeviceSendCommand(device, command);
    ZqRelease(command);
}

void request(const char* deviceName, const char* commandName, const char* key = nullptr,
             const char* value = nullptr)
{
    // The target is taken before sending, so a response delivered during the send still ends the
    // wait.
    const int expected = responses.load() + 1;
    sendCommand(deviceName, commandName, key, value);
    waitForResponse(expected);
}

void BM_SingleEmissionMeasurement(benchmark::State& state)
{
    VirtualLab* lab = VirtualLab::current();
    lab->setDial(3);
    for (auto _ : state) {
        request("Tandrel", "Measure");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StripScan10Patches(benchmark::State& state)
{
    VirtualLab* lab = VirtualLab::current();
    lab->setDial(1);
    // The mode is switched once, outside the timed loop.
    request("Tandrel", "SetMode", "Mode", "ScanningReflectance");
    QList<QColor> chart;
    for (int i = 0; i < 10; ++i) {
        // Ten CMYK patches. For example, i = 9 gives C 1, M 0, Y 0, K 1/6.
        chart << QColor::fromCmykF(i / 9.0, 1.0 - i / 9.0, (i % 3) / 2.0, (i % 4) / 6.0);
    }
    // The chart is printed once, and every iteration scans it again.
    lab->printChart(chart, 10);
    const int before = readings.load();
    for (auto _ : state) {
        const int expected = responses.load() + 1;
        // Rewinds to column 0, so each iteration scans the same strip.
        lab->setNextColumn(0);
        lab->scanNextColumn();
        waitForResponse(expected);
    }
    // Every scan must deliver all 10 patches. Otherwise the timings are reported as an error.
    if (readings.load() - before != 10 * static_cast<int>(state.iterations())) {
        state.SkipWithError("a strip scan did not deliver 10 readings");
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

// Wall time, because most of each iteration is spent waiting in event loops.
BENCHMARK(BM_SingleEmissionMeasurement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StripScan10Patches)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Runs offscreen unless the caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    LabDescription description = LabDescription::defaults();
    // Calibration takes no time, so the calibrate request below waits only on the framework.
    description.calibrationMs = 0;
    VirtualLab lab(description);

    // A patch on screen under the instrument, as the display pages paint it.
    QWidget patch(nullptr, Qt::FramelessWindowHint);
    // The patch fills the primary screen, so the emission measurement has a colour to read.
    // processEvents lets it paint before anything is timed.
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, QColor(120, 180, 90));
    patch.setPalette(palette);
    patch.setGeometry(QGuiApplication::primaryScreen()->geometry());
    patch.show();
    patch.repaint();
    QCoreApplication::processEvents();

    __ZqDeviceCenter* center = ZqDeviceCenterGetDistributedCenter();
    __ZqString* filter = ZqConstStringCreateWithCString("Tandrel");
    // The observer is registered before the first request, so the calibrate response is counted.
    // It only receives responses filtered by the Tandrel name.
    ZqDeviceCenterRegisterCommandResponseObserver(center, nullptr, filter, &onResponse, false);
    lab.setDial(2);
    // Calibration finishes before any benchmark runs.
    request("Tandrel", "Calibrate");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Unregistered with the same center, filter and callback it was registered with.
    ZqDeviceCenterUnregisterCommandResponseObserver(center, nullptr, filter, &onResponse);
    return 0;
}
