// The display calls of the colour library on two mirrored headless screens: the list and its status,
// active profiles, install and activate, video LUTs and the LUTs of profiles.
#include "RecordingLutSink.h"
#include "VcgtProfiles.h"
#include "ZqHandles.h"

#include "Oculane.h"
#include "VideoLutSinkRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// Converts a library string to a QString and releases it, so each call consumes the string passed
// in. A null string gives an empty QString, which is how the tests compare a missing name or path.
QString text(ZqUniString* string)
{
    const QString result = string ? QString::fromUtf8(ZqUniStringToUtf8(string, nullptr)) : QString();
    ZqUniStringRelease(string);
    return result;
}

// Builds the expected LUT of a test table in channel order: entry i of channel c sits at c *
// entries + i. For 256 entries that gives 768 values, the size the fixed-size calls expect.
QVector<quint16> tableRamps(int entries)
{
    QVector<quint16> values;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < entries; ++i)
            values.append(quint16(testRampValue(channel, i)));
    }
    return values;
}

} // namespace

// Qt runs these slots in declaration order. noActiveProfileAtFirst therefore runs before any
// install, and a LUT sink registered by one test is removed in cleanup before the next test.
class tst_ZqDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void mirroredDisplaysAreListed();
    void nullArgumentsAreRefused();
    void noActiveProfileAtFirst();
    void installMakesTheProfileActive();
    void installLoadsTheProfilesLut();
    void installRefusesMissingFiles();
    void profileLuts_data();
    void profileLuts();
    void displayLutDataAnswersItsSize();
    void currentLutsComeFromTheSink();
    void setLutsChecksItsArguments_data();
    void setLutsChecksItsArguments();

private:
    QString profile(const QString& name, const QByteArray& vcgt);

    QTemporaryDir mScratch;
    // Only the tests that register a sink set this. cleanup unregisters it through this pointer.
    std::shared_ptr<RecordingLutSink> mSink;
};

// Writes a profile with the given vcgt bytes into the scratch directory and answers its path, or
// an empty string when writing failed. Empty bytes give a profile with no vcgt tag, as the "no
// tag" row shows.
QString tst_ZqDisplay::profile(const QString& name, const QByteArray& vcgt)
{
    const QString path = mScratch.filePath(name);
    return writeVcgtProfile(path, vcgt) ? path : QString();
}

void tst_ZqDisplay::initTestCase()
{
    QVERIFY(mScratch.isValid());
    // The tests index screens 0 and 1 and expect index 2 to be out of range, so the run stops
    // unless the configuration set in main gives exactly two screens.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void tst_ZqDisplay::cleanup()
{
    // Unregistering between tests keeps one test's sink from answering calls in the next.
    // currentLutsComeFromTheSink, for example, first expects no sink at all.
    if (mSink)
        VideoLutSinkRegistry::unregisterSink(mSink.get());
    mSink.reset();
}

void tst_ZqDisplay::mirroredDisplaysAreListed()
{
    // Both outputs start at values the call must overwrite: -1 for the count, and success where
    // Mirrored is expected.
    int32_t count = -1;
    PRStatus status = kPRStatus_Success;
    ZqDisplayInfo** list = ZqGetDisplayList(&count, &status, 1);
    // The list call reports the mirrored state in its status even though it succeeds. The
    // per-display getters below set plain success.
    QCOMPARE(status, PRStatus(kZqDisplayStatus_Mirrored));
    QVERIFY(list);
    QCOMPARE(count, 2);
    const QList<QScreen*> screens = QGuiApplication::screens();
    int mains = 0;
    for (int i = 0; i < count; ++i) {
        // Without EDID the name is Qt's; the id is the position plus one.
        QCOMPARE(text(ZqDisplayInfoGetDisplayName(list[i], &status)), screens.at(i)->name());
        QCOMPARE(text(ZqDisplayInfoGetDisplayHardwareId(list[i], &status)), QString());
        QCOMPARE(ZqDisplayInfoGetDisplayId(list[i], &status), uint32_t(i + 1));
        QVERIFY(!ZqDisplayInfoGetIsAppleDisplay(list[i], &status));
        const bool main = ZqDisplayInfoGetIsMainDisplay(list[i], &status);
        // An entry counts as main exactly when the screen at the same position is Qt's primary
        // screen.
        QCOMPARE(main, screens.at(i) == QGuiApplication::primaryScreen());
        mains += main ? 1 : 0;
        QCOMPARE(status, PRStatus(kPRStatus_Success));
    }
    QCOMPARE(mains, 1);
    // The list is released with the count it came with. The second call checks that a null list is
    // accepted whatever count is given.
    ZqDisplayInfoListRelease(list, count);
    ZqDisplayInfoListRelease(nullptr, 4);

    const int32_t mainIndex = ZqGetMainDisplayIndex(&status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    // The index is a position in Qt's screen list, the same order the display list follows.
    QCOMPARE(screens.at(mainIndex), QGuiApplication::primaryScreen());
}

void tst_ZqDisplay::nullArgumentsAreRefused()
{
    PRStatus status = kPRStatus_Success;
    // Each call gets a null handle or null outputs and must set BadArgument. The getters also
    // answer null or zero.
    QVERIFY(!ZqDisplayInfoGetDisplayName(nullptr, &status));
    QCOMPARE(status, PRStatus(kPRStatus_BadArgument));
    QCOMPARE(ZqDisplayInfoGetDisplayId(nullptr, &status), 0u);
    QCOMPARE(status, PRStatus(kPRStatus_BadArgument));
    ZqInstallActivateDisplayProfile(nullptr, 0, &status);
    QCOMPARE(status, PRStatus(kPRStatus_BadArgument));
    ZqGetCurrentLUTs(0, nullptr, nullptr, &status);
    QCOMPARE(status, PRStatus(kPRStatus_BadArgument));
}

void tst_ZqDisplay::noActiveProfileAtFirst()
{
    PRStatus status = kPRStatus_Success;
    // Indices 0 and 1 are the two screens, so both answer NoProfile. Index 2 is past the end and
    // answers BadIndex instead, which tells an empty display from a missing one.
    QVERIFY(!ZqDisplayProfileGetPathByIndex(0, &status));
    QCOMPARE(status, PRStatus(kZqDisplayStatus_NoProfile));
    QVERIFY(!ZqDisplayProfileGetPathWithMonitorIndex(1, &status));
    QCOMPARE(status, PRStatus(kZqDisplayStatus_NoProfile));
    QVERIFY(!ZqDisplayProfileGetPathByIndex(2, &status));
    QCOMPARE(status, PRStatus(kZqDisplayStatus_BadIndex));
}

void tst_ZqDisplay::installMakesTheProfileActive()
{
    // No LUT sink and no X11: the profile is activated all the same.
    const QString path = profile(QStringLiteral("Right Display.icc"), vcgtTable(3, 256, 2, testRampValue));
    QVERIFY(!path.isEmpty());
    // Starts at a failure value, so only a call that writes success passes.
    PRStatus status = kPRStatus_BadArgument;
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    ZqInstallActivateDisplayProfile(pathString.get(), 1, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));

    // The install copies the profile into the generic data location under icc, keeping its file
    // name. Both path getters for display 1 then answer that copy, not the scratch file.
    const QString installed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              QStringLiteral("/icc/Right Display.icc");
    QVERIFY(QFileInfo::exists(installed));
    QCOMPARE(text(ZqDisplayProfileGetPathByIndex(1, &status)), installed);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(text(ZqDisplayProfileGetPathWithMonitorIndex(1, &status)), installed);
    // The other screen keeps its own (none).
    QVERIFY(!ZqDisplayProfileGetPathByIndex(0, &status));
    QCOMPARE(status, PRStatus(kZqDisplayStatus_NoProfile));
}

void tst_ZqDisplay::installLoadsTheProfilesLut()
{
    // The sink records what the library loads: luts maps a display index to the values set, and
    // resets lists the indices reset.
    mSink = std::make_shared<RecordingLutSink>();
    VideoLutSinkRegistry::registerSink(mSink);
    const QString calibrated = profile(QStringLiteral("Calibrated.icc"), vcgtTable(3, 256, 2, testRampValue));
    PRStatus status = kPRStatus_BadArgument;
    ZqInstallActivateDisplayProfile(makeUniString(calibrated.toUtf8().constData()).get(), 0, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    // A 3 x 256 x 16-bit table loads unchanged, so display 0 receives the 768 ramp values in
    // channel order.
    QCOMPARE(mSink->luts.value(0), tableRamps(256));

    // A profile without calibration curves leaves the video card linear.
    const QString plain = profile(QStringLiteral("Plain.icc"), QByteArray());
    ZqInstallActivateDisplayProfile(makeUniString(plain.toUtf8().constData()).get(), 0, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    // Only one reset happens in the whole test, from the second install; the first install only
    // set values. After the reset the sink holds no LUT for display 0.
    QCOMPARE(mSink->resets, QList<int>{0});
    QVERIFY(!mSink->luts.contains(0));
}

void tst_ZqDisplay::installRefusesMissingFiles()
{
    PRStatus status = kPRStatus_Success;
    // A missing source file on a valid index is refused with FileError.
    ZqInstallActivateDisplayProfile(
        makeUniString(mScratch.filePath(QStringLiteral("none.icc")).toUtf8().constData()).get(), 0, &status);
    QCOMPARE(status, PRStatus(kPRStatus_FileError));
    const QString path = profile(QStringLiteral("Any.icc"), QByteArray());
    // An existing profile on index 7, past the two screens, gives BadIndex, so the index is
    // checked as well as the file.
    ZqInstallActivateDisplayProfile(makeUniString(path.toUtf8().constData()).get(), 7, &status);
    QCOMPARE(status, PRStatus(kZqDisplayStatus_BadIndex));
}

// Each row gives the vcgt bytes, the count the fixed-size call should report and the expected
// values. 768 means success; another positive count is the tag's own size refused with LutSize; -1
// is a malformed tag; -2 is no tag at all.
void tst_ZqDisplay::profileLuts_data()
{
    QTest::addColumn<QByteArray>("vcgt");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<quint16>>("expected");

    const double gamma[3] = {1.0, 2.0, 1.0};
    const double minimum[3] = {0.0, 0.0, 0.5};
    const double maximum[3] = {1.0, 1.0, 1.0};
    // Expected values of the formula row: minimum + (maximum - minimum) * x^gamma per channel,
    // scaled to 16 bits. Blue at i = 0 gives 0.5 * 65535 = 32767.5, which rounds to 32768; every
    // channel at i = 255 gives 65535.
    QVector<quint16> formula;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i) {
            const double x = i / 255.0;
            const double value =
                minimum[channel] + (maximum[channel] - minimum[channel]) * std::pow(x, gamma[channel]);
            formula.append(quint16(std::lround(value * 65535.0)));
        }
    }
    QVector<quint16> eightBit;
    QVector<quint16> oneChannel;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i) {
            // The 8-bit row keeps the low byte of each ramp value and widens it by 257, so 0xFF
            // becomes 65535. The one-channel row repeats channel 0 for all three.
            eightBit.append(quint16((testRampValue(channel, i) & 0xFF) * 257));
            oneChannel.append(quint16(testRampValue(0, i)));
        }
    }

    QTest::newRow("table 3 x 256 x 16 bit") << vcgtTable(3, 256, 2, testRampValue) << 768 << tableRamps(256);
    QTest::newRow("table 8 bit") << vcgtTable(3, 256, 1, testRampValue) << 768 << eightBit;
    QTest::newRow("one channel for all") << vcgtTable(1, 256, 2, testRampValue) << 768 << oneChannel;
    QTest::newRow("formula") << vcgtFormula(gamma, minimum, maximum) << 768 << formula;
    // Counts are entries times three channels: 255 gives 765, 257 gives 771 and 1024 gives 3072.
    // The fixed-size call accepts none of them.
    QTest::newRow("255 entries") << vcgtTable(3, 255, 2, testRampValue) << 765 << QVector<quint16>();
    QTest::newRow("257 entries") << vcgtTable(3, 257, 2, testRampValue) << 771 << QVector<quint16>();
    QTest::newRow("1024 entries") << vcgtTable(3, 1024, 2, testRampValue) << 3072 << QVector<quint16>();
    // Cut at 300 bytes, the table is refused as a bad profile.
    QTest::newRow("truncated table") << vcgtTable(3, 256, 2, testRampValue).left(300) << -1
                                     << QVector<quint16>();
    QTest::newRow("no tag") << QByteArray() << -2 << QVector<quint16>();
}

void tst_ZqDisplay::profileLuts()
{
    QFETCH(QByteArray, vcgt);
    QFETCH(int, count);
    QFETCH(QVector<quint16>, expected);
    const QString path = profile(QStringLiteral("%1.icc").arg(QTest::currentDataTag()), vcgt);
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());

    // The fixed-size call takes exactly 768 values; anything else leaves its buffer untouched.
    std::vector<uint16_t> values(kZqVideoLutSize, 0xABCD);
    int32_t written = 0;
    PRStatus status = kPRStatus_Success;
    ZqProfileExtractLutData(pathString.get(), values.data(), &written, &status);
    std::vector<uint16_t> display(kZqVideoLutSize, 0xABCD);
    // The display call's count is in and out: on entry it is the buffer's capacity, on return the
    // tag's size.
    int32_t displayCount = kZqVideoLutSize;
    PRStatus displayStatus = kPRStatus_Success;
    ZqProfileExtractDisplayLutData(pathString.get(), display.data(), &displayCount, &displayStatus);

    if (count == 768) {
        QCOMPARE(status, PRStatus(kPRStatus_Success));
        QCOMPARE(displayStatus, PRStatus(kPRStatus_Success));
        QCOMPARE(written, 768);
        QCOMPARE(QVector<quint16>(values.cbegin(), values.cend()), expected);
        QCOMPARE(QVector<quint16>(display.cbegin(), display.cend()), expected);
        return;
    }
    if (count > 0) {
        QCOMPARE(status, PRStatus(kZqDisplayStatus_LutSize));
        QCOMPARE(written, count);
    } else {
        QCOMPARE(status, PRStatus(count == -2 ? kPRStatus_NotFound : kPRStatus_BadProfile));
    }
    // The 0xABCD fill must survive in every failing row.
    QCOMPARE(values, std::vector<uint16_t>(kZqVideoLutSize, 0xABCD));
    // The display call answers the tag's own size (written when it fits the buffer), or fails.
    if (displayStatus == kPRStatus_Success)
        QCOMPARE(displayCount, count);
}

void tst_ZqDisplay::displayLutDataAnswersItsSize()
{
    const QString path = profile(QStringLiteral("Large.icc"), vcgtTable(3, 1024, 2, testRampValue));
    UniStringPtr pathString = makeUniString(path.toUtf8().constData());
    int32_t count = 0;
    PRStatus status = kPRStatus_BadArgument;
    // With a null buffer the call only answers the size needed, 3 x 1024 = 3072. That size is then
    // the capacity for the second call.
    ZqProfileExtractDisplayLutData(pathString.get(), nullptr, &count, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(count, 3072);
    std::vector<uint16_t> values(3072);
    ZqProfileExtractDisplayLutData(pathString.get(), values.data(), &count, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(QVector<quint16>(values.cbegin(), values.cend()), tableRamps(1024));
}

void tst_ZqDisplay::currentLutsComeFromTheSink()
{
    // A non-null pointer that is not a LUT, so the checks below prove that without a sink the call
    // clears both the pointer and the count of 5.
    uint16_t* values = reinterpret_cast<uint16_t*>(this);
    int32_t count = 5;
    PRStatus status = kPRStatus_Success;
    ZqGetCurrentLUTs(0, &values, &count, &status);
    QCOMPARE(status, PRStatus(kZqDisplayStatus_NotAvailable));
    QVERIFY(!values);
    QCOMPARE(count, 0);

    mSink = std::make_shared<RecordingLutSink>();
    VideoLutSinkRegistry::registerSink(mSink);
    const QVector<quint16> lut = tableRamps(256);
    // Values set on display 1 reach the sink unchanged. Reading them back answers a buffer that
    // the caller frees with ZqReleaseLUTs, and that call also accepts null.
    ZqSetLUTs(1, lut.constData(), int32_t(lut.size()), &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(mSink->luts.value(1), lut);
    ZqGetCurrentLUTs(1, &values, &count, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(QVector<quint16>(values, values + count), lut);
    ZqReleaseLUTs(values);
    ZqReleaseLUTs(nullptr);

    ZqResetLUTs(1, &status);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    QCOMPARE(mSink->resets, QList<int>{1});
}

void tst_ZqDisplay::setLutsChecksItsArguments_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    // Of the counts tried, only 768 and 3072 are accepted. Index 2 is past the two screens and
    // gives BadIndex even with a valid count.
    QTest::newRow("767") << 767 << 0 << int(kPRStatus_BadArgument);
    QTest::newRow("769") << 769 << 0 << int(kPRStatus_BadArgument);
    QTest::newRow("none") << 0 << 0 << int(kPRStatus_BadArgument);
    QTest::newRow("no such display") << 768 << 2 << int(kZqDisplayStatus_BadIndex);
    QTest::newRow("longer ramps") << 3072 << 0 << int(kPRStatus_Success);
}

void tst_ZqDisplay::setLutsChecksItsArguments()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, expected);
    mSink = std::make_shared<RecordingLutSink>();
    VideoLutSinkRegistry::registerSink(mSink);
    const QVector<quint16> values(count, 1);
    PRStatus status = kPRStatus_Success;
    ZqSetLUTs(index, values.constData(), count, &status);
    QCOMPARE(int(status), expected);
    // The sink holds a LUT for the index only when the call succeeded, so no refused call reaches
    // it.
    QCOMPARE(mSink->luts.contains(index), expected == kPRStatus_Success);
}

int main(int argc, char** argv)
{
    // Two headless screens showing the same area.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-mirrored.json");
    QGuiApplication app(argc, argv);
    tst_ZqDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ZqDisplay.moc"
