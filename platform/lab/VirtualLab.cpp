/*
 * Creates one emulated instrument for each name in a fixed list, attaches each to the device
 * center, and keeps instruments and their devices in two parallel vectors with the same index. It
 * also registers a video LUT sink and a printer source, and publishes itself as the process-wide
 * current lab; the destructor undoes these steps. The per-instrument methods look the instrument
 * up by name: an unknown name does nothing or returns a neutral value. One mutex guards room
 * light, noise, calibration time, the lazily created displays and the chart and column cursor.
 */
#include "VirtualLab.h"

#include "LabPrinterSource.h"
#include "LabVideoLutSink.h"
#include "PrinterSourceRegistry.h"
#include "VideoLutSinkRegistry.h"
#include "ZqCommandObject.h"
#include "ZqDeviceCenterObject.h"
#include "ZqDeviceObject.h"

#include <QByteArray>

namespace {

// Guards currentLab, which construction and destruction write and current() reads from any thread.
std::mutex currentMutex;
VirtualLab* currentLab = nullptr;

// Instruments outside this list are not emulated.
const QStringList InstrumentOrder{QStringLiteral("Tandrel"), QStringLiteral("q9 Display"),
                                  QStringLiteral("q9d3"), QStringLiteral("q9 Pro")};

// Every instrument of the framework belongs to this family, so the callers' filter passes all of them.
const char* const Family = "Tandrel";

} // namespace

// These equal entries of InstrumentOrder, so callers can pass them wherever an instrument name is
// asked for.
const QString VirtualLab::Spectrophotometer = QStringLiteral("Tandrel");
const QString VirtualLab::DisplayColorimeter = QStringLiteral("q9 Display");
const QString VirtualLab::DisplayColorimeter3 = QStringLiteral("q9d3");
const QString VirtualLab::ProSpectrophotometer = QStringLiteral("q9 Pro");

VirtualLab::VirtualLab(const LabDescription& description, QObject* parent)
    : QObject(parent), mDescription(description),
      mPrinter(std::make_unique<VirtualPrinter>(description.printer)), mRoomLight(description.roomLight),
      mCalibrationMs(description.calibrationMs), mNoise(description.noise)
{
    // An instrument missing from the lab description gets a default description that carries only
    // its name.
    ZqDeviceCenterObject& center = ZqDeviceCenterObject::instance();
    for (const QString& name : InstrumentOrder) {
        InstrumentDescription instrumentDescription;
        if (const InstrumentDescription* described = description.instrument(name)) {
            instrumentDescription = *described;
        } else {
            instrumentDescription.name = name;
        }
        // Each instrument gets its own seed derived from the one lab seed and its name.
        auto instrument = std::make_shared<EmulatedInstrument>(*this, instrumentDescription,
                                                               seedFor(description.seed, name));
        ZqDeviceObject* device =
            center.attachInstrument(name.toStdString(), Family, instrument, instrument->deviceState());
        // Links the instrument back to its device; the destructor undoes this with bind(nullptr)
        // before detaching.
        instrument->bind(device);
        // Both vectors grow together, so index i names the same instrument in each; scanColumn and
        // the destructor rely on this.
        mInstruments.push_back(instrument);
        mDevices.push_back(device);
    }
    mVideoLutSink = std::make_shared<LabVideoLutSink>(this);
    VideoLutSinkRegistry::registerSink(mVideoLutSink);
    mPrinterSource = std::make_shared<LabPrinterSource>(this);
    PrinterSourceRegistry::registerSource(mPrinterSource);
    // Published last, once the lab is fully built; a newer lab replaces any earlier one here.
    std::lock_guard<std::mutex> lock(currentMutex);
    currentLab = this;
}

VirtualLab::~VirtualLab()
{
    // The sink and source are unregistered and detached first, so no new LUT or printer call
    // reaches a lab being torn down.
    VideoLutSinkRegistry::unregisterSink(mVideoLutSink.get());
    mVideoLutSink->detach();
    PrinterSourceRegistry::unregisterSource(mPrinterSource.get());
    mPrinterSource->detach();
    {
        std::lock_guard<std::mutex> lock(currentMutex);
        // Cleared only if no newer lab has taken the slot meanwhile.
        if (currentLab == this) {
            currentLab = nullptr;
        }
    }
    // Waits of the instruments end first, so that detaching does not wait for them.
    mShuttingDown = true;
    // With mShuttingDown set, new screen reads return nothing, and cancelling ends the reads
    // already waiting.
    mSampler.cancel();
    for (size_t i = 0; i < mInstruments.size(); ++i) {
        // Unbound before detaching, matching the bind done at construction.
        mInstruments[i]->bind(nullptr);
        mDevices[i]->detach(mInstruments[i].get());
    }
}

VirtualLab* VirtualLab::current()
{
    std::lock_guard<std::mutex> lock(currentMutex);
    return currentLab;
}

quint64 VirtualLab::seedFor(quint64 seed, const QString& name)
{
    // FNV-1a of the name: stable from run to run, unlike the process-seeded qHash.
    quint64 hash = 1469598103934665603ull;
    // Each UTF-8 byte of the name is mixed into the hash; the result is then XORed into the seed,
    // so one lab seed gives each name a different seed, and the same seed and name give the same
    // result in every run.
    for (char c : name.toUtf8()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return seed ^ hash;
}

EmulatedInstrument* VirtualLab::find(const QString& name) const
{
    // Linear search by name; returns null for names that are not emulated.
    for (const auto& instrument : mInstruments) {
        if (instrument->name() == name) {
            return instrument.get();
        }
    }
    return nullptr;
}

QStringList VirtualLab::instrumentNames() const
{
    return InstrumentOrder;
}

bool VirtualLab::setDial(int position, const QString& instrument)
{
    EmulatedInstrument* found = find(instrument);
    // False both for an unknown instrument and for a position the instrument refuses.
    return found && found->setDial(position);
}

int VirtualLab::dial(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->dial() : 0;
}

QList<int> VirtualLab::dialPositions(const QString& instrument) const
{
    // The kind comes from the name alone: a spectrophotometer's positions also require the
    // instrument to exist, while the three-channel colorimeter gets {1, 4} without a lookup.
    switch (EmulatedInstrument::kindOf(instrument)) {
    case InstrumentKind::Spectrophotometer:
        return find(instrument) ? QList<int>{1, 2, 3, 4} : QList<int>{};
    case InstrumentKind::DisplayColorimeter3:
        return {1, 4};
    default:
        return {};
    }
}

void VirtualLab::plug(const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->setPlugged(true);
    }
}

void VirtualLab::unplug(const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->setPlugged(false);
    }
}

bool VirtualLab::isPlugged(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found && found->plugged();
}

int VirtualLab::calibrationStatus(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->calibrationStatus() : 0;
}

QString VirtualLab::mode(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->mode() : QString();
}

void VirtualLab::placeOnScreen(int screen, QPoint position, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->placeOnScreen(screen, position);
    }
}

int VirtualLab::instrumentScreen(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    // -1 for an unknown instrument, as instrumentPosition returns (-1, -1).
    return found ? found->screen() : -1;
}

void VirtualLab::setAim(QPointF aim, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->setAim(aim);
    }
}

QPointF VirtualLab::aim(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->aim() : QPointF();
}

QPoint VirtualLab::instrumentPosition(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->position() : QPoint(-1, -1);
}

void VirtualLab::placeOnPatch(int patchIndex, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->placeOnPatch(patchIndex);
    }
}

LedState VirtualLab::led(const QString& instrument) const
{
    EmulatedInstrument* found = find(instrument);
    return found ? found->led() : LedState();
}

void VirtualLab::injectErrorCode(int code, const QString& command, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        // Faults queue on the instrument; each carries its kind, the command it applies to (empty
        // for none) and a code or count.
        found->addFault({InstrumentFault::Kind::ErrorCode, command, code});
    }
}

void VirtualLab::injectLostResponse(const QString& command, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->addFault({InstrumentFault::Kind::LostResponse, command, 0});
    }
}

void VirtualLab::injectUnplugDuringMeasurement(const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->addFault({InstrumentFault::Kind::UnplugDuringMeasurement, QString(), 0});
    }
}

void VirtualLab::injectStripPatchCount(int count, const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->addFault({InstrumentFault::Kind::StripPatchCount, QString(), count});
    }
}

void VirtualLab::clearFaults(const QString& instrument)
{
    if (EmulatedInstrument* found = find(instrument)) {
        found->clearFaults();
    }
}

void VirtualLab::setCalibrationTime(int milliseconds)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Clamped to 0 through 60000 ms.
    mCalibrationMs = qBound(0, milliseconds, 60000);
}

int VirtualLab::calibrationTime() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalibrationMs;
}

void VirtualLab::setNoise(double scale)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Clamped to 0 through 10.
    mNoise = qBound(0.0, scale, 10.0);
}

double VirtualLab::noise() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mNoise;
}

void VirtualLab::setSeed(quint64 seed)
{
    for (const auto& instrument : mInstruments) {
        // Uses the same derivation as the constructor, so every instrument gets a fresh seed of
        // its own.
        instrument->reseed(seedFor(seed, instrument->name()));
    }
}

void VirtualLab::setRoomLight(double lux, double kelvin)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The clamps match the ranges of the instrument window's spin boxes.
    mRoomLight = RoomLight(qBound(0.0, lux, 200000.0), qBound(1000.0, kelvin, 25000.0));
}

RoomLight VirtualLab::roomLight() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRoomLight;
}

VirtualDisplay& VirtualLab::display(int screen)
{
    // Creates the screen's display on first use.
    return *sharedDisplay(screen);
}

std::shared_ptr<VirtualDisplay> VirtualLab::sharedDisplay(int screen)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // operator[] inserts an empty slot on first access, and the lock lets concurrent first calls
    // build only one display per screen.
    std::shared_ptr<VirtualDisplay>& slot = mDisplays[screen];
    if (!slot) {
        slot = std::make_shared<VirtualDisplay>(mDescription.displayFor(screen));
    }
    return slot;
}

int VirtualLab::printChart(const QList<QColor>& patches, int patchesPerColumn)
{
    // The printer is called outside the lock; a new chart becomes current with the column cursor
    // back at 0.
    const int chart = mPrinter->printChart(patches, patchesPerColumn);
    std::lock_guard<std::mutex> lock(mMutex);
    mCurrentChart = chart;
    mNextColumn = 0;
    return chart;
}

int VirtualLab::currentChart() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurrentChart;
}

bool VirtualLab::setCurrentChart(int chart)
{
    // Only an index of an existing chart is taken; a refused index leaves the chart and column
    // unchanged.
    if (chart < 0 || chart >= mPrinter->chartCount()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mCurrentChart = chart;
    mNextColumn = 0;
    return true;
}

int VirtualLab::nextColumn() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mNextColumn;
}

void VirtualLab::setNextColumn(int column)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Negative columns are stored as 0.
    mNextColumn = std::max(0, column);
}

bool VirtualLab::scanColumn(int column, const QString& instrument)
{
    EmulatedInstrument* found = find(instrument);
    const int chart = currentChart();
    // Refused for an unknown instrument, one not ready to scan, or a column outside the current
    // chart's column count.
    if (!found || !found->readyToScan() || column < 0 || column >= mPrinter->chart(chart).columnCount()) {
        return false;
    }
    ZqDeviceObject* device = nullptr;
    // The device sits at the same index as the instrument in the parallel vectors.
    for (size_t i = 0; i < mInstruments.size(); ++i) {
        if (mInstruments[i].get() == found) {
            device = mDevices[i];
        }
    }
    // The instrument's own "Measure": its response reaches the observers unasked.
    auto command = ZqRef<ZqCommandObject>::adopt(new ZqCommandObject("Measure"));
    // Chart and column travel as decimal strings, for example chart 2 and column 5 become "2" and
    // "5".
    command->setArgument("Source", std::string("Instrument"));
    command->setArgument("Chart", QByteArray::number(chart).toStdString());
    command->setArgument("Column", QByteArray::number(column).toStdString());
    device->sendOwnCommand(*command);
    return true;
}

bool VirtualLab::scanNextColumn(const QString& instrument)
{
    const int column = nextColumn();
    // The cursor advances only after a scan was accepted; on failure it stays where it was.
    if (!scanColumn(column, instrument)) {
        return false;
    }
    setNextColumn(column + 1);
    return true;
}

CieXyz VirtualLab::trueDisplayXyz(int screen, QRgb pixel, bool throughVideoLut)
{
    // This may create the screen's display if it did not exist yet.
    return display(screen).trueXyz(pixel, throughVideoLut);
}

CieLab VirtualLab::trueDisplayLab(int screen, QRgb pixel, bool throughVideoLut)
{
    return display(screen).trueLab(pixel, throughVideoLut);
}

CieXyz VirtualLab::truePrintXyz(const QColor& deviceColour) const
{
    return mPrinter->trueXyz(deviceColour);
}

CieLab VirtualLab::truePrintLab(const QColor& deviceColour) const
{
    return mPrinter->trueLab(deviceColour);
}

std::optional<ScreenSampler::Pixels> VirtualLab::readScreen(int screen, QPoint centre, int aperture)
{
    // Once destruction has begun, reads return nothing instead of starting a new sample.
    if (mShuttingDown) {
        return std::nullopt;
    }
    return mSampler.sample(screen, centre, aperture, 10000);
}

std::optional<ScreenSampler::Pixels> VirtualLab::readProjection(int screen, QPointF aim, double field)
{
    if (mShuttingDown) {
        return std::nullopt;
    }
    return mSampler.sampleField(screen, aim, field, 10000);
}
