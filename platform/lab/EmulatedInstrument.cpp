/*
 * Emulates a colour-measuring instrument inside the virtual lab. It keeps connection, enable,
 * calibration, dial, mode, placement and LED state under one mutex, answers framework commands
 * through execute, and produces readings by sampling the lab's virtual displays, printer charts
 * and room light with seeded noise. Queued faults let tests make a matching command lose its
 * reply, fail with a code, change a strip's patch count, or unplug the instrument during a
 * measurement. Each state change calls publishLocked, which pushes a fresh DeviceState to the
 * bound device, and methods ending in Locked expect the caller to already hold the mutex.
 */
#include "EmulatedInstrument.h"

#include "ColourMath.h"
#include "VirtualLab.h"

#include "ZqArrayObject.h"
#include "ZqCoder.h"
#include "ZqCommandObject.h"
#include "ZqDeviceObject.h"
#include "ZqDictionaryObject.h"
#include "ZqMeasurementSetObject.h"

#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

const QString ModePatch = QStringLiteral("SingleReflectance");
const QString ModeStrip = QStringLiteral("ScanningReflectance");
const QString ModeEmission = QStringLiteral("SingleEmission");
const QString ModeAmbient = QStringLiteral("SingleAmbientLight");

// These are attribute keys in the third-generation colorimeter's state; the matrix key and the
// screen measure mode can also be written through SetAttribute.
const char* const MatrixKeyAttribute = "Calibration_InternalKey";
const char* const ProductTypeAttribute = "ProductType";
const char* const ScreenMeasureModeAttribute = "ScreenMeasureMode";

// The matrices the third-generation colorimeter carries: its generic types.
const char* const GenericMatrixNames[22] = {"Custom",
                                            "CRT",
                                            "CCFL",
                                            "CCFL Type2",
                                            "CCFL Type3",
                                            "Wide Gamut CCFL",
                                            "Wide Gamut CCFL Type2",
                                            "Wide Gamut CCFL Type3",
                                            "White LED",
                                            "White LED Type2",
                                            "White LED Type3",
                                            "RGB LED",
                                            "RGB LED Type2",
                                            "RGB LED Type3",
                                            "OLED",
                                            "AMOLED",
                                            "Plasma",
                                            "RG Phosphor",
                                            "Projector (RGB Filter Wheel)",
                                            "Projector (RGBW Filter Wheel",
                                            "Projector (RGBCMY Filter Wheel)",
                                            "Projector"};

QString matrixKey(int type)
{
    // Type numbers become keys such as "Generic Type 9". emissionReading compares these keys with
    // a display's technology to decide whether the matrix fits.
    return QStringLiteral("Generic Type %1").arg(type);
}

bool isKnownMatrix(const QString& key)
{
    // Only types 1 to 22 are known, the same range getCalibrations lists, so "Generic Type 0" or
    // "Generic Type 23" is rejected.
    for (int type = 1; type <= 22; ++type) {
        if (key == matrixKey(type)) {
            return true;
        }
    }
    return false;
}

std::string argumentOf(const ZqCommandObject& command, const char* key)
{
    // A missing argument reads as an empty string, which fails every comparison and parses as 0
    // through atoi.
    const ZqStringObject* value = command.argument(key);
    return value ? value->text() : std::string();
}

std::vector<double> triple(const CieXyz& xyz)
{
    return {xyz.X, xyz.Y, xyz.Z};
}

std::vector<double> triple(const CieLab& lab)
{
    return {lab.L, lab.a, lab.b};
}

// A colorimeter's filters match the observer only through the right correction matrix; with another
// one its readings are off by a few percent.
CieXyz uncorrected(const CieXyz& xyz, double error)
{
    // Each channel is scaled and mixed with the others in proportion to error. With error 0 the
    // input passes through unchanged; with 0.02, X becomes 1.012 X - 0.008 Y + 0.002 Z.
    return {xyz.X * (1.0 + 0.6 * error) - 0.4 * error * xyz.Y + 0.1 * error * xyz.Z,
            xyz.Y * (1.0 + 0.3 * error) + 0.1 * error * xyz.X - 0.1 * error * xyz.Z,
            xyz.Z * (1.0 + 0.9 * error) - 0.2 * error * xyz.X + 0.2 * error * xyz.Y};
}

} // namespace

// The seed fixes the noise generator's sequence, so instruments built with the same seed draw the
// same noise.
EmulatedInstrument::EmulatedInstrument(VirtualLab& lab, const InstrumentDescription& description,
                                       quint64 seed)
    : mLab(lab), mName(description.name), mKind(kindOf(description.name)), mSerial(description.serialNumber),
      mNoise(seed), mPlugged(description.plugged), mDial(description.dial), mScreen(description.screen),
      mPosition(description.position), mAperture(description.aperture), mAim(description.aim),
      mProjectorField(description.projectorField), mMatrix(description.matrix),
      mProductType(description.productType)
{
    // Spectrophotometers start in patch mode and colorimeters in emission mode; modeLocked still
    // falls back to the first offered mode if the dial rules this one out.
    switch (mKind) {
    case InstrumentKind::Spectrophotometer:
    case InstrumentKind::ProSpectrophotometer:
        mMeasureMode = ModePatch;
        break;
    case InstrumentKind::DisplayColorimeter:
    case InstrumentKind::DisplayColorimeter3:
        mMeasureMode = ModeEmission;
        break;
    }
    // The third-generation colorimeter knows only dial positions 1 and 4, so any other configured
    // dial becomes 1, just as setDial maps 3 to 1.
    if (mKind == InstrumentKind::DisplayColorimeter3 && mDial != 4) {
        mDial = 1;
    }
}

InstrumentKind EmulatedInstrument::kindOf(const QString& name)
{
    if (name == VirtualLab::DisplayColorimeter) {
        return InstrumentKind::DisplayColorimeter;
    }
    if (name == VirtualLab::DisplayColorimeter3) {
        return InstrumentKind::DisplayColorimeter3;
    }
    if (name == VirtualLab::ProSpectrophotometer) {
        return InstrumentKind::ProSpectrophotometer;
    }
    return InstrumentKind::Spectrophotometer;
}

void EmulatedInstrument::bind(ZqDeviceObject* device)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDevice = device;
}

DeviceState EmulatedInstrument::deviceState() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return stateLocked();
}

QStringList EmulatedInstrument::modesLocked() const
{
    // For the spectrophotometer, the modes depend on the dial: 1 gives both reflective modes and
    // emission, 3 (the projector position) gives emission only, 4 gives ambient, and 2, where
    // calibration happens, gives none.
    switch (mKind) {
    case InstrumentKind::Spectrophotometer:
        switch (mDial) {
        case 1:
            return {ModePatch, ModeStrip, ModeEmission};
        case 3:
            return {ModeEmission};
        case 4:
            return {ModeAmbient};
        default:
            return {};
        }
    case InstrumentKind::DisplayColorimeter3:
        return mDial == 4 ? QStringList{ModeAmbient} : QStringList{ModeEmission};
    case InstrumentKind::DisplayColorimeter:
        return {ModeEmission, ModeAmbient};
    case InstrumentKind::ProSpectrophotometer:
        return {ModePatch, ModeStrip, ModeEmission, ModeAmbient};
    }
    return {};
}

QString EmulatedInstrument::modeLocked() const
{
    const QStringList modes = modesLocked();
    if (modes.isEmpty()) {
        return QString();
    }
    // A stored mode that the current dial no longer offers is kept, not cleared, and the first
    // offered mode is reported instead. For example, strip mode at dial 1 reports emission after
    // turning to 3, and reports strip again after turning back to 1.
    return modes.contains(mMeasureMode) ? mMeasureMode : modes.first();
}

DeviceState EmulatedInstrument::stateLocked() const
{
    DeviceState state;
    state.connected = mPlugged;
    state.enabled = mEnabled;
    state.calibrationStatus = mCalibration;
    state.mode = modeLocked().toStdString();
    for (const QString& mode : modesLocked()) {
        state.modes.push_back(mode.toStdString());
    }
    state.serialNumber = mSerial.toStdString();
    // Only the third-generation colorimeter reports product type, matrix, screen measure mode and
    // LED settings. The older colorimeter reports its screen settings only once they have been
    // set.
    if (mKind == InstrumentKind::DisplayColorimeter3) {
        state.attributes[ProductTypeAttribute] = QByteArray::number(mProductType).toStdString();
        state.attributes[MatrixKeyAttribute] = mMatrix.toStdString();
        state.attributes[ScreenMeasureModeAttribute] = mScreenMeasureMode.toStdString();
        state.attributes["LEDConfig"] = mLed.config.toStdString();
        state.attributes["LEDOnTime"] = mLed.onTime.toStdString();
        state.attributes["LEDOffTime"] = mLed.offTime.toStdString();
        state.attributes["LEDRepetition"] = mLed.repetition.toStdString();
    }
    if (mKind == InstrumentKind::DisplayColorimeter) {
        if (!mScreenType.isEmpty()) {
            state.attributes["ScreenType"] = mScreenType.toStdString();
        }
        if (!mDisplayMeasureType.isEmpty()) {
            state.attributes["DisplayMeasureType"] = mDisplayMeasureType.toStdString();
        }
    }
    return state;
}

void EmulatedInstrument::publishLocked()
{
    // Before bind there is no device, so state changes are kept but not published.
    if (mDevice) {
        mDevice->setState(stateLocked());
    }
}

bool EmulatedInstrument::setDial(int position)
{
    std::lock_guard<std::mutex> lock(mMutex);
    switch (mKind) {
    case InstrumentKind::Spectrophotometer:
        // The spectrophotometer's dial has four positions; any value outside 1 to 4 is refused and
        // the state is left unchanged.
        if (position < 1 || position > 4) {
            return false;
        }
        break;
    case InstrumentKind::DisplayColorimeter3:
        // The diffuser: away from the lens (1, also the projector position 3) or over it (4).
        if (position != 1 && position != 3 && position != 4) {
            return false;
        }
        // Positions 1 and 3 both store 1, so dial() never returns 3 for this kind.
        position = position == 4 ? 4 : 1;
        break;
    // Other kinds have no dial that can be turned.
    default:
        return false;
    }
    mDial = position;
    publishLocked();
    return true;
}

int EmulatedInstrument::dial() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDial;
}

void EmulatedInstrument::setPlugged(bool plugged)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Setting the same plug state again does nothing, so calibration survives repeated calls.
    if (plugged == mPlugged) {
        return;
    }
    mPlugged = plugged;
    // A fresh connection starts uncalibrated and enabled.
    mCalibration = kZqDeviceCalibrationNone;
    mEnabled = true;
    publishLocked();
}

bool EmulatedInstrument::plugged() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPlugged;
}

void EmulatedInstrument::placeOnScreen(int screen, QPoint position)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mScreen = screen;
    mPosition = position;
}

void EmulatedInstrument::setAim(QPointF aim)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Each axis is clamped to the range -3 to 3; for example, (5, -0.5) becomes (3, -0.5).
    mAim = QPointF(qBound(-3.0, aim.x(), 3.0), qBound(-3.0, aim.y(), 3.0));
}

QPointF EmulatedInstrument::aim() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAim;
}

bool EmulatedInstrument::inProjectorPosition() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return inProjectorPositionLocked();
}

bool EmulatedInstrument::inProjectorPositionLocked() const
{
    // Only the spectrophotometer at dial 3 reads projected light; the third-generation
    // colorimeter's position 3 is stored as 1 and never counts.
    return mKind == InstrumentKind::Spectrophotometer && mDial == 3;
}

int EmulatedInstrument::screen() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mScreen;
}

QPoint EmulatedInstrument::position() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPosition;
}

void EmulatedInstrument::placeOnPatch(int patchIndex)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPatch = patchIndex;
}

int EmulatedInstrument::patch() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPatch;
}

void EmulatedInstrument::addFault(const InstrumentFault& fault)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults.push_back(fault);
}

void EmulatedInstrument::clearFaults()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults.clear();
}

LedState EmulatedInstrument::led() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLed;
}

int EmulatedInstrument::calibrationStatus() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalibration;
}

QString EmulatedInstrument::mode() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return modeLocked();
}

QStringList EmulatedInstrument::modes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return modesLocked();
}

void EmulatedInstrument::reseed(quint64 seed)
{
    mNoise.reseed(seed);
}

bool EmulatedInstrument::readyToScan() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A strip scan needs an instrument that is plugged in, enabled and calibrated, and whose
    // effective mode is strip scanning.
    return mPlugged && mEnabled && mCalibration == kZqDeviceCalibrationCalibrated &&
           modeLocked() == ModeStrip;
}

bool EmulatedInstrument::takeFault(InstrumentFault::Kind kind, const QString& command, InstrumentFault* fault)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mFaults.begin(); it != mFaults.end(); ++it) {
        // A fault with an empty command matches any command. The first match in queue order is
        // removed, so each queued fault fires only once.
        if (it->kind == kind && (it->command.isEmpty() || it->command == command)) {
            *fault = *it;
            mFaults.erase(it);
            return true;
        }
    }
    return false;
}

DeviceReply EmulatedInstrument::execute(const ZqCommandObject& command)
{
    const QString name = QString::fromStdString(command.name()->text());
    InstrumentFault fault;
    // Faults are checked before the connection and enable checks, so a lost reply or forced error
    // code happens even while the instrument is unplugged or disabled.
    if (takeFault(InstrumentFault::Kind::LostResponse, name, &fault)) {
        DeviceReply lost;
        // A reply marked as not delivered stands for an answer that never arrives.
        lost.delivered = false;
        return lost;
    }
    if (takeFault(InstrumentFault::Kind::ErrorCode, name, &fault)) {
        return DeviceReply::failure(fault.value);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mPlugged) {
            return DeviceReply::failure(kZqDeviceErrorNotConnected);
        }
        // While disabled, only Enable gets through; Disable on a disabled instrument fails with
        // NotEnabled.
        if (!mEnabled && name != QLatin1String("Enable")) {
            return DeviceReply::failure(kZqDeviceErrorNotEnabled);
        }
    }
    if (name == QLatin1String("Enable") || name == QLatin1String("Disable")) {
        return enable(name == QLatin1String("Enable"));
    }
    if (name == QLatin1String("Calibrate")) {
        return calibrate();
    }
    if (name == QLatin1String("SetMode")) {
        return setMode(command);
    }
    if (name == QLatin1String("Measure")) {
        // A Measure whose Source argument is "Instrument" is a strip scan started on the
        // instrument; any other or missing Source takes a single reading.
        return argumentOf(command, "Source") == "Instrument" ? scanStrip(command) : measure();
    }
    // Commands meant for one colorimeter kind reach no handler on other kinds and fall through to
    // UnknownCommand.
    if (mKind == InstrumentKind::DisplayColorimeter3) {
        if (name == QLatin1String("GetCalibrations")) {
            return getCalibrations();
        }
        if (name == QLatin1String("SetAttribute")) {
            return setAttribute(command);
        }
        if (name == QLatin1String("SetLed")) {
            return setLed(command);
        }
    }
    if (mKind == InstrumentKind::DisplayColorimeter) {
        if (name == QLatin1String("SetScreenType")) {
            return setScreenAttribute(command, "ScreenType");
        }
        if (name == QLatin1String("SetDisplayMeasureType")) {
            return setScreenAttribute(command, "DisplayMeasureType");
        }
    }
    return DeviceReply::failure(kZqDeviceErrorUnknownCommand);
}

DeviceReply EmulatedInstrument::enable(bool enabled)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEnabled = enabled;
    publishLocked();
    return {};
}

DeviceReply EmulatedInstrument::calibrate()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The spectrophotometer calibrates only at dial 2; other kinds calibrate in any position.
        if (mKind == InstrumentKind::Spectrophotometer && mDial != 2) {
            return DeviceReply::failure(kZqDeviceErrorWrongPosition);
        }
        // Running is published before the wait, so observers can see that calibration is in
        // progress.
        mCalibration = kZqDeviceCalibrationRunning;
        publishLocked();
    }
    // The instrument takes its time; unplugging it (or the lab going away) ends the calibration.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(mLab.calibrationTime());
    // The mutex is not held during the wait, and plugged() takes it itself. Polling every 2 ms
    // lets an unplug or a lab shutdown cut the wait short.
    while (std::chrono::steady_clock::now() < end) {
        if (!plugged() || mLab.shuttingDown()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // This is checked again under the lock because an unplug can arrive after the loop's last
    // check. A failed calibration resets the status to none.
    if (!mPlugged || mLab.shuttingDown()) {
        mCalibration = kZqDeviceCalibrationNone;
        publishLocked();
        return DeviceReply::failure(kZqDeviceErrorDisconnected);
    }
    mCalibration = kZqDeviceCalibrationCalibrated;
    publishLocked();
    return {};
}

DeviceReply EmulatedInstrument::setMode(const ZqCommandObject& command)
{
    const QString mode = QString::fromStdString(argumentOf(command, "Mode"));
    std::lock_guard<std::mutex> lock(mMutex);
    // The mode must be offered at the current dial; a mode asked for at the wrong dial is refused,
    // not stored for later.
    if (!modesLocked().contains(mode)) {
        return DeviceReply::failure(kZqDeviceErrorModeNotAvailable);
    }
    mMeasureMode = mode;
    publishLocked();
    return {};
}

bool EmulatedInstrument::unpluggedDuringMeasurement()
{
    InstrumentFault fault;
    // An empty command here matches only faults queued without a command. The unplug happens after
    // the reading is made, so the reading is discarded and the caller sees Disconnected.
    if (!takeFault(InstrumentFault::Kind::UnplugDuringMeasurement, QString(), &fault)) {
        return false;
    }
    setPlugged(false);
    return true;
}

DeviceReply EmulatedInstrument::measure()
{
    // State is copied under the lock so the slower reading code can run unlocked on a consistent
    // set of values.
    Snapshot snapshot;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCalibration != kZqDeviceCalibrationCalibrated) {
            return DeviceReply::failure(kZqDeviceErrorNotCalibrated);
        }
        snapshot.mode = modeLocked();
        snapshot.screen = mScreen;
        snapshot.position = mPosition;
        snapshot.aperture = mAperture;
        snapshot.patch = mPatch;
        snapshot.matrix = mMatrix;
        snapshot.projector = inProjectorPositionLocked();
        snapshot.aim = mAim;
        snapshot.field = mProjectorField;
    }
    ZqMeasurementObject::Values reading;
    if (snapshot.mode == ModeEmission) {
        bool ok = false;
        reading = emissionReading(snapshot, &ok);
        if (!ok) {
            return DeviceReply::failure(kZqDeviceErrorMeasurementFailed);
        }
    } else if (snapshot.mode == ModePatch) {
        const VirtualPrinter::Chart chart = mLab.printer().chart(mLab.currentChart());
        // An index outside the current chart reads bare paper instead of failing.
        if (snapshot.patch >= 0 && snapshot.patch < chart.patches.size()) {
            const QColor colour = chart.patches.at(snapshot.patch);
            reading = reflectanceReading(&colour);
        } else {
            reading = reflectanceReading(nullptr);
        }
    } else if (snapshot.mode == ModeAmbient) {
        reading = ambientReading();
    } else if (snapshot.mode == ModeStrip) {
        // Strip mode cannot take a single reading; the scan has to be started with Source set to
        // "Instrument".
        return DeviceReply::failure(kZqDeviceErrorScanOnInstrument);
    } else {
        // An empty mode, as with the spectrophotometer at dial 2, is reported as the wrong
        // position.
        return DeviceReply::failure(kZqDeviceErrorWrongPosition);
    }
    // The disconnect fault is checked after the reading, so work already done is thrown away.
    if (unpluggedDuringMeasurement()) {
        return DeviceReply::failure(kZqDeviceErrorDisconnected);
    }
    DeviceReply reply;
    reply.measurements = ZqMeasurementSetObject::of({reading});
    return reply;
}

DeviceReply EmulatedInstrument::scanStrip(const ZqCommandObject& command)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCalibration != kZqDeviceCalibrationCalibrated) {
            return DeviceReply::failure(kZqDeviceErrorNotCalibrated);
        }
        if (modeLocked() != ModeStrip) {
            return DeviceReply::failure(kZqDeviceErrorWrongPosition);
        }
    }
    // The chart and column come from the command's arguments, not from the lab's current chart,
    // and missing arguments parse as 0 through atoi.
    const VirtualPrinter::Chart chart = mLab.printer().chart(std::atoi(argumentOf(command, "Chart").c_str()));
    const QList<QColor> column = chart.column(std::atoi(argumentOf(command, "Column").c_str()));
    // The instrument reads the strip from its far end: the column's last patch comes first.
    std::vector<ZqMeasurementObject::Values> readings;
    for (auto it = column.crbegin(); it != column.crend(); ++it) {
        readings.push_back(reflectanceReading(&*it));
    }
    InstrumentFault fault;
    // The fault applies only when the scan read something; an empty column leaves the fault
    // queued.
    if (!readings.empty() && takeFault(InstrumentFault::Kind::StripPatchCount, QString(), &fault)) {
        // A patch missed, or one read twice, in the middle of the strip.
        const size_t wanted = static_cast<size_t>(std::max(0, fault.value));
        while (readings.size() > wanted) {
            readings.erase(readings.begin() + static_cast<long>(readings.size() / 2));
        }
        while (!readings.empty() && readings.size() < wanted) {
            readings.insert(readings.begin() + static_cast<long>(readings.size() / 2),
                            readings[readings.size() / 2]);
        }
    }
    if (unpluggedDuringMeasurement()) {
        return DeviceReply::failure(kZqDeviceErrorDisconnected);
    }
    DeviceReply reply;
    reply.measurements = ZqMeasurementSetObject::of(readings);
    return reply;
}

ZqMeasurementObject::Values EmulatedInstrument::emissionReading(const Snapshot& snapshot, bool* ok)
{
    // A projector placement samples the projected image by aim and field; any other placement
    // samples the screen under the instrument's position and aperture. Getting no pixels is a
    // measurement failure.
    const std::optional<ScreenSampler::Pixels> pixels =
        snapshot.projector ? mLab.readProjection(snapshot.screen, snapshot.aim, snapshot.field)
                           : mLab.readScreen(snapshot.screen, snapshot.position, snapshot.aperture);
    *ok = pixels.has_value();
    if (!pixels) {
        return {};
    }
    // The light of every pixel in the spot, averaged.
    VirtualDisplay& display = mLab.display(snapshot.screen);
    SpectralCurve radiance;
    int total = 0;
    // Each pixel's emission is weighted by its count. Dividing by the total gives the spot's mean
    // radiance, which stays zero if the spot had no weight.
    for (const auto& pixel : *pixels) {
        radiance.addScaled(display.emissionOfPixel(pixel.first), pixel.second);
        total += pixel.second;
    }
    if (total > 0) {
        radiance *= 1.0 / total;
    }
    // The lab's noise level scales the spread of every random term below.
    const double noise = mLab.noise();
    if (mKind == InstrumentKind::DisplayColorimeter || mKind == InstrumentKind::DisplayColorimeter3) {
        // Colorimeters report XYZ only. The older one always carries a 1 % matrix error; the
        // third-generation one has no error when its selected matrix equals the display's
        // technology, and 2 % otherwise.
        double error = 0.01;
        if (mKind == InstrumentKind::DisplayColorimeter3) {
            error = snapshot.matrix == display.technology() ? 0.0 : 0.02;
        }
        CieXyz xyz = uncorrected(ColourMath::emissionXyz(radiance), error);
        // Each channel gets a relative and an absolute Gaussian term and is then clamped at zero,
        // so noise never gives negative light.
        xyz.X =
            std::max(0.0, xyz.X * (1.0 + mNoise.gaussian(0.002 * noise)) + mNoise.gaussian(0.002 * noise));
        xyz.Y =
            std::max(0.0, xyz.Y * (1.0 + mNoise.gaussian(0.002 * noise)) + mNoise.gaussian(0.002 * noise));
        xyz.Z =
            std::max(0.0, xyz.Z * (1.0 + mNoise.gaussian(0.002 * noise)) + mNoise.gaussian(0.002 * noise));
        return {{"XYZ", triple(xyz)}};
    }
    // Spectrophotometers add noise to the spectrum band by band and derive XYZ and Lab from that
    // noisy spectrum, so all three reported values agree.
    for (int i = 0; i < CieTables::BandCount; ++i) {
        radiance[i] = std::max(0.0, radiance[i] * (1.0 + mNoise.gaussian(0.002 * noise)) +
                                        mNoise.gaussian(2e-7 * noise));
    }
    // Emission Lab is relative to D50 at 100 cd/m^2.
    const CieXyz xyz = ColourMath::emissionXyz(radiance);
    return {{"Lab", triple(ColourMath::lab(xyz, ColourMath::d50White()))},
            {"XYZ", triple(xyz)},
            {"Spectral", radiance.toVector()}};
}

ZqMeasurementObject::Values EmulatedInstrument::reflectanceReading(const QColor* deviceColour)
{
    VirtualPrinter& printer = mLab.printer();
    // A null colour reads the unprinted paper.
    SpectralCurve reflectance =
        deviceColour ? printer.reflectance(*deviceColour) : printer.paperReflectance();
    const double noise = mLab.noise();
    for (int i = 0; i < CieTables::BandCount; ++i) {
        // Reflectance noise is added in absolute terms, with a spread of 0.001 per unit of lab
        // noise in each band, and is clamped at zero.
        reflectance[i] = std::max(0.0, reflectance[i] + mNoise.gaussian(0.001 * noise));
    }
    // Reflective readings use D50, the same illuminant as the Lab white, so a perfect diffuser
    // reads L = 100 and a = b = 0.
    const CieXyz xyz = ColourMath::reflectanceXyz(reflectance, SpectralCurve(CieTables::d50()));
    return {{"Lab", triple(ColourMath::lab(xyz, ColourMath::d50White()))},
            {"XYZ", triple(xyz)},
            {"Spectral", reflectance.toVector()}};
}

ZqMeasurementObject::Values EmulatedInstrument::ambientReading()
{
    SpectralCurve irradiance = mLab.roomLight().irradiance();
    // One noise factor scales the whole spectrum, so ambient noise changes the brightness but not
    // the chromaticity.
    irradiance *= 1.0 + mNoise.gaussian(0.005 * mLab.noise());
    const CieXyz xyz = ColourMath::emissionXyz(irradiance);
    // Colorimeters key illuminance as "LUX", while spectrophotometers key it as "Lux" and add a
    // spectrum; readers must match the exact spelling.
    if (mKind == InstrumentKind::DisplayColorimeter || mKind == InstrumentKind::DisplayColorimeter3) {
        return {{"LUX", {xyz.Y}}, {"XYZ", triple(xyz)}};
    }
    return {{"Lux", {xyz.Y}}, {"XYZ", triple(xyz)}, {"Spectral", irradiance.toVector()}};
}

DeviceReply EmulatedInstrument::getCalibrations()
{
    std::vector<ZqRef<ZqObject>> matrices;
    // Lists types 1 to 22. Each entry takes its display name from the table at index type - 1 and
    // uses the same internal key that SetAttribute accepts.
    for (int type = 1; type <= 22; ++type) {
        matrices.push_back(
            ZqRef<ZqObject>(ZqDictionaryObject::ofStrings({{"Type", QByteArray::number(type).toStdString()},
                                                           {"TypeString", "Generic"},
                                                           {"DisplayName", GenericMatrixNames[type - 1]},
                                                           {"CalibrationSource", "Factory"},
                                                           {"InternalKey", matrixKey(type).toStdString()}})));
    }
    DeviceReply reply;
    // The array lives only for this call; the reply carries only its encoded form.
    ZqArrayObject array(std::move(matrices));
    reply.data = ZqCoder::encode(&array);
    return reply;
}

DeviceReply EmulatedInstrument::setAttribute(const ZqCommandObject& command)
{
    const QString key = QString::fromStdString(argumentOf(command, "key"));
    const QString value = QString::fromStdString(argumentOf(command, "value"));
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the matrix key and the screen measure mode can be written; any other key, including
    // ProductType, is a bad argument.
    if (key == QLatin1String(MatrixKeyAttribute)) {
        if (!isKnownMatrix(value)) {
            return DeviceReply::failure(kZqDeviceErrorBadArgument);
        }
        mMatrix = value;
    } else if (key == QLatin1String(ScreenMeasureModeAttribute)) {
        if (value != QLatin1String("Burst") && value != QLatin1String("CRT") &&
            value != QLatin1String("LCD")) {
            return DeviceReply::failure(kZqDeviceErrorBadArgument);
        }
        mScreenMeasureMode = value;
    } else {
        return DeviceReply::failure(kZqDeviceErrorBadArgument);
    }
    publishLocked();
    return {};
}

DeviceReply EmulatedInstrument::setLed(const ZqCommandObject& command)
{
    LedState led;
    led.config = QString::fromStdString(argumentOf(command, "LEDConfig"));
    led.onTime = QString::fromStdString(argumentOf(command, "LEDOnTime"));
    led.offTime = QString::fromStdString(argumentOf(command, "LEDOffTime"));
    led.repetition = QString::fromStdString(argumentOf(command, "LEDRepetition"));
    bool onOk = false;
    bool offOk = false;
    bool repetitionOk = false;
    const double on = led.onTime.toDouble(&onOk);
    const double off = led.offTime.toDouble(&offOk);
    const int repetition = led.repetition.toInt(&repetitionOk);
    const bool knownConfig = led.config == QLatin1String("OFF") || led.config == QLatin1String("PULSE") ||
                             led.config == QLatin1String("FLASH");
    // Every field must pass: the config must be OFF, PULSE or FLASH, the on and off times must be
    // non-negative numbers, and the repetition must be an integer from 0 to 255. The argument
    // strings, not the parsed numbers, are what gets stored and reported.
    if (!knownConfig || !onOk || !offOk || !repetitionOk || on < 0.0 || off < 0.0 || repetition < 0 ||
        repetition > 255) {
        return DeviceReply::failure(kZqDeviceErrorBadArgument);
    }
    // Validation runs before the lock is taken, and nothing changes when an argument is bad.
    std::lock_guard<std::mutex> lock(mMutex);
    mLed = led;
    publishLocked();
    return {};
}

DeviceReply EmulatedInstrument::setScreenAttribute(const ZqCommandObject& command, const char* attribute)
{
    const QString value = QString::fromStdString(argumentOf(command, "value"));
    // An empty or missing value is refused for both attributes.
    if (value.isEmpty()) {
        return DeviceReply::failure(kZqDeviceErrorBadArgument);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // ScreenType accepts only CRT or LCD, while DisplayMeasureType takes any non-empty value.
    if (qstrcmp(attribute, "ScreenType") == 0) {
        if (value != QLatin1String("CRT") && value != QLatin1String("LCD")) {
            return DeviceReply::failure(kZqDeviceErrorBadArgument);
        }
        mScreenType = value;
    } else {
        mDisplayMeasureType = value;
    }
    publishLocked();
    return {};
}
