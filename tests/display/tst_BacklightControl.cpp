// The backlight controller: its luminance search on the lab's laptop panel measured by the lab's
// instrument, its search steps against a scripted panel, and the kernel backlight folder (a fake one
// given to it) with the session manager standing in where the file may not be written.
#include "LabInstrument.h"
#include "NoExtraction.h"

#include "AppleDisplayController.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "DisplayUtility.h"
#include "LabDisplayControl.h"
#include "MonitorInfo.h"
#include "PreCalBrightnessModel.h"
#include "SysfsBacklight.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// Builds the panel most tests run on: it has a backlight and a luminance of 300 cd/m². Passing
// true makes the lab's display refuse backlight writes, which refusedBacklightIsAnError relies on.
// noBacklightNoRun instead uses a default-constructed description and expects initialization to
// fail.
DisplayDescription laptopPanel(bool refuseWrites = false)
{
    DisplayDescription display;
    display.name = QStringLiteral("Lab Laptop Panel");
    display.backlight = true;
    display.refuseWrites = refuseWrites;
    display.luminance = 300.0;
    return display;
}

// Returns true only when the file opens and every byte is written. Setup calls are wrapped in
// QVERIFY, so a short write stops the test before the backlight code runs.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Trims the text so a trailing newline written by the backlight does not affect comparisons. An
// unreadable file gives an empty array, so the following QCOMPARE fails instead of the test
// crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}
} // namespace

// The controller tests build their objects through makeRun and drop them in cleanup, which QtTest
// calls after every test function and data row. The sysfs tests build everything locally in a
// QTemporaryDir, which is deleted when the test returns.
class tst_BacklightControl : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void labPanelReachesTheTarget_data();
    void labPanelReachesTheTarget();
    void targetOutOfReach_data();
    void targetOutOfReach();
    void refusedBacklightIsAnError();
    void noBacklightNoRun();
    void sysfsLevelIsWritten_data();
    void sysfsLevelIsWritten();
    void sysfsFallsBackToTheSession_data();
    void sysfsFallsBackToTheSession();
    void sysfsFolderWithoutDevice();
    void sysfsDeviceChosenByType_data();
    void sysfsDeviceChosenByType();
    void sysfsRefusedWriteGoesToTheSession();
    void backlightGivenBackUnlessTheRunCompletes_data();
    void backlightGivenBackUnlessTheRunCompletes();
    void settleLeavesTheWindowAnswering_data();
    void settleLeavesTheWindowAnswering();

private:
    // Builds the whole run for one panel and target luminance, assigning every owning member
    // below. Call it at most once per test; cleanup tears it down.
    void makeRun(const DisplayDescription& panel, double target);

    // Each owning pointer is filled by makeRun and reset in cleanup in the reverse order, because
    // later objects keep references into earlier ones.
    std::unique_ptr<LabInstrument> mInstrument;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    std::unique_ptr<PatchWindow> mWindow;
    std::unique_ptr<NoExtraction> mExtraction;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<PreCalBrightnessModel> mBrightness;
    std::unique_ptr<LabDisplayControl> mDisplayControl;
    std::unique_ptr<AppleDisplayController> mController;
    // mTransform and mMonitor are plain members, so the controller and mBranch can hold their
    // addresses for the fixture's whole lifetime.
    ColorTransform mTransform;
    MonitorInfo mMonitor;
};

// The controller goes first because it holds the branch, the driver, the brightness model and
// mTransform. mDisplayControl refers to *mInstrument->lab, so the instrument goes last. The
// settleTime key is removed so that a value written during one test cannot reach the next.
void tst_BacklightControl::cleanup()
{
    mController.reset();
    mDisplayControl.reset();
    mBrightness.reset();
    mUtility.reset();
    mExtraction.reset();
    mWindow.reset();
    mPainter.reset();
    mBranch.reset();
    mInstrument.reset();
    QSettings().remove(QStringLiteral("settleTime"));
}

void tst_BacklightControl::makeRun(const DisplayDescription& panel, double target)
{
    // The instrument comes first: its calibrated driver and lab are passed to the controller and
    // to LabDisplayControl further down.
    mInstrument = std::make_unique<LabInstrument>(0, QList<DisplayDescription>{panel});
    QVERIFY(mInstrument->calibrate());
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));
    mWindow = std::make_unique<PatchWindow>(*mPainter);
    // The window starts on white; after this, the connection at the end of makeRun paints every
    // patch the controller asks for.
    mWindow->showColour(Qt::white);
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mMonitor.isAppleDisplay = true;
    // The branch stores a raw pointer to the fixture's own mMonitor, which outlives the branch.
    mBranch->monitors = {&mMonitor};
    mBranch->setWhitePoint(WHITE_POINT_D65);
    // Native luminance is off, so the value passed to setTargetLuminance on the next line is what
    // the search aims for.
    mBranch->setNativeLuminance(false);
    mBranch->setTargetLuminance(target);
    mExtraction = std::make_unique<NoExtraction>();
    mUtility = std::make_unique<DisplayUtility>(*mExtraction, nullptr);
    mBrightness = std::make_unique<PreCalBrightnessModel>(mBranch.get(), *mUtility);
    mDisplayControl = std::make_unique<LabDisplayControl>(*mInstrument->lab);
    mController = std::make_unique<AppleDisplayController>(
        *mBranch, mInstrument->driver.get(), nullptr, mBrightness.get(), &mTransform,
        [this](int index) { return mDisplayControl->findBacklight(index); });
    // Both settle times are zero so the searches run without waiting;
    // settleLeavesTheWindowAnswering sets its own values.
    mController->setSettleTimes(0, 0);
    // Passing mWindow as the context object ends the connection when the window is destroyed.
    connect(mController.get(), &BaseDisplayController::sgDisplayPatchForDDC, mWindow.get(),
            [this](int r, int g, int b) { mWindow->showColour(QColor(r, g, b)); });
}

void tst_BacklightControl::labPanelReachesTheTarget_data()
{
    QTest::addColumn<double>("target");
    QTest::newRow("120") << 120.0;
    QTest::newRow("200") << 200.0;
    QTest::newRow("near the bottom") << 80.0;
}

// The controller may emit sgFinished inside startCalibration itself. That is why the spy count is
// checked before wait(), which would otherwise time out waiting for a signal that has already
// arrived.
void tst_BacklightControl::labPanelReachesTheTarget()
{
    QFETCH(double, target);
    makeRun(laptopPanel(), target);
    QVERIFY(mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    QSignalSpy patches(mController.get(), &BaseDisplayController::sgDisplayPatchForDDC);
    mController->startCalibration();
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY(mBranch->ddcCalibrated);
    // The second phase measured the three primaries and the white.
    QCOMPARE(patches.count(), 4);
    // The last patch's channels sum to 255 + 255 + 255 = 765, which holds only for full white.
    QCOMPARE(patches.last().at(0).toInt() + patches.last().at(1).toInt() + patches.last().at(2).toInt(), 765);
    // The lab's white is the target white, so the second target is the first.
    const double white = mInstrument->lab->trueDisplayXyz(0, qRgb(255, 255, 255)).Y;
    // The extra 0.5 cd/m² above the controller's own tolerance allows for the lab's true reading
    // differing slightly from what the controller measured.
    QVERIFY2(std::fabs(white - target) < AppleDisplayController::TOLERANCE + 0.5,
             qPrintable(QString::number(white)));
    QCOMPARE(mController->phase(), 3);
}

void tst_BacklightControl::targetOutOfReach_data()
{
    QTest::addColumn<double>("target");
    // lastLevel is the brightness bound the search stops at: the lower one when the target is
    // below the panel's range, the upper one when it is above.
    QTest::addColumn<double>("lastLevel");
    // The lowest level (0.2) already gives 0.24 × 300 = 72 cd/m²; the highest gives 300.
    QTest::newRow("too low") << 40.0 << AppleDisplayController::MIN_BRIGHTNESS;
    QTest::newRow("too high") << 400.0 << AppleDisplayController::MAX_BRIGHTNESS;
}

// A target outside the panel's range ends with finished(false) and the level left at the bound. An
// empty failureText tells this outcome apart from a real error such as refusedBacklightIsAnError.
void tst_BacklightControl::targetOutOfReach()
{
    QFETCH(double, target);
    QFETCH(double, lastLevel);
    makeRun(laptopPanel(), target);
    QVERIFY(mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    mController->startCalibration();
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(mController->brightness(), lastLevel);
    QVERIFY(!mBranch->ddcCalibrated);
    QVERIFY(mController->failureText().isEmpty());
}

void tst_BacklightControl::refusedBacklightIsAnError()
{
    makeRun(laptopPanel(true), 120.0);
    QVERIFY(mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    mController->startCalibration();
    // The refusal ends the run inside startCalibration, so the signal is counted at once, without
    // waiting.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!mController->failureText().isEmpty());
}

void tst_BacklightControl::noBacklightNoRun()
{
    DisplayDescription external;
    makeRun(external, 120.0);
    // Initialization fails for a panel without a backlight, yet startCalibration must still emit
    // exactly one finished(false) so that callers waiting on the signal are released.
    QVERIFY(!mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    mController->startCalibration();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
}

void tst_BacklightControl::sysfsLevelIsWritten_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("level");
    QTest::addColumn<QByteArray>("written");
    // Raw value = maximum × level, rounded and clamped to maximum. Worked examples: 937 × 0.5 =
    // 468.5 is written as 469; 1.7 × 100 is clamped to 100; 120000 × 0.2 = 24000.
    QTest::newRow("half of 937") << 937 << 0.5 << QByteArray("469");
    QTest::newRow("full of 255") << 255 << 1.0 << QByteArray("255");
    QTest::newRow("above full") << 100 << 1.7 << QByteArray("100");
    QTest::newRow("lowest") << 120000 << 0.2 << QByteArray("24000");
}

void tst_BacklightControl::sysfsLevelIsWritten()
{
    QFETCH(int, maximum);
    QFETCH(double, level);
    QFETCH(QByteArray, written);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("intel_backlight")));
    const QString device = folder.filePath(QStringLiteral("intel_backlight"));
    QVERIFY(writeFile(device + QStringLiteral("/max_brightness"), QByteArray::number(maximum) + '\n'));
    // The file starts at 1, a value no row expects, so the comparison below shows that setLevel
    // really wrote the file.
    QVERIFY(writeFile(device + QStringLiteral("/brightness"), "1\n"));
    bool sessionAsked = false;
    // find takes the class folder and a callback receiving the device name and a raw value. Here
    // the callback only records that it was called, because a writable brightness file must never
    // reach the session.
    auto backlight = SysfsBacklight::find(folder.path(), [&sessionAsked](const QString&, int) {
        sessionAsked = true;
        return false;
    });
    QVERIFY(backlight);
    QCOMPARE(backlight->name(), QStringLiteral("intel_backlight"));
    QCOMPARE(backlight->setLevel(level), int(SysfsBacklight::NoError));
    QCOMPARE(readFile(device + QStringLiteral("/brightness")), written);
    QVERIFY(!sessionAsked);
}

void tst_BacklightControl::sysfsFallsBackToTheSession_data()
{
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<int>("result");
    // The two accepted rows differ only in whether the callback writes the value into the file.
    // The result therefore depends on what the file holds afterwards, not only on the callback's
    // answer.
    QTest::newRow("refused") << false << false << int(SysfsBacklight::Refused);
    QTest::newRow("accepted, not taken") << true << false << int(SysfsBacklight::NotTaken);
    QTest::newRow("accepted and taken") << true << true << int(SysfsBacklight::NoError);
}

void tst_BacklightControl::sysfsFallsBackToTheSession()
{
    QFETCH(bool, accepts);
    QFETCH(bool, takes);
    QFETCH(int, result);
    // A brightness the user may not write: the session manager is asked instead.
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("acpi_video0"));
    QVERIFY(QDir().mkpath(device));
    QVERIFY(writeFile(device + QStringLiteral("/max_brightness"), "10\n"));
    const QString store = device + QStringLiteral("/brightness");
    QVERIFY(writeFile(store, "3\n"));
    // Read-only for everyone, so the direct write fails and setLevel must fall back to the
    // callback.
    QVERIFY(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    int asked = -1;
    auto backlight = SysfsBacklight::find(folder.path(), [&](const QString& name, int value) {
        asked = value;
        if (takes) {
            // Standing in for the session manager, which has the right to write the file:
            // permission is restored and the raw value is stored.
            QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            writeFile(store, QByteArray::number(value));
        }
        return accepts && name == QStringLiteral("acpi_video0");
    });
    QVERIFY(backlight);
    // Root can write a read-only file, so the fallback would never be taken and the expected
    // results could not hold.
    if (QFileInfo(store).isWritable())
        QSKIP("the user may write a read-only file (root): the session path cannot be reached");
    QCOMPARE(backlight->setLevel(0.7), result);
    // 0.7 × the maximum of 10 gives the raw value 7 passed to the session.
    QCOMPARE(asked, 7);
}

void tst_BacklightControl::sysfsFolderWithoutDevice()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("half_device")));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("half_device/brightness")), "4\n"));
    // A folder holding only a brightness file, with no max_brightness, is not taken as a device. A
    // folder that does not exist also gives no backlight.
    QVERIFY(!SysfsBacklight::find(folder.path()));
    QVERIFY(!SysfsBacklight::find(folder.filePath(QStringLiteral("absent"))));
}

// The rows show the ranking find applies: firmware before platform, platform before raw, any type
// file before none, and the lower name among devices of equal type.
void tst_BacklightControl::sysfsDeviceChosenByType_data()
{
    // Devices as name=type; a type "-" has no type file.
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("firmware before raw, whatever the names")
        << QStringList{QStringLiteral("acpi_video0=raw"), QStringLiteral("intel_backlight=firmware")}
        << QStringLiteral("intel_backlight");
    QTest::newRow("platform before raw")
        << QStringList{QStringLiteral("a_raw=raw"), QStringLiteral("z_platform=platform")}
        << QStringLiteral("z_platform");
    QTest::newRow("firmware before platform")
        << QStringList{QStringLiteral("b=platform"), QStringLiteral("c=firmware"), QStringLiteral("a=raw")}
        << QStringLiteral("c");
    QTest::newRow("a known type before none")
        << QStringList{QStringLiteral("a=-"), QStringLiteral("b=raw")} << QStringLiteral("b");
    QTest::newRow("name order among equals")
        << QStringList{QStringLiteral("radeon1=raw"), QStringLiteral("radeon0=raw")}
        << QStringLiteral("radeon0");
}

void tst_BacklightControl::sysfsDeviceChosenByType()
{
    QFETCH(QStringList, devices);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    for (const QString& device : std::as_const(devices)) {
        const QString name = device.section(QLatin1Char('='), 0, 0);
        const QString type = device.section(QLatin1Char('='), 1);
        const QString path = folder.filePath(name);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeFile(path + QStringLiteral("/max_brightness"), "100\n"));
        QVERIFY(writeFile(path + QStringLiteral("/brightness"), "50\n"));
        // For the "-" rows no type file is written, giving a device with no type.
        if (type != QLatin1String("-"))
            QVERIFY(writeFile(path + QStringLiteral("/type"), type.toLatin1() + '\n'));
    }
    // The callback refuses, but find never calls it, so it does not affect which device is chosen.
    auto backlight = SysfsBacklight::find(folder.path(), [](const QString&, int) { return false; });
    QVERIFY(backlight);
    QCOMPARE(backlight->name(), chosen);
}

void tst_BacklightControl::sysfsRefusedWriteGoesToTheSession()
{
    // The kernel refuses the value only when it is written out (here: a device that is always full).
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("intel_backlight"));
    QVERIFY(QDir().mkpath(device));
    QVERIFY(writeFile(device + QStringLiteral("/max_brightness"), "100\n"));
    const QString store = device + QStringLiteral("/brightness");
    QVERIFY(writeFile(store, "50\n"));
    int asked = -1;
    auto backlight = SysfsBacklight::find(folder.path(), [&](const QString&, int value) {
        asked = value;
        QFile::remove(store);
        return writeFile(store, QByteArray::number(value) + '\n');
    });
    QVERIFY(backlight);
    // The file is swapped for a link to /dev/full only after find has accepted the device.
    // /dev/full opens for writing, but every write to it fails with ENOSPC.
    QVERIFY(QFile::remove(store));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), store));
    QCOMPARE(backlight->setLevel(0.3), int(SysfsBacklight::NoError));
    // 0.3 × the maximum of 100 gives 30. The callback removes the link and writes a regular file.
    QCOMPARE(asked, 30);
    QCOMPARE(readFile(store), QByteArray("30"));
    double level = 0.0;
    // readLevel divides the file's 30 by the maximum of 100 and returns 0.3, showing it reads the
    // value the session wrote.
    QVERIFY(backlight->readLevel(&level));
    QCOMPARE(level, 0.3);
}

void tst_BacklightControl::backlightGivenBackUnlessTheRunCompletes_data()
{
    // Only a completed run with a target below the panel's 300 cd/m² keeps its level. An
    // out-of-reach target, a cancel, an instrument error or a refused write must all put back the
    // starting 65.
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("target");
    QTest::newRow("completed: the level found is kept") << QStringLiteral("complete") << 120.0;
    QTest::newRow("target out of reach") << QStringLiteral("complete") << 400.0;
    QTest::newRow("cancelled") << QStringLiteral("cancel") << 120.0;
    QTest::newRow("instrument error") << QStringLiteral("error") << 120.0;
    QTest::newRow("write refused in the search") << QStringLiteral("refuse") << 120.0;
}

void tst_BacklightControl::backlightGivenBackUnlessTheRunCompletes()
{
    QFETCH(QString, end);
    QFETCH(double, target);
    DisplayDescription panel = laptopPanel();
    // The starting backlight on the same scale as display.brightness(), where MIN_BRIGHTNESS × 100
    // is the lowest level.
    panel.brightness = 65.0;
    makeRun(panel, target);
    VirtualDisplay& display = mInstrument->lab->display(0);
    QVERIFY(mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    QSignalSpy errors(mController.get(), &BaseDisplayController::sgMeasurementError);
    if (end == QLatin1String("refuse"))
        display.refuseWriteAfter(2);
    else if (end == QLatin1String("error"))
        mInstrument->lab->injectErrorCode(5);
    mController->startCalibration();
    if (end == QLatin1String("cancel")) {
        // By the time startCalibration returns, the search has already set the lowest level; the
        // cancel comes after that write.
        QCOMPARE(display.brightness(), AppleDisplayController::MIN_BRIGHTNESS * 100.0);
        mController->cancelCalibration();
    }
    // An instrument error may end the run with sgMeasurementError alone, so both spies are counted
    // together until exactly one end is seen.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count() + errors.count(), 1, 60000);
    const bool kept = end == QLatin1String("complete") && target < 300.0;
    // No sgFinished at all counts as "not kept".
    QCOMPARE(finished.isEmpty() ? false : finished.first().at(0).toBool(), kept);
    if (kept)
        QVERIFY(display.brightness() != 65.0);
    else
        QCOMPARE(display.brightness(), 65.0);
}

void tst_BacklightControl::settleLeavesTheWindowAnswering_data()
{
    QTest::addColumn<int>("backlightSettleMs");
    QTest::addColumn<int>("patchSettleMs");
    QTest::addColumn<QString>("cancelAt");
    QTest::newRow("cancel while the backlight settles") << 3000 << 0 << QStringLiteral("backlight");
    QTest::newRow("cancel while a patch settles") << 0 << 3000 << QStringLiteral("patch");
    QTest::newRow("short settles, run completes") << 20 << 20 << QString();
}

// With long settle times, a cancel must be handled while the controller waits. No measurement may
// start after the cancel, and the backlight returns to 65.
void tst_BacklightControl::settleLeavesTheWindowAnswering()
{
    QFETCH(int, backlightSettleMs);
    QFETCH(int, patchSettleMs);
    QFETCH(QString, cancelAt);
    DisplayDescription panel = laptopPanel();
    panel.brightness = 65.0;
    makeRun(panel, 120.0);
    VirtualDisplay& display = mInstrument->lab->display(0);
    mController->setSettleTimes(backlightSettleMs, patchSettleMs);
    QVERIFY(mController->initializeController());
    QSignalSpy finished(mController.get(), &BaseDisplayController::sgFinished);
    QSignalSpy measuring(mInstrument->driver.get(), &BrondoDriver::sgDeviceMeasuring);
    int measuredBeforeCancel = -1;
    int measuredAtSettle = -1;
    // The user presses Cancel from the event loop while the controller waits for the screen to settle.
    auto cancelSoon = [&] {
        measuredAtSettle = int(measuring.count());
        QTimer::singleShot(0, this, [&] {
            measuredBeforeCancel = int(measuring.count());
            mController->cancelCalibration();
        });
    };
    bool patchSeen = false;
    connect(mController.get(), &BaseDisplayController::sgDisplayPatchForDDC, this, [&] {
        // Only the first patch arms the cancel; later patches only set patchSeen.
        if (!patchSeen && cancelAt == QLatin1String("patch"))
            cancelSoon();
        patchSeen = true;
    });
    // Armed before the run starts, the queued cancel fires at the first turn of the event loop,
    // which falls in the 3000 ms backlight settle.
    if (cancelAt == QLatin1String("backlight"))
        cancelSoon();
    mController->startCalibration();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    if (cancelAt.isEmpty()) {
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(patchSeen);
        return;
    }
    QCOMPARE(finished.first().at(0).toBool(), false);
    // The event loop turned during the settle, and no measurement started after it.
    QVERIFY(measuredAtSettle >= 0);
    // Equal counts show no measurement began between entering the settle and the cancel, nor after
    // it on the next line.
    QCOMPARE(measuredBeforeCancel, measuredAtSettle);
    QCOMPARE(int(measuring.count()), measuredAtSettle);
    QCOMPARE(display.brightness(), 65.0);
    QVERIFY(!mBranch->ddcCalibrated);
}

QTEST_MAIN(tst_BacklightControl)
#include "tst_BacklightControl.moc"
