/*
 * Reads and writes the virtual lab's description as JSON. Every read starts from the built-in
 * defaults; each key the file holds overrides its default, numbers are clamped into range, and a
 * value of the wrong type keeps the default. load picks the file (from TANDREL_LAB or the user's
 * config folder). fromFile opens it only if it is a regular file within the size limit and hands
 * the bytes to fromJson. Instruments in the file only update instruments the defaults already
 * hold, matched by name. toJson writes the same keys back, so a written file reads back to the
 * same lab.
 */
#include "LabDescription.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtGlobal>

#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lab files are small; anything bigger is not one.
constexpr qint64 MaxFileSize = 1024 * 1024;

// A missing key, a non-number, NaN or infinity keeps the fallback, which is returned unclamped;
// anything else is brought into [low, high], e.g. a luminance of 20000 becomes 10000.
double number(const QJsonObject& object, const char* key, double fallback, double low, double high)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return fallback;
    }
    return qBound(low, value.toDouble(), high);
}

// Goes through number and rounds half away from zero, so a dial of 2.5 becomes 3 and a dial of 7
// is clamped to 4.
int integer(const QJsonObject& object, const char* key, int fallback, int low, int high)
{
    return static_cast<int>(std::lround(number(object, key, fallback, low, high)));
}

// Only a JSON string replaces the fallback; an empty string does replace it, while a number or
// null does not.
QString text(const QJsonObject& object, const char* key, const QString& fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

// Only a real JSON boolean counts; the string "true" or the number 1 keeps the fallback.
bool flag(const QJsonObject& object, const char* key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

// A pair of numbers, each brought into its range; the fallback when it is not a pair of numbers.
QPointF pair(const QJsonObject& object, const char* key, QPointF fallback, double low0, double high0,
             double low1, double high1)
{
    // A missing key or a non-array gives an empty array here, which fails the size test and
    // returns the fallback.
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble()) {
        return fallback;
    }
    return {qBound(low0, array.at(0).toDouble(), high0), qBound(low1, array.at(1).toDouble(), high1)};
}

QPointF chromaticity(const QJsonObject& object, const char* key, QPointF fallback)
{
    // x is kept within 0.001..0.9 and y within 0.01..0.9; the clamped pair is then rejected unless
    // x + y < 1. For example, [0.6, 0.5] sums to 1.1 and yields the fallback.
    const QPointF xy = pair(object, key, fallback, 0.001, 0.9, 0.01, 0.9);
    return xy.x() + xy.y() < 1.0 ? xy : fallback;
}

std::array<double, 3> triple(const QJsonObject& object, const char* key, std::array<double, 3> fallback,
                             double low, double high)
{
    // A single non-number element rejects the whole triple rather than keeping the elements that
    // were read.
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    if (array.size() != 3) {
        return fallback;
    }
    std::array<double, 3> values{};
    for (int i = 0; i < 3; ++i) {
        if (!array.at(i).isDouble()) {
            return fallback;
        }
        values[static_cast<size_t>(i)] = qBound(low, array.at(i).toDouble(), high);
    }
    return values;
}

// Needs exactly CieTables::BandCount numbers; otherwise it returns nullopt, so the caller keeps
// what it had.
std::optional<CieTables::Bands> bands(const QJsonValue& value, double low, double high)
{
    const QJsonArray array = value.toArray();
    if (array.size() != CieTables::BandCount) {
        return std::nullopt;
    }
    CieTables::Bands values{};
    for (int i = 0; i < CieTables::BandCount; ++i) {
        if (!array.at(i).isDouble()) {
            return std::nullopt;
        }
        values[static_cast<size_t>(i)] = qBound(low, array.at(i).toDouble(), high);
    }
    return values;
}

// The inverse of bands, used when writing the printer's spectra.
QJsonArray toArray(const CieTables::Bands& values)
{
    QJsonArray array;
    for (double value : values) {
        array.append(value);
    }
    return array;
}

DisplayDescription readDisplay(const QJsonObject& o)
{
    DisplayDescription d;
    // Screen -1 is allowed: displayFor uses such an entry for any screen without its own
    // description.
    d.screen = integer(o, "screen", d.screen, -1, 64);
    d.name = text(o, "name", d.name);
    d.technology = text(o, "technology", d.technology);
    d.red = chromaticity(o, "red", d.red);
    d.green = chromaticity(o, "green", d.green);
    d.blue = chromaticity(o, "blue", d.blue);
    d.white = chromaticity(o, "white", d.white);
    d.luminance = number(o, "luminance", d.luminance, 1.0, 10000.0);
    // Clamped to a tenth of the luminance just read, so luminance must be read first; with a
    // luminance of 200 and a black of 50, the black becomes 20.
    d.blackLuminance = number(o, "black", d.blackLuminance, 0.0, d.luminance / 10.0);
    d.gamma = triple(o, "gamma", d.gamma, 1.0, 4.0);
    d.interaction = number(o, "interaction", d.interaction, 0.0, 0.2);
    // Each peak is wrapped in a one-key object so pair can check it. The first number is kept
    // within 380..730 and the second within 3..100. A peaks array that is not three long keeps all
    // three defaults, and a malformed single peak keeps only its own default.
    const QJsonArray peaks = o.value(QLatin1String("peaks")).toArray();
    if (peaks.size() == 3) {
        for (int c = 0; c < 3; ++c) {
            QJsonObject holder;
            holder.insert(QStringLiteral("p"), peaks.at(c));
            d.peaks[static_cast<size_t>(c)] =
                pair(holder, "p", d.peaks[static_cast<size_t>(c)], 380.0, 730.0, 3.0, 100.0);
        }
    }
    d.brightness = number(o, "brightness", d.brightness, 0.0, 100.0);
    d.contrast = number(o, "contrast", d.contrast, 0.0, 100.0);
    d.gains = triple(o, "gains", d.gains, 0.0, 100.0);
    d.ddc = o.value(QLatin1String("ddc")).toBool(d.ddc);
    // A missing or non-number value keeps the default; the result is then clamped to -1..255.
    d.ddcBus = qBound(-1, o.value(QLatin1String("ddcBus")).toInt(d.ddcBus), 255);
    d.backlight = o.value(QLatin1String("backlight")).toBool(d.backlight);
    d.refuseWrites = o.value(QLatin1String("refuseWrites")).toBool(d.refuseWrites);
    return d;
}

QJsonObject writeDisplay(const DisplayDescription& d)
{
    // Writes the same keys readDisplay reads, with chromaticities and peaks as two-number arrays
    // and gamma and gains as three-number arrays.
    auto xy = [](QPointF p) { return QJsonArray{p.x(), p.y()}; };
    auto three = [](const std::array<double, 3>& v) { return QJsonArray{v[0], v[1], v[2]}; };
    QJsonArray peaks;
    for (const QPointF& peak : d.peaks) {
        peaks.append(xy(peak));
    }
    return QJsonObject{{"screen", d.screen},
                       {"name", d.name},
                       {"technology", d.technology},
                       {"red", xy(d.red)},
                       {"green", xy(d.green)},
                       {"blue", xy(d.blue)},
                       {"white", xy(d.white)},
                       {"luminance", d.luminance},
                       {"black", d.blackLuminance},
                       {"gamma", three(d.gamma)},
                       {"interaction", d.interaction},
                       {"peaks", peaks},
                       {"brightness", d.brightness},
                       {"contrast", d.contrast},
                       {"gains", three(d.gains)},
                       {"ddc", d.ddc},
                       {"ddcBus", d.ddcBus},
                       {"backlight", d.backlight},
                       {"refuseWrites", d.refuseWrites}};
}

// The index into this table is the index into PrinterDescription::inkDensity.
const char* const InkKeys[4] = {"cyan", "magenta", "yellow", "black"};

// Fills a printer that already holds its defaults. The spectra are optional: each is replaced only
// by a complete, valid band array, with reflectance kept within 0..1 and ink densities within
// 0..4.
void readPrinter(const QJsonObject& o, PrinterDescription* p)
{
    p->name = text(o, "name", p->name);
    p->paper = text(o, "paper", p->paper);
    p->dotGain = number(o, "dotGain", p->dotGain, 0.0, 0.4);
    p->yuleNielsen = number(o, "yuleNielsen", p->yuleNielsen, 1.0, 4.0);
    p->trapping = number(o, "trapping", p->trapping, 0.5, 1.0);
    p->surfaceReflection = number(o, "surfaceReflection", p->surfaceReflection, 0.0, 0.05);
    p->rgbInkLimit = number(o, "rgbInkLimit", p->rgbInkLimit, 1.0, 4.0);
    p->rgbDriver = flag(o, "rgbDriver", p->rgbDriver);
    if (auto paper = bands(o.value(QLatin1String("paperReflectance")), 0.0, 1.0)) {
        p->paperReflectance = paper;
    }
    const QJsonObject inks = o.value(QLatin1String("inks")).toObject();
    for (size_t ink = 0; ink < 4; ++ink) {
        if (auto density = bands(inks.value(QLatin1String(InkKeys[ink])), 0.0, 4.0)) {
            p->inkDensity[ink] = density;
        }
    }
}

QJsonObject writePrinter(const PrinterDescription& p)
{
    QJsonObject o{{"name", p.name},
                  {"paper", p.paper},
                  {"dotGain", p.dotGain},
                  {"yuleNielsen", p.yuleNielsen},
                  {"trapping", p.trapping},
                  {"surfaceReflection", p.surfaceReflection},
                  {"rgbInkLimit", p.rgbInkLimit},
                  {"rgbDriver", p.rgbDriver}};
    // Spectra that are unset are left out, and so is an empty inks object, so reading the file
    // back leaves them unset.
    if (p.paperReflectance) {
        o.insert(QStringLiteral("paperReflectance"), toArray(*p.paperReflectance));
    }
    QJsonObject inks;
    for (size_t ink = 0; ink < 4; ++ink) {
        if (p.inkDensity[ink]) {
            inks.insert(QLatin1String(InkKeys[ink]), toArray(*p.inkDensity[ink]));
        }
    }
    if (!inks.isEmpty()) {
        o.insert(QStringLiteral("inks"), inks);
    }
    return o;
}

// The name is not read here, because the caller matched on it. Position is read as two numbers
// within -1..100000 and rounded to whole pixels by toPoint; (-1, -1) means the centre of the
// screen.
void readInstrument(const QJsonObject& o, InstrumentDescription* i)
{
    i->plugged = flag(o, "plugged", i->plugged);
    i->serialNumber = text(o, "serialNumber", i->serialNumber);
    i->dial = integer(o, "dial", i->dial, 1, 4);
    i->screen = integer(o, "screen", i->screen, 0, 64);
    const QPointF position = pair(o, "position", QPointF(i->position), -1.0, 100000.0, -1.0, 100000.0);
    i->position = position.toPoint();
    i->aperture = integer(o, "aperture", i->aperture, 1, 64);
    i->projectorField = number(o, "projectorField", i->projectorField, 0.05, 1.0);
    i->aim = pair(o, "aim", i->aim, -3.0, 3.0, -3.0, 3.0);
    i->productType = integer(o, "productType", i->productType, 0, 1000);
    i->matrix = text(o, "matrix", i->matrix);
}

QJsonObject writeInstrument(const InstrumentDescription& i)
{
    return QJsonObject{{"name", i.name},
                       {"plugged", i.plugged},
                       {"serialNumber", i.serialNumber},
                       {"dial", i.dial},
                       {"screen", i.screen},
                       {"position", QJsonArray{i.position.x(), i.position.y()}},
                       {"aperture", i.aperture},
                       {"projectorField", i.projectorField},
                       {"aim", QJsonArray{i.aim.x(), i.aim.y()}},
                       {"productType", i.productType},
                       {"matrix", i.matrix}};
}

// Every field not set here keeps the default from InstrumentDescription.
InstrumentDescription instrumentNamed(const QString& name, bool plugged, const QString& serial, int dial)
{
    InstrumentDescription description;
    description.name = name;
    description.plugged = plugged;
    description.serialNumber = serial;
    description.dial = dial;
    return description;
}

} // namespace

// The four instruments, of which only "Tandrel" starts plugged. A lab file can adjust these
// instruments but cannot add others.
LabDescription LabDescription::defaults()
{
    LabDescription lab;
    lab.instruments = {instrumentNamed(QStringLiteral("Tandrel"), true, QStringLiteral("TD-100231"), 2),
                       instrumentNamed(QStringLiteral("q9 Display"), false, QStringLiteral("Q9D-204811"), 1),
                       instrumentNamed(QStringLiteral("q9d3"), false, QStringLiteral("Q9D3-118734"), 1),
                       instrumentNamed(QStringLiteral("q9 Pro"), false, QStringLiteral("Q9P-552190"), 1)};
    lab.source = QStringLiteral("built-in");
    return lab;
}

QString LabDescription::userFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Varnholt/VirtualLab.json");
}

// When TANDREL_LAB names a file, that file must be readable, and a missing file is reported as a
// refusal. Without the variable, a missing user file quietly gives the built-in lab with no
// refusal.
LabDescription LabDescription::load()
{
    const QString named = qEnvironmentVariable("TANDREL_LAB");
    const QString path = named.isEmpty() ? userFilePath() : named;
    if (named.isEmpty() && !QFile::exists(path)) {
        return defaults();
    }
    LabDescription description;
    QString error;
    // On any failure the lab still starts with the defaults, and refusal keeps the reason so it
    // can be shown later.
    if (!fromFile(path, &description, &error)) {
        qWarning("Virtual lab: %s; using the built-in lab", qPrintable(error));
        LabDescription fallback = defaults();
        fallback.refusal = error;
        return fallback;
    }
    return description;
}

bool LabDescription::fromFile(const QString& path, LabDescription* description, QString* error)
{
    *description = defaults();
    // error may be null; every failure path returns false either way.
    const auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    // Only a regular file is read: a device or a FIFO could feed or block start-up without end. The
    // open does not block, and the check is made on what was opened.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return fail(QStringLiteral("cannot read %1").arg(path));
    }
    struct stat info = {};
    // Until the QFile below takes the descriptor, nothing else owns it, so each early exit must
    // close it by hand.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    }
    QFile file;
    // With AutoCloseHandle the QFile now owns the descriptor and closes it, so the later exits do
    // not call close.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(QStringLiteral("cannot read %1").arg(path));
    }
    // Reading one byte past the limit tells a file of exactly MaxFileSize (accepted) from a larger
    // one, without reading the rest of it.
    const QByteArray json = file.read(MaxFileSize + 1);
    if (json.size() > MaxFileSize) {
        return fail(QStringLiteral("%1 is too large for a lab file").arg(path));
    }
    // Prefixes the parser's message with the path, e.g. "/x/lab.json: not a JSON object".
    if (!fromJson(json, description, error)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, *error);
        }
        return false;
    }
    // source records the path only when the read succeeds; after a failure it stays "built-in".
    description->source = path;
    return true;
}

bool LabDescription::fromJson(const QByteArray& json, LabDescription* description, QString* error)
{
    *description = defaults();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error) {
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        }
        return false;
    }
    const QJsonObject root = document.object();
    LabDescription& lab = *description;
    const QJsonValue seed = root.value(QLatin1String("seed"));
    // A negative or non-number seed keeps the default. A fractional seed is truncated, and a seed
    // of 1e20 becomes the largest quint64.
    if (seed.isDouble() && seed.toDouble() >= 0.0) {
        // 2^64 and above do not fit; NaN fails the test above.
        const double value = seed.toDouble();
        lab.seed = value < 18446744073709551616.0 ? static_cast<quint64>(value)
                                                  : std::numeric_limits<quint64>::max();
    }
    lab.noise = number(root, "noise", lab.noise, 0.0, 10.0);
    lab.calibrationMs = integer(root, "calibrationMs", lab.calibrationMs, 0, 60000);
    const QJsonObject room = root.value(QLatin1String("roomLight")).toObject();
    // If roomLight is missing or not an object, both lookups fail and the current lux and colour
    // temperature are kept.
    lab.roomLight = RoomLight(number(room, "lux", lab.roomLight.lux(), 0.0, 200000.0),
                              number(room, "cct", lab.roomLight.kelvin(), 1000.0, 25000.0));
    // Entries that are not objects are skipped. Displays are appended after any the defaults
    // already hold.
    for (const QJsonValue& display : root.value(QLatin1String("displays")).toArray()) {
        if (display.isObject()) {
            lab.displays.append(readDisplay(display.toObject()));
        }
    }
    readPrinter(root.value(QLatin1String("printer")).toObject(), &lab.printer);
    // An entry with no name, or with a name the defaults lack, changes nothing. If two entries
    // share a name, both apply in order, so the later value wins for each key.
    for (const QJsonValue& value : root.value(QLatin1String("instruments")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString name = text(object, "name", QString());
        for (InstrumentDescription& instrument : lab.instruments) {
            if (instrument.name == name) {
                readInstrument(object, &instrument);
            }
        }
    }
    // A valid JSON object always succeeds, even if no key in it is recognised.
    return true;
}

QByteArray LabDescription::toJson() const
{
    QJsonArray displayArray;
    for (const DisplayDescription& display : displays) {
        displayArray.append(writeDisplay(display));
    }
    QJsonArray instrumentArray;
    for (const InstrumentDescription& instrument : instruments) {
        instrumentArray.append(writeInstrument(instrument));
    }
    const QJsonObject root{{"seed", static_cast<double>(seed)},
                           {"noise", noise},
                           {"calibrationMs", calibrationMs},
                           {"roomLight", QJsonObject{{"lux", roomLight.lux()}, {"cct", roomLight.kelvin()}}},
                           {"displays", displayArray},
                           {"printer", writePrinter(printer)},
                           {"instruments", instrumentArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns the first instrument with that name, or null. The pointer refers into instruments and is
// valid only while that list is left unchanged.
const InstrumentDescription* LabDescription::instrument(const QString& name) const
{
    for (const InstrumentDescription& description : instruments) {
        if (description.name == name) {
            return &description;
        }
    }
    return nullptr;
}

// Prefers the entry for exactly this screen, then an entry for screen -1, and finally a
// default-built DisplayDescription.
DisplayDescription LabDescription::displayFor(int screen) const
{
    for (const DisplayDescription& display : displays) {
        if (display.screen == screen) {
            return display;
        }
    }
    for (const DisplayDescription& display : displays) {
        if (display.screen == -1) {
            return display;
        }
    }
    return DisplayDescription();
}
