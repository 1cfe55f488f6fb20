// The lab file: where it is found, how values are read and bounded, and that the lab follows it.
#include "LabDescription.h"
#include "VirtualLab.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <sys/stat.h>

// cleanup() unsets TANDREL_LAB and deletes the user lab file after each test, so a file written by
// one test is never picked up by the next one's LabDescription::load().
class tst_LabDescription : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void defaults();
    void values_data();
    void values();
    void notAnObject();
    void roundTrip();
    void whereTheFileIsFound_data();
    void whereTheFileIsFound();
    void labFollowsTheFile();
    void outsizeNumbersAreClamped();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();

private:
    static void write(const QString& path, const QByteArray& contents);
};

void tst_LabDescription::cleanup()
{
    qunsetenv("TANDREL_LAB");
    QFile::remove(LabDescription::userFilePath());
}

void tst_LabDescription::write(const QString& path, const QByteArray& contents)
{
    // Creates the parent folders first, because the user file path may not exist yet. Opening with
    // WriteOnly replaces any earlier contents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void tst_LabDescription::defaults()
{
    // The built-in lab lists four instruments in a fixed order. Only Tandrel is plugged, and every
    // instrument has a serial number. It also reports "built-in" as its source.
    const LabDescription lab = LabDescription::defaults();
    QCOMPARE(lab.source, QStringLiteral("built-in"));
    QStringList names;
    for (const InstrumentDescription& instrument : lab.instruments) {
        names << instrument.name;
        QCOMPARE(instrument.plugged, instrument.name == QLatin1String("Tandrel"));
        QVERIFY(!instrument.serialNumber.isEmpty());
    }
    QCOMPARE(names, (QStringList{"Tandrel", "q9 Display", "q9d3", "q9 Pro"}));
    QCOMPARE(lab.displayFor(3).name, QStringLiteral("Lab LCD"));
    QCOMPARE(LabDescription::userFilePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 "/Varnholt/VirtualLab.json");
}

// Each row parses a small JSON object and names one entry from the table built in values(), with
// its expected value after bounding. Out-of-range values are pulled into range: noise 99 gives 10,
// cct 100 gives 1000, gamma 9 gives 4, and a black of 50 under a white of 100 gives 10. Values
// that are unusable are ignored and the default stays: a string for noise leaves 1.0, a red point
// at (0.8, 0.5) leaves x = 0.64, and a two-value paper curve leaves no curve. An unknown
// instrument leaves the count at 4. Booleans are compared as 1.0 or 0.0.
void tst_LabDescription::values_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");

    QTest::newRow("seed") << QByteArray(R"({"seed": 42})") << "seed" << 42.0;
    QTest::newRow("noise bounded") << QByteArray(R"({"noise": 99})") << "noise" << 10.0;
    QTest::newRow("noise of wrong type ignored") << QByteArray(R"({"noise": "loud"})") << "noise" << 1.0;
    QTest::newRow("room light") << QByteArray(R"({"roomLight": {"lux": 800, "cct": 2700}})") << "lux"
                                << 800.0;
    QTest::newRow("colour temperature bounded")
        << QByteArray(R"({"roomLight": {"cct": 100}})") << "cct" << 1000.0;
    QTest::newRow("display luminance")
        << QByteArray(R"({"displays": [{"luminance": 120}]})") << "luminance" << 120.0;
    QTest::newRow("black level bounded by white")
        << QByteArray(R"({"displays": [{"luminance": 100, "black": 50}]})") << "black" << 10.0;
    QTest::newRow("chromaticity off the diagram ignored")
        << QByteArray(R"({"displays": [{"red": [0.8, 0.5]}]})") << "redX" << 0.64;
    QTest::newRow("gamma triple") << QByteArray(R"({"displays": [{"gamma": [1.8, 2.0, 9]}]})") << "blueGamma"
                                  << 4.0;
    QTest::newRow("display answers DDC/CI") << QByteArray(R"({"displays": [{"ddc": true}]})") << "ddc" << 1.0;
    QTest::newRow("DDC/CI off by default") << QByteArray(R"({"displays": [{}]})") << "ddc" << 0.0;
    QTest::newRow("panel with a backlight")
        << QByteArray(R"({"displays": [{"backlight": true}]})") << "backlight" << 1.0;
    QTest::newRow("writes refused") << QByteArray(R"({"displays": [{"refuseWrites": true}]})")
                                    << "refuseWrites" << 1.0;
    QTest::newRow("dot gain") << QByteArray(R"({"printer": {"dotGain": 0.2}})") << "dotGain" << 0.2;
    QTest::newRow("paper curve of wrong length ignored")
        << QByteArray(R"({"printer": {"paperReflectance": [0.5, 0.5]}})") << "hasPaper" << 0.0;
    QTest::newRow("instrument dial") << QByteArray(R"({"instruments": [{"name": "Tandrel", "dial": 3}]})")
                                     << "dial" << 3.0;
    QTest::newRow("unknown instrument ignored")
        << QByteArray(R"({"instruments": [{"name": "Spyglass", "plugged": true}]})") << "instruments" << 4.0;
    QTest::newRow("q9d3 plugged") << QByteArray(R"({"instruments": [{"name": "q9d3", "plugged": true}]})")
                                  << "q9d3Plugged" << 1.0;
}

void tst_LabDescription::values()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(double, expected);

    LabDescription lab;
    QVERIFY(LabDescription::fromJson(json, &lab));
    // Display entries in these rows carry no "screen", and are read back through displayFor(0).
    const DisplayDescription display = lab.displayFor(0);
    // Every field is read into one map, so a row can name any of them. The contains() check below
    // catches a misspelt field name. The instrument lookups are dereferenced directly, so both
    // Tandrel and q9d3 must be present.
    const QMap<QString, double> fields{
        {"seed", double(lab.seed)},
        {"noise", lab.noise},
        {"lux", lab.roomLight.lux()},
        {"cct", lab.roomLight.kelvin()},
        {"luminance", display.luminance},
        {"black", display.blackLuminance},
        {"redX", display.red.x()},
        {"blueGamma", display.gamma[2]},
        {"ddc", display.ddc ? 1.0 : 0.0},
        {"backlight", display.backlight ? 1.0 : 0.0},
        {"refuseWrites", display.refuseWrites ? 1.0 : 0.0},
        {"dotGain", lab.printer.dotGain},
        {"hasPaper", lab.printer.paperReflectance ? 1.0 : 0.0},
        {"dial", double(lab.instrument("Tandrel")->dial)},
        {"instruments", double(lab.instruments.size())},
        {"q9d3Plugged", lab.instrument("q9d3")->plugged ? 1.0 : 0.0},
    };
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
}

void tst_LabDescription::notAnObject()
{
    LabDescription lab;
    QString error;
    // A top-level array and truncated JSON are both refused with an error message. The failed
    // parse leaves the source at "built-in".
    QVERIFY(!LabDescription::fromJson("[1, 2]", &lab, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!LabDescription::fromJson("{\"seed\": ", &lab, &error));
    QCOMPARE(lab.source, QStringLiteral("built-in"));
}

void tst_LabDescription::roundTrip()
{
    LabDescription lab;
    // Parsed, written back with toJson() and parsed again; each value must survive the round trip.
    // Screen 1 gets the given display, while screen 0 keeps its default luminance of 250.
    // refuseWrites, never set, stays false.
    QVERIFY(LabDescription::fromJson(
        R"({"seed": 5, "displays": [{"screen": 1, "luminance": 90, "gamma": [2.4, 2.4, 2.4], "ddc": true,
        "backlight": true}],
        "printer": {"inks": {"black": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}},
        "instruments": [{"name": "q9 Pro", "plugged": true, "position": [10, 20]}]})",
        &lab));
    LabDescription again;
    QVERIFY(LabDescription::fromJson(lab.toJson(), &again));
    QCOMPARE(again.seed, quint64(5));
    QCOMPARE(again.displayFor(1).luminance, 90.0);
    QCOMPARE(again.displayFor(1).gamma[1], 2.4);
    QVERIFY(again.displayFor(1).ddc);
    QVERIFY(again.displayFor(1).backlight);
    QVERIFY(!again.displayFor(1).refuseWrites);
    QCOMPARE(again.displayFor(0).luminance, 250.0);
    QVERIFY(again.printer.inkDensity[3].has_value());
    QCOMPARE(again.instrument("q9 Pro")->position, QPoint(10, 20));
    QVERIFY(again.instrument("q9 Pro")->plugged);
}

void tst_LabDescription::whereTheFileIsFound_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("namedExists");
    QTest::addColumn<bool>("userFile");
    QTest::addColumn<quint64>("seed");

    // The seed shows which file was read: 11 for the file named by TANDREL_LAB, 22 for the user
    // file, 1 for the built-in lab. A named file that is missing leads to the built-in lab even
    // when a user file exists.
    QTest::newRow("TANDREL_LAB first") << true << true << true << quint64(11);
    QTest::newRow("user file without TANDREL_LAB") << false << false << true << quint64(22);
    QTest::newRow("named file missing: built-in") << true << false << true << quint64(1);
    QTest::newRow("no file: built-in") << false << false << false << quint64(1);
}

void tst_LabDescription::whereTheFileIsFound()
{
    QFETCH(bool, named);
    QFETCH(bool, namedExists);
    QFETCH(bool, userFile);
    QFETCH(quint64, seed);

    QTemporaryDir folder;
    const QString namedPath = folder.filePath("lab.json");
    if (namedExists) {
        write(namedPath, R"({"seed": 11})");
    }
    if (named) {
        qputenv("TANDREL_LAB", namedPath.toUtf8());
    }
    if (userFile) {
        write(LabDescription::userFilePath(), R"({"seed": 22})");
    }
    if (named && !namedExists) {
        // Expected only when the named file is missing. QtTest fails the test if the announced
        // warning never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Virtual lab: cannot read .*"));
    }
    const LabDescription lab = LabDescription::load();
    QCOMPARE(lab.seed, seed);
    // The source must be the path of the file actually read, or "built-in".
    QCOMPARE(lab.source, seed == 1 ? QStringLiteral("built-in")
                                   : (seed == 11 ? namedPath : LabDescription::userFilePath()));
}

void tst_LabDescription::labFollowsTheFile()
{
    QTemporaryDir folder;
    write(folder.filePath("lab.json"), R"({"displays": [{"luminance": 160, "black": 0.1}],
        "roomLight": {"lux": 64, "cct": 3000},
        "instruments": [{"name": "Tandrel", "dial": 4}, {"name": "q9 Display", "plugged": true}]})");
    qputenv("TANDREL_LAB", folder.filePath("lab.json").toUtf8());
    // A default-constructed lab loads its description through TANDREL_LAB and registers itself as
    // current(). White on display 0 must measure Y equal to the configured 160 cd/m². Dial 4
    // selects the ambient-light mode, as in the dial table of the instrument tests.
    VirtualLab lab;
    QCOMPARE(VirtualLab::current(), &lab);
    QVERIFY(std::fabs(lab.trueDisplayXyz(0, qRgb(255, 255, 255)).Y - 160.0) < 1e-6);
    QCOMPARE(lab.roomLight().lux(), 64.0);
    QCOMPARE(lab.dial(), 4);
    QCOMPARE(lab.mode(), QStringLiteral("SingleAmbientLight"));
    QVERIFY(lab.isPlugged("q9 Display"));
    QVERIFY(!lab.isPlugged("q9d3"));
}

void tst_LabDescription::outsizeNumbersAreClamped()
{
    LabDescription lab;
    // Out-of-range numbers are clamped, not refused: a seed of 2e19 becomes the largest quint64,
    // noise of 1e308 becomes 10, and calibrationMs of -1e300 becomes 0. The same lab object is
    // parsed into again below.
    QVERIFY(LabDescription::fromJson(R"({"seed": 2e19, "noise": 1e308, "calibrationMs": -1e300})", &lab));
    QCOMPARE(lab.seed, std::numeric_limits<quint64>::max());
    QCOMPARE(lab.noise, 10.0);
    QCOMPARE(lab.calibrationMs, 0);
    // 1.8446744073709552e19 is the double 2^64, one more than the quint64 maximum, so it is
    // clamped too. 1e19 fits and is held exactly by a double, so it is kept as is.
    QVERIFY(LabDescription::fromJson(R"({"seed": 1.8446744073709552e19})", &lab));
    QCOMPARE(lab.seed, std::numeric_limits<quint64>::max());
    QVERIFY(LabDescription::fromJson(R"({"seed": 1e19})", &lab));
    QCOMPARE(lab.seed, quint64(10000000000000000000ull));
}

// A device that never ends, a FIFO nobody writes and a folder: refused at once, and the lab says why.
void tst_LabDescription::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("too large") << "large";
}

// Builds each kind of path: /dev/zero as it is, a FIFO made with mkfifo and never opened for
// writing, the temporary folder itself, and a JSON file padded to over 2 MiB. fromFile must refuse
// each one with an error and leave the default seed. Then load() through TANDREL_LAB must fall
// back to the built-in lab and name the path in refusal. The 5 s bound would fail if reading
// waited on the FIFO or kept reading /dev/zero.
void tst_LabDescription::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = folder.filePath("lab.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        path = folder.path();
    } else if (kind == QLatin1String("large")) {
        path = folder.filePath("lab.json");
        // The padding is spaces after a valid object, so the contents are still valid JSON and
        // only the size can cause the refusal.
        write(path, "{\"seed\": 3}" + QByteArray(2 * 1024 * 1024, ' '));
    }
    QElapsedTimer elapsed;
    elapsed.start();
    LabDescription lab;
    QString error;
    QVERIFY(!LabDescription::fromFile(path, &lab, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(lab.seed, LabDescription::defaults().seed);

    qputenv("TANDREL_LAB", path.toUtf8());
    const LabDescription loaded = LabDescription::load();
    QCOMPARE(loaded.source, QStringLiteral("built-in"));
    QVERIFY(loaded.refusal.contains(path));
    QVERIFY(elapsed.elapsed() < 5000);
}

QTEST_MAIN(tst_LabDescription)
#include "tst_LabDescription.moc"
