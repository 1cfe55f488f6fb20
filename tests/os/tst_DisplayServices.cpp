// Installing and activating profiles and video LUTs on the headless (offscreen) platform: no X11, no
// colord; the ICC folder, the remembered profile and a registered LUT sink are the whole effect.
#include "MinimalIcc.h"
#include "RecordingLutSink.h"

#include "ActiveDisplayProfiles.h"
#include "ColordClient.h"
#include "DisplayServices.h"
#include "IccProfileFolder.h"
#include "RandrSession.h"
#include "VideoLutSinkRegistry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Truncate matters because the same source file is rewritten with other bytes; the result is true
// only when the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so a comparison against expected bytes fails rather
// than aborting the test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns 3 × entries values counting up from offset, e.g. 256 entries give 768 values from offset
// to offset + 767, so a LUT read back from the wrong place or with the wrong offset does not
// compare equal.
QVector<quint16> ramps(int entries, quint16 offset)
{
    QVector<quint16> values(3 * entries);
    for (int i = 0; i < values.size(); ++i)
        values[i] = quint16(i + offset);
    return values;
}

} // namespace

class tst_DisplayServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void desktopPartsAreAbsent();
    void noProfileBeforeInstalling();
    void installCopiesAndRemembers();
    void installKeepsFilesOfTheFolder();
    void installRefusesWhatIsNoProfile_data();
    void installRefusesWhatIsNoProfile();
    void rememberedProfileIsGoneWithItsFile();
    void cleanFileNameStaysInTheFolder_data();
    void cleanFileNameStaysInTheFolder();
    void lutsWithoutSinkAreNotAvailable();
    void lutsGoToTheRegisteredSink();
    void lutSizesAreChecked_data();
    void lutSizesAreChecked();
    void atomNames();

private:
    // Holds the source profiles handed to installAndActivate; the directory is deleted when the
    // test object is destroyed.
    QTemporaryDir mScratch;
};

// Runs once, before the first test. Emptying the ICC folder and the remembered store matters
// because later tests expect the first copy under its plain name and the second as " (2)", which
// holds only when the folder starts empty.
void tst_DisplayServices::initTestCase()
{
    QVERIFY(mScratch.isValid());
    QDir(IccProfileFolder::path()).removeRecursively();
    QFile::remove(ActiveDisplayProfiles::storeFile());
}

// Runs after every test and unregisters the current sink, so a sink left registered by one LUT
// test cannot answer for the next.
void tst_DisplayServices::cleanup()
{
    VideoLutSinkRegistry::unregisterSink(VideoLutSinkRegistry::sink().get());
}

void tst_DisplayServices::desktopPartsAreAbsent()
{
    // On the offscreen platform no RandR session opens and no colord desktop session is found.
    QVERIFY(!RandrSession::open());
    QVERIFY(!ColordClient::isDesktopSession());
    // The status starts at a value other than Success, so the check below proves displays() set
    // it.
    DisplayServices::Status status = DisplayServices::NoDisplays;
    QCOMPARE(DisplayServices::displays(&status).size(), 1);
    QCOMPARE(status, DisplayServices::Success);
    QCOMPARE(DisplayServices::mainDisplayIndex(), 0);
}

void tst_DisplayServices::noProfileBeforeInstalling()
{
    // Slots run in declaration order, so this test runs before anything is installed: display 0
    // exists but has no profile, while 1 and -1 are out of range for the single display.
    DisplayServices::Status status = DisplayServices::Success;
    QVERIFY(DisplayServices::activeProfilePath(0, &status).isEmpty());
    QCOMPARE(status, DisplayServices::NoProfile);
    QVERIFY(DisplayServices::activeProfilePath(1, &status).isEmpty());
    QCOMPARE(status, DisplayServices::BadIndex);
    QVERIFY(DisplayServices::activeProfilePath(-1, &status).isEmpty());
    QCOMPARE(status, DisplayServices::BadIndex);
}

void tst_DisplayServices::installCopiesAndRemembers()
{
    const QString source = mScratch.filePath(QStringLiteral("Lab LCD_D65_202401011200.icc"));
    QVERIFY(writeFile(source, minimalIcc('a')));
    QString installed;
    // The file is copied into the ICC folder under its own name, the copy's path comes back
    // through the out-argument, and it becomes the remembered profile for display 0.
    QCOMPARE(DisplayServices::installAndActivate(source, 0, &installed), DisplayServices::Success);
    QCOMPARE(installed, IccProfileFolder::path() + QStringLiteral("Lab LCD_D65_202401011200.icc"));
    QCOMPARE(readFile(installed), minimalIcc('a'));

    DisplayServices::Status status = DisplayServices::NoProfile;
    QCOMPARE(DisplayServices::activeProfilePath(0, &status), installed);
    QCOMPARE(status, DisplayServices::Success);
    // Remembered in the data folder, so another run answers the same.
    QVERIFY(QFile::exists(ActiveDisplayProfiles::storeFile()));
    // The store lies under the generic data location.
    QVERIFY(ActiveDisplayProfiles::storeFile().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));

    // Another file under the same name never replaces the one in the folder: it goes beside it, and the
    // same bytes again use the file that has them.
    const QString first = installed;
    QVERIFY(writeFile(source, minimalIcc('b')));
    // Different bytes under the same name are stored as " (2)" before the extension, and the first
    // copy keeps its bytes.
    QCOMPARE(DisplayServices::installAndActivate(source, 0, &installed), DisplayServices::Success);
    QCOMPARE(installed, IccProfileFolder::path() + QStringLiteral("Lab LCD_D65_202401011200 (2).icc"));
    QCOMPARE(readFile(installed), minimalIcc('b'));
    QCOMPARE(readFile(first), minimalIcc('a'));
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), installed);
    QVERIFY(writeFile(source, minimalIcc('a')));
    // The first bytes again match the existing file, so that file is reused instead of a third
    // copy being made.
    QCOMPARE(DisplayServices::installAndActivate(source, 0, &installed), DisplayServices::Success);
    QCOMPARE(installed, first);
    // Index 3 is out of range for the single display; the out-argument may be nullptr.
    QCOMPARE(DisplayServices::installAndActivate(source, 3, nullptr), DisplayServices::BadIndex);
}

void tst_DisplayServices::installKeepsFilesOfTheFolder()
{
    const QString inFolder = IccProfileFolder::path() + QStringLiteral("Already There.icc");
    QVERIFY(writeFile(inFolder, minimalIcc('c')));
    QString installed;
    // A file already in the ICC folder is not copied again: its own path becomes the active
    // profile.
    QCOMPARE(DisplayServices::installAndActivate(inFolder, 0, &installed), DisplayServices::Success);
    QCOMPARE(installed, inFolder);
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), inFolder);
}

void tst_DisplayServices::installRefusesWhatIsNoProfile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("expected");
    // An empty name means the path "missing.icc" is never written, giving FileMissing; the other
    // rows write a file that exists but is not a valid profile.
    QTest::newRow("missing") << QString() << QByteArray() << int(DisplayServices::FileMissing);
    QTest::newRow("text") << QStringLiteral("notes.icc") << QByteArray(400, 'x')
                          << int(DisplayServices::BadProfile);
    QTest::newRow("short") << QStringLiteral("short.icc") << minimalIcc().left(100)
                           << int(DisplayServices::BadProfile);
}

void tst_DisplayServices::installRefusesWhatIsNoProfile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(int, expected);
    // The profile active before the attempt must still be active afterwards, so a refused install
    // leaves the previous choice in place.
    const QString before = DisplayServices::activeProfilePath(0, nullptr);
    QString path = mScratch.filePath(QStringLiteral("missing.icc"));
    if (!name.isEmpty()) {
        path = mScratch.filePath(name);
        QVERIFY(writeFile(path, data));
    }
    QCOMPARE(int(DisplayServices::installAndActivate(path, 0, nullptr)), expected);
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), before);
}

void tst_DisplayServices::rememberedProfileIsGoneWithItsFile()
{
    const QString source = mScratch.filePath(QStringLiteral("Short Lived.icc"));
    QVERIFY(writeFile(source, minimalIcc()));
    QString installed;
    QCOMPARE(DisplayServices::installAndActivate(source, 0, &installed), DisplayServices::Success);
    QVERIFY(QFile::remove(installed));
    DisplayServices::Status status = DisplayServices::Success;
    // The remembered path is checked against the disk: once its file is gone, the answer is empty
    // with NoProfile.
    QVERIFY(DisplayServices::activeProfilePath(0, &status).isEmpty());
    QCOMPARE(status, DisplayServices::NoProfile);
}

void tst_DisplayServices::cleanFileNameStaysInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // cleanFileName drops folder parts for both slash and backslash separators, leading dots and
    // control characters, so ".." comes out empty and ".profile.icc" comes out as "profile.icc".
    QTest::newRow("plain") << "Lab LCD_D65.icc"
                           << "Lab LCD_D65.icc";
    QTest::newRow("folders") << "../../.config/autostart/x.icc"
                             << "x.icc";
    QTest::newRow("backslashes") << "..\\..\\x.icc"
                                 << "x.icc";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("hidden") << ".profile.icc"
                            << "profile.icc";
    QTest::newRow("control characters") << "a\nb\tc.icc"
                                        << "abc.icc";
}

void tst_DisplayServices::cleanFileNameStaysInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(IccProfileFolder::cleanFileName(name), expected);
}

void tst_DisplayServices::lutsWithoutSinkAreNotAvailable()
{
    QVector<quint16> values{1, 2, 3};
    // Without a sink, every LUT call returns NotAvailable, and the buffer passed to videoLut is
    // left as it was.
    QCOMPARE(DisplayServices::videoLut(0, values), DisplayServices::NotAvailable);
    QCOMPARE(values, QVector<quint16>({1, 2, 3}));
    QCOMPARE(DisplayServices::setVideoLut(0, ramps(256, 0)), DisplayServices::NotAvailable);
    QCOMPARE(DisplayServices::resetVideoLut(0), DisplayServices::NotAvailable);
}

void tst_DisplayServices::lutsGoToTheRegisteredSink()
{
    auto sink = std::make_shared<RecordingLutSink>();
    VideoLutSinkRegistry::registerSink(sink);
    QCOMPARE(DisplayServices::setVideoLut(0, ramps(256, 5)), DisplayServices::Success);
    // The sink records each LUT by display index, so the values it received for display 0 can be
    // compared directly.
    QCOMPARE(sink->luts.value(0), ramps(256, 5));
    QVector<quint16> values;
    QCOMPARE(DisplayServices::videoLut(0, values), DisplayServices::Success);
    QCOMPARE(values, ramps(256, 5));
    // Index 1 is out of range for the single display, so the call returns BadIndex even though a
    // sink is registered.
    QCOMPARE(DisplayServices::setVideoLut(1, ramps(256, 5)), DisplayServices::BadIndex);
    QCOMPARE(DisplayServices::resetVideoLut(0), DisplayServices::Success);
    QCOMPARE(sink->resets.size(), 1);

    // Unregistered, the sink hears nothing more.
    VideoLutSinkRegistry::unregisterSink(sink.get());
    QCOMPARE(DisplayServices::setVideoLut(0, ramps(256, 9)), DisplayServices::NotAvailable);
    QVERIFY(!sink->luts.contains(0));
}

void tst_DisplayServices::lutSizesAreChecked_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    // 768 (3 × 256) and 3072 (3 × 1024) are accepted; 767 and 769 are not multiples of 3, and 3, a
    // single value per channel, is refused as well.
    QTest::newRow("767") << 767 << int(DisplayServices::BadLut);
    QTest::newRow("769") << 769 << int(DisplayServices::BadLut);
    QTest::newRow("3") << 3 << int(DisplayServices::BadLut);
    QTest::newRow("768") << 768 << int(DisplayServices::Success);
    QTest::newRow("3072") << 3072 << int(DisplayServices::Success);
}

void tst_DisplayServices::lutSizesAreChecked()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    auto sink = std::make_shared<RecordingLutSink>();
    VideoLutSinkRegistry::registerSink(sink);
    QVector<quint16> values(count, 7);
    QCOMPARE(int(DisplayServices::setVideoLut(0, values)), expected);
    // The sink receives a LUT only when the call returns Success.
    QCOMPARE(sink->luts.contains(0), expected == int(DisplayServices::Success));
}

void tst_DisplayServices::atomNames()
{
    // Display 0 uses the plain atom name; display n adds "_" and n, so 12 gives "_ICC_PROFILE_12".
    QCOMPARE(DisplayServices::iccProfileAtom(0), QByteArray("_ICC_PROFILE"));
    QCOMPARE(DisplayServices::iccProfileAtom(1), QByteArray("_ICC_PROFILE_1"));
    QCOMPARE(DisplayServices::iccProfileAtom(12), QByteArray("_ICC_PROFILE_12"));
}

// The GUI application that QTEST_MAIN creates provides the offscreen screen that displays() and
// mainDisplayIndex() count.
QTEST_MAIN(tst_DisplayServices)

#include "tst_DisplayServices.moc"
