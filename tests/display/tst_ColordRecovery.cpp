// On a desktop with colord, a display run that ends while the display is linear for measuring leaves colord's
// profiles for the monitor as they were: the user's own the default again, or no profile for a user who had
// none, and no copy of the linear profile in the ICC folder. The run ends by Cancel and Home, by quitting, by
// a termination signal, or killed and the program started again, also while colord is away; a default the
// user chose in colord since stays, and a profile colord no longer knows ends the wait. The test runs
// an X server and a system bus of its own, with a stand-in colour manager on that bus whose state it reads.
#include "../colour/support/DisplayTestProfiles.h"
#include "ColorManagerStandIn.h"
#include "MeasuringRunFixture.h"
#include "OtherXClient.h"
#include "ParentHome.h"
#include "PrivateSystemBus.h"
#include "PrivateXServer.h"
#include "TestListing.h"

#include "ActiveDisplayProfiles.h"
#include "ColordClient.h"
#include "ColordDeviceWatch.h"
#include "DisplayProfileKeeper.h"
#include "DisplayProfileManager.h"
#include "DisplayProfileUtil.h"
#include "DisplayRecovery.h"
#include "DisplayRecoveryRecord.h"
#include "DisplaySavePageView.h"
#include "DisplayServices.h"
#include "IDisplayUtility.h"
#include "IccProfileFolder.h"
#include "ProfileFileUtility.h"
#include "RandrSession.h"
#include "TerminationSignalHandler.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const ChildArgument = "--walk-to-measuring";
const QString ChildQuits = QStringLiteral("quit");
const QString ChildWaits = QStringLiteral("wait");
// Quits on a termination signal, as the program does, its video LUTs on the X server's CRTCs.
const QString ChildTerminated = QStringLiteral("term");
// Longer than a call to colord may wait.
constexpr int SlowAnswerMs = 3000;
// Within what a call to colord waits, so that colord is never let be: a quit's talk with colord, each call
// this slow, lasts longer than the termination grace.
constexpr int SlowButInTimeMs = 1500;
const QString LinearName = QString::fromLatin1(DisplayServices::LINEAR_PROFILE_NAME);
// What the X server may take beyond what it holds, while it is short of memory: the server's buffer for one
// request (up to 16 MiB) fits; writing an original as large as the record keeps, with the copies of the
// atom's data that appending makes (about 64 MiB), never does.
constexpr qint64 XServerHeadroom = 40LL * 1024 * 1024;

QString outputName()
{
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    return displays.isEmpty() ? QString() : displays.first().outputName;
}

QByteArray profileAtom()
{
    std::unique_ptr<RandrSession> session = RandrSession::open();
    return session ? session->rootProperty(DisplayServices::iccProfileAtom(0)) : QByteArray();
}

QVector<quint16> videoLut()
{
    QVector<quint16> lut;
    DisplayServices::videoLut(0, lut);
    return lut;
}

// colord answers what was asked while it was slow, one call after another: once it answers a call made
// now, it answers the next one at once.
void settleColord()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(ColordClient::SERVICE), QString::fromLatin1(ColordClient::PATH),
        QString::fromLatin1(ColordClient::INTERFACE), QStringLiteral("FindDeviceByProperty"));
    call << QStringLiteral("XRANDR_name") << outputName();
    QDBusConnection::systemBus().call(call, QDBus::Block, 60000);
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The display utility's display-id look-up, the only part of it a profile manager installing a profile
// uses.
class DisplayIdLookup : public IDisplayUtility
{
public:
    int getCMDisplayIDType(unsigned int* displayIds, int displayIndex) override
    {
        displayIds[0] = quint32(displayIndex + 1);
        return 0;
    }
    qmx::rgbColor calcRGBfromXYZ(qmx::XYZColor, QList<PatchInfo>) override { return {}; }
    qmx::XYZColor calcXYZfromRGB(qmx::rgbColor, QList<PatchInfo>) override { return {}; }
    void convertWhitePointToChar(WhitePoint const&, std::string&) override {}
    bool resetLUT(int) override { return false; }
    QVector<unsigned short> getLutForScreenID(int) override { return {}; }
    QVector<unsigned short> getCurrentLUTs(int) override { return {}; }
    void setLutForScreenID(QVector<unsigned short> const&, int) override {}
    bool installProfileAndSetDisplayLuts(QString, int, bool, QString&) override { return false; }
    QString getCurrentProfilePath(int) override { return {}; }
    QVector<unsigned short> extractAndSetLUT(QString const&, int) override { return {}; }
    QPixmap transformImage(QString, QString, QString) override { return {}; }
};

bool linearListed(const QStringList& files)
{
    return std::any_of(files.cbegin(), files.cend(),
                       [](const QString& file) { return QFileInfo(file).fileName() == LinearName; });
}

bool linearCopyInstalled()
{
    return QFileInfo::exists(IccProfileFolder::path() + LinearName);
}

QString logText()
{
    QFile file(QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What this process logged: its logger keeps the file it opened, also once init() removed that file.
QString ownLogText()
{
    const QString log = QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt");
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QStringList open = descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& descriptor : open) {
        if (QFile::symLinkTarget(descriptors.filePath(descriptor)).startsWith(log))
            return QString::fromUtf8(fileContents(descriptors.filePath(descriptor)));
    }
    return QString();
}

} // namespace

class tst_ColordRecovery : public MeasuringRunFixture
{
    Q_OBJECT

public:
    // Both null when the functions are only listed.
    tst_ColordRecovery(ColorManagerStandIn* colord, PrivateXServer* xServer)
        : mColord(colord), mXServer(xServer)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aLinearDefaultLeftInColordIsNoProfile();
    void cancelledAndHomeGivesColordBack_data();
    void cancelledAndHomeGivesColordBack();
    void runEndedWhileMeasuringGivesColordBack_data();
    void runEndedWhileMeasuringGivesColordBack();
    void colordAwayAtTheRestartHearsLater_data();
    void colordAwayAtTheRestartHearsLater();
    void terminatedWithASlowColordGivesTheScreenBack_data();
    void terminatedWithASlowColordGivesTheScreenBack();
    void anOriginalColordDoesNotKnowIsNoLongerWaitedFor();
    void aDefaultChosenInColordSinceStays();
    void aCallColordFailsOnceIsMadeGoodAtTheNextStart_data();
    void aCallColordFailsOnceIsMadeGoodAtTheNextStart();
    void aColordThatKeepsRefusingIsToldOfOnce_data();
    void aColordThatKeepsRefusingIsToldOfOnce();
    void aMonitorColordKnowsOnlyLaterIsPutBackThen_data();
    void aMonitorColordKnowsOnlyLaterIsPutBackThen();
    void aRunInTheSessionWaitsWithTheLeftEntryForTheMonitor_data();
    void aRunInTheSessionWaitsWithTheLeftEntryForTheMonitor();
    void aMonitorAnnouncedToASlowColordIsPutBackWhileTheWindowAnswers();
    void anOriginalOutsideTheIccFolderComesBackAsItWas_data();
    void anOriginalOutsideTheIccFolderComesBackAsItWas();
    void anOriginalTheXServerDoesNotTakeBackIsSetAsideOnce();
    void theOriginalIsWhatTheScreenHasNotTheProgramsOwn_data();
    void theOriginalIsWhatTheScreenHasNotTheProgramsOwn();
    void noProfileChosenAfterAKillStays_data();
    void noProfileChosenAfterAKillStays();
    void anOriginalTheXServerDoesNotTakeAtTheEndLeavesNoAtom_data();
    void anOriginalTheXServerDoesNotTakeAtTheEndLeavesNoAtom();
    void aProfileTheXServerDoesNotTakeOnInstallLeavesNoAtom();

private:
    // The user's own profile in the ICC folder, made the monitor's default by the desktop; or none at all.
    void setUsersProfile(bool own);
    void verifyColordAsFound();
    void verifyColordLinear();
    // Killed while measuring, the program starts again while colord does not answer (stopped, or slower
    // than a call waits): the screen has its profile back, colord still the linear one.
    void interruptWhileColordAway(bool stopped);
    // A child run killed once the display is linear for measuring, and colord's default the linear profile
    // where colord runs.
    void killWhileMeasuring(bool colordRuns);
    // As the desktop loaded the user's own, if any: its atom and its curves.
    void loadUsersProfileOnScreen();
    // Another tool set the user's profile only as the root window's atom, as large as the record keeps;
    // its bytes.
    QByteArray setLargestAtomOnlyOriginal();
    // The process's output is read only when asked for; else it goes nowhere, so that it never blocks.
    QProcess* start(const QString& program, const QStringList& arguments, bool readOutput);
    // A child run in the given mode, once it says the display is linear for measuring; null otherwise.
    QProcess* measureInChild(const QString& mode);
    // From the photo menu to measuring in this process, then Cancel in the patch window and Home; `atHome`
    // runs just before Home is confirmed.
    void measureCancelAndGoHome(const std::function<void()>& atHome);
    // The lab and the controller built, Home and a completed branch start the photo menu's tree again, as
    // the launcher does.
    void buildMainWindow();
    // measureCancelAndGoHome in the main window built, the photo menu on screen.
    void calibrateCancelAndGoHome(const std::function<void()>& atHome);
    // From the photo menu through the measurement to the save page, which installs the run's profile, and
    // on to the photo menu again.
    void calibrateAndFinish();
    // Killed while measuring; the start after it, as the program's start-up runs it, while colord does not
    // know the monitor, and the photo menu in the main window.
    void startAfterAKillWhileColordDoesNotKnowTheMonitor();
    // The program, once its main window shows (null when it does not); ended on a termination signal.
    QProcess* startProgram();
    bool endProgram(QProcess* program);

    ColorManagerStandIn* const mColord;
    PrivateXServer* const mXServer;
    QString mOwn;
    QStringList mBefore;
    std::vector<std::unique_ptr<QProcess>> mProcesses;
};

void tst_ColordRecovery::initTestCase()
{
    QVERIFY(mColord->isServing());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(ColordClient::isDesktopSession());
    QVERIFY(!outputName().isEmpty());
    // No network in tests: the program's update check is off before it first runs.
    QSettings().setValue(QStringLiteral("checkUpdatesAtStartup"), false);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
    QSettings().sync();
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
}

void tst_ColordRecovery::init()
{
    mColord->clearFailures();
    mColord->serve();
    mColord->setAnswerDelay(0);
    // A slow call of the last test's program, ended while it talked to colord, changes nothing here.
    QTRY_COMPARE_WITH_TIMEOUT(mColord->pendingAnswers(), 0, 30000);
    settleColord();
    QCOMPARE(DisplayServices::removeProfile(0), DisplayServices::Success);
    QVERIFY(DisplayRecoveryRecord::write({}));
    QFile::remove(QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt"));
    mColord->setProfiles(outputName(), {});
    mOwn.clear();
    mBefore.clear();
}

void tst_ColordRecovery::cleanup()
{
    mXServer->unlimitMemory();
    for (auto& process : mProcesses) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    mProcesses.clear();
    tearDownRun();
    // A start in this process may have left colord's device watch: the program starts without one, and the
    // next test's program is the only one to hear colord's announcements.
    QThreadPool::globalInstance()->waitForDone();
    delete qApp->findChild<ColordDeviceWatch*>();
}

void tst_ColordRecovery::setUsersProfile(bool own)
{
    if (own) {
        DisplayTestProfile contents;
        contents.vcgtGamma = {1.0, 1.2, 0.9};
        mOwn = IccProfileFolder::path() + QStringLiteral("Users Own.icc");
        QVERIFY(writeDisplayTestProfile(mOwn, contents));
        mColord->setProfiles(outputName(), {mOwn});
    }
    mBefore = mColord->profiles(outputName());
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), mOwn);
}

void tst_ColordRecovery::verifyColordAsFound()
{
    QCOMPARE(mColord->profiles(outputName()), mBefore);
    QCOMPARE(mColord->defaultProfile(outputName()), mOwn);
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), mOwn);
    // Desktop colour managers offer every profile of the ICC folder.
    QVERIFY(!linearCopyInstalled());
}

void tst_ColordRecovery::verifyColordLinear()
{
    QCOMPARE(QFileInfo(mColord->defaultProfile(outputName())).fileName(), LinearName);
}

void tst_ColordRecovery::interruptWhileColordAway(bool stopped)
{
    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    verifyColordLinear();
    run->kill();
    QVERIFY(run->waitForFinished(20000));

    if (stopped)
        QVERIFY(mColord->stop());
    else
        mColord->setAnswerDelay(SlowAnswerMs);
    QVERIFY(endProgram(startProgram()));
    QCOMPARE(ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key()), mOwn);
    verifyColordLinear();
}

void tst_ColordRecovery::killWhileMeasuring(bool colordRuns)
{
    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    if (colordRuns)
        verifyColordLinear();
    run->kill();
    QVERIFY(run->waitForFinished(20000));
}

void tst_ColordRecovery::loadUsersProfileOnScreen()
{
    if (mOwn.isEmpty())
        return;
    QCOMPARE(DisplayServices::setProfileAtom(0, mOwn), DisplayServices::Success);
    QVector<unsigned short> curves;
    QVERIFY(DisplayProfileUtil::extractDisplayLuts(mOwn, curves));
    QCOMPARE(DisplayServices::setVideoLut(0, curves), DisplayServices::Success);
}

QProcess* tst_ColordRecovery::start(const QString& program, const QStringList& arguments, bool readOutput)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process->setWorkingDirectory(QDir::homePath());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!readOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    mProcesses.push_back(std::move(process));
    return mProcesses.back().get();
}

QProcess* tst_ColordRecovery::measureInChild(const QString& mode)
{
    QProcess* run = start(QCoreApplication::applicationFilePath(),
                          {QString::fromLatin1(ChildArgument), mode, QDir::homePath()}, true);
    QByteArray said;
    if (!QTest::qWaitFor(
            [&] {
                return (said += run->readAllStandardOutput()).contains(linearLine()) ||
                       run->state() == QProcess::NotRunning;
            },
            180000) ||
        !said.contains(linearLine())) {
        qWarning("The child stopped with exit code %d.", run->exitCode());
        return nullptr;
    }
    return run;
}

QProcess* tst_ColordRecovery::startProgram()
{
    QFile::remove(QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt"));
    QProcess* program = start(QStringLiteral(TANDREL_RUNTIME_DIR "/TandrelStudio"), {}, false);
    const bool shown = QTest::qWaitFor(
        [program] {
            return logText().contains(QStringLiteral("Main window shown")) ||
                   program->state() == QProcess::NotRunning;
        },
        60000);
    return shown && program->state() == QProcess::Running &&
                   logText().contains(QStringLiteral("Main window shown"))
               ? program
               : nullptr;
}

bool tst_ColordRecovery::endProgram(QProcess* program)
{
    return program && ::kill(pid_t(program->processId()), SIGTERM) == 0 && program->waitForFinished(30000) &&
           program->exitStatus() == QProcess::NormalExit;
}

// An older run left the linear profile as colord's default: it is never the display's active profile, and
// the start-up recovery takes it off the monitor.
void tst_ColordRecovery::aLinearDefaultLeftInColordIsNoProfile()
{
    QString linear;
    QVERIFY(IccProfileFolder::install(QStringLiteral(TANDREL_RUNTIME_DIR "/Profiles/") + LinearName, linear));
    mColord->setProfiles(outputName(), {linear});
    DisplayServices::Status status = DisplayServices::Success;
    QCOMPARE(DisplayServices::activeProfilePath(0, &status), QString());
    QCOMPARE(status, DisplayServices::NoProfile);

    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    QVERIFY(DisplayRecoveryRecord::write({{displays.first().key(), 0, QString()}}));
    QCOMPARE(DisplayRecovery::restoreLeftBehind(), 1);
    QCOMPARE(mColord->profiles(outputName()), QStringList());
    QVERIFY(!logText().contains(LinearName));
}

void tst_ColordRecovery::cancelledAndHomeGivesColordBack_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("the user's own profile") << true;
    QTest::newRow("no profile before") << false;
}

void tst_ColordRecovery::cancelledAndHomeGivesColordBack()
{
    QFETCH(bool, own);
    setUsersProfile(own);
    measureCancelAndGoHome([] {});
    if (QTest::currentTestFailed())
        return;
    verifyColordAsFound();
}

void tst_ColordRecovery::measureCancelAndGoHome(const std::function<void()>& atHome)
{
    buildMainWindow();
    if (QTest::currentTestFailed())
        return;
    startBranches();
    calibrateCancelAndGoHome(atHome);
}

void tst_ColordRecovery::buildMainWindow()
{
    makeQuickLab();
    QVERIFY(buildController());
    // As the launcher does: Home starts the photo menu's tree again.
    const auto photoMenu = [this] {
        mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
        mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    };
    connect(mController, &WizardController::sgBranchHome, this, photoMenu);
    connect(mController, &WizardController::sgBranchCompleted, this, photoMenu);
}

void tst_ColordRecovery::calibrateAndFinish()
{
    QCOMPARE(walkToMeasuring(), 0);
    verifyColordLinear();
    QTRY_COMPARE_WITH_TIMEOUT(page(), QStringLiteral("DisplaySavePageView"), 240000);
    auto* save = qobject_cast<DisplaySavePageView*>(mWizard->pageOnScreen());
    QVERIFY(save);
    // No file of the profile's name asks to be overwritten.
    QFile::remove(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Session Run.icc"));
    save->form().txtProfileName->setText(QStringLiteral("Session Run"));
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(save->form().lblProfileSuccessful->isVisible(), 120000);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(page(), QStringLiteral("DisplayBeforeAndAfterPageView"));
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QTRY_COMPARE(page(), QStringLiteral("PhotoMenuPageView"));
}

void tst_ColordRecovery::startAfterAKillWhileColordDoesNotKnowTheMonitor()
{
    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    verifyColordLinear();
    run->kill();
    QVERIFY(run->waitForFinished(20000));

    // The start, as the program's start-up runs it, then the main window.
    mColord->removeDevice(outputName());
    buildMainWindow();
    if (QTest::currentTestFailed())
        return;
    DisplayRecovery::restoreLeftBehind();
    QVERIFY(!DisplayRecoveryRecord::read().isEmpty());
    startBranches();
    QCOMPARE(page(), QStringLiteral("PhotoMenuPageView"));
}

void tst_ColordRecovery::calibrateCancelAndGoHome(const std::function<void()>& atHome)
{
    QCOMPARE(walkToMeasuring(), 0);
    verifyColordLinear();

    QWidget* window = patchWindow();
    QVERIFY(window);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page(), QStringLiteral("DisplayDevicePositionPageView"), 60000);
    verifyColordLinear();

    QVERIFY(mWizard->home());
    QTRY_VERIFY(mWizard->openConfirmation());
    atHome();
    QVERIFY(mWizard->confirmHome());
    WizardTestDriver::settle();
    QTRY_COMPARE(page(), QStringLiteral("PhotoMenuPageView"));
}

void tst_ColordRecovery::runEndedWhileMeasuringGivesColordBack_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed, the user's own profile") << true << true;
    QTest::newRow("killed, no profile before") << false << true;
    QTest::newRow("quit, the user's own profile") << true << false;
    QTest::newRow("quit, no profile before") << false << false;
}

void tst_ColordRecovery::runEndedWhileMeasuringGivesColordBack()
{
    QFETCH(bool, own);
    QFETCH(bool, killed);
    setUsersProfile(own);

    QProcess* run = measureInChild(killed ? ChildWaits : ChildQuits);
    QVERIFY(run);
    if (killed) {
        verifyColordLinear();
        run->kill();
        QVERIFY(run->waitForFinished(20000));
        QCOMPARE(run->exitStatus(), QProcess::CrashExit);
        verifyColordLinear();
    } else {
        QVERIFY(run->waitForFinished(60000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
        verifyColordAsFound();
    }

    // The program starts again: before the photo menu shows, colord has the monitor as the user had it.
    QProcess* program = startProgram();
    QVERIFY(program);
    verifyColordAsFound();
    // What the recovery says the display runs again is never the linear profile.
    QVERIFY2(!logText().contains(LinearName), qPrintable(logText()));
    QVERIFY(endProgram(program));
    verifyColordAsFound();
}

// Killed while measuring, the program starts again while colord does not answer (stopped, or slower than a
// call waits): the screen gets the user's own back at once; colord hears it at a later start, once it
// answers again (the next login).
void tst_ColordRecovery::colordAwayAtTheRestartHearsLater_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("colord stopped, the user's own profile") << true << true;
    QTest::newRow("colord stopped, no profile before") << false << true;
    QTest::newRow("colord too slow, the user's own profile") << true << false;
    QTest::newRow("colord too slow, no profile before") << false << false;
}

void tst_ColordRecovery::colordAwayAtTheRestartHearsLater()
{
    QFETCH(bool, own);
    QFETCH(bool, stopped);
    setUsersProfile(own);
    interruptWhileColordAway(stopped);
    if (QTest::currentTestFailed())
        return;

    if (stopped)
        QVERIFY(mColord->serve());
    else
        mColord->setAnswerDelay(0);
    settleColord();
    QVERIFY(endProgram(startProgram()));
    verifyColordAsFound();
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// A termination signal while measuring, colord slow to answer: within the grace time before the forced exit
// the screen has the atom and the video LUT it had before the run. colord is slow on what changes profiles
// (as while it waits for an authorization), or on every call yet within what a call waits: then the talk
// with colord outlasts the grace and the watchdog ends the quit, so the screen is only back because it
// goes back before colord hears anything.
void tst_ColordRecovery::terminatedWithASlowColordGivesTheScreenBack_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("everyCall");
    QTest::newRow("the user's own profile") << true << false;
    QTest::newRow("no profile before") << false << false;
    QTest::newRow("every call slow, the user's own profile") << true << true;
    QTest::newRow("every call slow, no profile before") << false << true;
}

void tst_ColordRecovery::terminatedWithASlowColordGivesTheScreenBack()
{
    QFETCH(bool, own);
    QFETCH(bool, everyCall);
    setUsersProfile(own);
    loadUsersProfileOnScreen();
    const QByteArray atom = profileAtom();
    const QVector<quint16> lut = videoLut();
    QVERIFY(!lut.isEmpty());

    QProcess* run = measureInChild(ChildTerminated);
    QVERIFY(run);
    verifyColordLinear();
    QVERIFY(profileAtom() != atom);
    if (everyCall) {
        mColord->setAnswerDelay(SlowButInTimeMs);
    } else {
        mColord->setAnswerDelay(SlowAnswerMs,
                                {QStringLiteral("Get"), QStringLiteral("FindProfileByFilename"),
                                 QStringLiteral("CreateProfile"), QStringLiteral("AddProfile"),
                                 QStringLiteral("MakeProfileDefault"), QStringLiteral("RemoveProfile")});
    }
    QCOMPARE(::kill(pid_t(run->processId()), SIGTERM), 0);
    QVERIFY(run->waitForFinished(60000));
    if (everyCall) {
        // Ended by the watchdog: colord was still being told.
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 128 + SIGTERM);
    }
    QCOMPARE(profileAtom(), atom);
    QCOMPARE(videoLut(), lut);
}

// The user's own profile is deleted while colord is away, and colord, back, does not know it: the next start
// takes the linear profile off the monitor in colord and waits no longer; no start says colord does not
// answer.
void tst_ColordRecovery::anOriginalColordDoesNotKnowIsNoLongerWaitedFor()
{
    setUsersProfile(true);
    interruptWhileColordAway(true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::remove(mOwn));
    mColord->forget(mOwn);
    QVERIFY(mColord->serve());

    QVERIFY(endProgram(startProgram()));
    QCOMPARE(mColord->profiles(outputName()), QStringList());
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QVERIFY2(!logText().contains(QStringLiteral("colord does not answer")), qPrintable(logText()));
    QVERIFY2(logText().contains(QStringLiteral("colord does not know %1").arg(mOwn)), qPrintable(logText()));

    QVERIFY(endProgram(startProgram()));
    QCOMPARE(mColord->profiles(outputName()), QStringList());
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QVERIFY2(!logText().contains(QStringLiteral("colord does not answer")), qPrintable(logText()));
}

// While colord is away the user makes another profile the monitor's default there: the next start leaves
// it the default and only takes the linear profile off.
void tst_ColordRecovery::aDefaultChosenInColordSinceStays()
{
    setUsersProfile(true);
    interruptWhileColordAway(true);
    if (QTest::currentTestFailed())
        return;
    const QString chosen = QDir::homePath() + QStringLiteral("/Chosen sRGB.icc");
    QVERIFY(writeDisplayTestProfile(chosen, DisplayTestProfile()));
    mColord->makeDefault(outputName(), chosen);
    QVERIFY(mColord->serve());

    QVERIFY(endProgram(startProgram()));
    QCOMPARE(mColord->defaultProfile(outputName()), chosen);
    QCOMPARE(mColord->profiles(outputName()), QStringList({chosen, mOwn}));
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QVERIFY2(!logText().contains(QStringLiteral("colord does not answer")), qPrintable(logText()));
    QVERIFY2(logText().contains(QStringLiteral("that choice stays")), qPrintable(logText()));

    QVERIFY(endProgram(startProgram()));
    QCOMPARE(mColord->defaultProfile(outputName()), chosen);
}

// colord answers one call with an error while the program gives the monitor its profile: at Home after
// Cancel, at quit (a termination signal), when the save page installs the run's profile, or at the start
// after a kill; or it answers calls as done without doing them. The program tells colord again at the next
// start, which leaves no linear profile there; Home and quit log what colord did not take, as installs and
// starts do.
void tst_ColordRecovery::aCallColordFailsOnceIsMadeGoodAtTheNextStart_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("ignored");
    for (const char* call : {"RemoveProfile", "MakeProfileDefault", "AddProfile"}) {
        for (const char* moment : {"home", "quit", "install", "restart"})
            QTest::addRow("%s at %s", call, moment)
                << QStringList{QString::fromLatin1(call)} << QString::fromLatin1(moment) << false;
    }
    for (const char* moment : {"home", "quit", "restart"})
        QTest::addRow("RemoveProfile answered but not done at %s", moment)
            << QStringList{QStringLiteral("RemoveProfile")} << QString::fromLatin1(moment) << true;
    QTest::newRow("AddProfile and MakeProfileDefault answered but not done at install")
        << QStringList{QStringLiteral("AddProfile"), QStringLiteral("MakeProfileDefault")}
        << QStringLiteral("install") << true;
}

void tst_ColordRecovery::aCallColordFailsOnceIsMadeGoodAtTheNextStart()
{
    QFETCH(QStringList, calls);
    QFETCH(QString, moment);
    QFETCH(bool, ignored);
    const auto fail = [&] {
        for (const QString& call : std::as_const(calls)) {
            if (ignored)
                mColord->ignoreCalls(call, 1);
            else
                mColord->failCalls(call, 1);
        }
    };
    setUsersProfile(true);
    QStringList expected{mOwn};
    if (moment == QLatin1String("home")) {
        measureCancelAndGoHome(fail);
    } else if (moment == QLatin1String("quit")) {
        QProcess* run = measureInChild(ChildTerminated);
        QVERIFY(run);
        fail();
        QCOMPARE(::kill(pid_t(run->processId()), SIGTERM), 0);
        QVERIFY(run->waitForFinished(60000));
    } else if (moment == QLatin1String("install")) {
        // As the save page does, on the keeper's display made linear for measuring.
        DisplayIdLookup lookup;
        DisplayProfileKeeper keeper;
        DisplayProfileManager manager(lookup, nullptr, nullptr, &keeper);
        QVERIFY(keeper.keepOriginal(0, mOwn));
        QVERIFY(manager.InstallActivateMonitorProfile(
            QStringLiteral(TANDREL_RUNTIME_DIR "/Profiles/") + LinearName, 0));
        verifyColordLinear();
        const QString made = QDir::homePath() + QStringLiteral("/Lab Run.icc");
        QVERIFY(writeDisplayTestProfile(made, DisplayTestProfile()));
        fail();
        manager.storeNewProfileByName(made);
        QVERIFY(manager.InstallActivateMonitorProfile(made, 0));
        expected.prepend(ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key()));
    } else {
        QProcess* run = measureInChild(ChildWaits);
        QVERIFY(run);
        run->kill();
        QVERIFY(run->waitForFinished(20000));
        fail();
        QVERIFY(endProgram(startProgram()));
    }
    if (QTest::currentTestFailed())
        return;
    // What colord still has to hear of a Home or a quit is in the log of that session.
    if (!DisplayRecoveryRecord::read().isEmpty() &&
        (moment == QLatin1String("home") || moment == QLatin1String("quit"))) {
        const QString log = moment == QLatin1String("home") ? ownLogText() : logText();
        QVERIFY2(log.contains(QStringLiteral("colord did not take the profile of display index 0")),
                 qPrintable(log));
    }

    mColord->clearFailures();
    QVERIFY(endProgram(startProgram()));
    QCOMPARE(mColord->profiles(outputName()), expected);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// colord's policy does not let the program change the monitor's profiles: each start tries again and logs
// colord's answer, and the user is told once, after several starts, what is left there: the linear
// profile, or, where colord took that off, only the user's own not given back. A user who calibrates in
// every session is told all the same. Once colord lets it, the monitor is as the user had it.
void tst_ColordRecovery::aColordThatKeepsRefusingIsToldOfOnce_data()
{
    QTest::addColumn<bool>("linearTakenOff");
    QTest::addColumn<bool>("calibrates");
    QTest::newRow("the linear profile stays") << false << false;
    QTest::newRow("the linear profile off, the user's own refused") << true << false;
    QTest::newRow("the linear profile stays, a calibration in every session") << false << true;
}

void tst_ColordRecovery::aColordThatKeepsRefusingIsToldOfOnce()
{
    QFETCH(bool, linearTakenOff);
    QFETCH(bool, calibrates);
    setUsersProfile(true);
    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    run->kill();
    QVERIFY(run->waitForFinished(20000));
    const QString notAllowed = QStringLiteral("org.freedesktop.ColorManager.NotAllowed");
    mColord->failCalls(QStringLiteral("MakeProfileDefault"), -1, notAllowed);
    if (linearTakenOff) {
        // colord no longer knows the user's own and does not let it be added.
        mColord->forget(mOwn);
        mColord->failCalls(QStringLiteral("AddProfile"), -1, notAllowed);
    } else {
        mColord->failCalls(QStringLiteral("RemoveProfile"), -1, notAllowed);
    }
    QVERIFY(endProgram(startProgram()));
    QVERIFY(!DisplayRecoveryRecord::read().isEmpty());
    QVERIFY2(logText().contains(notAllowed), qPrintable(logText()));
    QCOMPARE(linearListed(mColord->profiles(outputName())), !linearTakenOff);

    // The starts after it, as the program's start-up runs them, each followed by the photo menu.
    buildMainWindow();
    bool told = false;
    for (int start = 0; start < 4; ++start) {
        DisplayRecovery::restoreLeftBehind();
        QVERIFY(!DisplayRecoveryRecord::read().isEmpty());
        startBranches();
        QCOMPARE(page(), QStringLiteral("PhotoMenuPageView"));
        QMessageBox* notice = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("recoveryNotice"))
                notice = qobject_cast<QMessageBox*>(window);
        }
        if (notice) {
            QVERIFY(!told);
            QVERIFY2(notice->text().contains(DisplayServices::displays(nullptr).first().name) &&
                         notice->text().contains(LinearName) == !linearTakenOff &&
                         notice->text().contains(QFileInfo(mOwn).fileName()) == linearTakenOff,
                     qPrintable(notice->text()));
            notice->close();
            told = true;
        }
        if (calibrates) {
            calibrateCancelAndGoHome([] {});
            if (QTest::currentTestFailed())
                return;
            // Home logs what colord did not take, as a start does.
            QVERIFY2(
                ownLogText().contains(QStringLiteral("colord did not take the profile of display index 0")),
                qPrintable(ownLogText()));
        }
    }
    QVERIFY(told);

    mColord->clearFailures();
    DisplayRecovery::restoreLeftBehind();
    QCOMPARE(mColord->profiles(outputName()), QStringList{mOwn});
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// At the start after a kill colord does not know the monitor yet, as before the session's colour daemon
// registers the screens: the monitor gets its profile back there once colord announces it, or at a later
// start.
void tst_ColordRecovery::aMonitorColordKnowsOnlyLaterIsPutBackThen_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("announced");
    QTest::newRow("announced, the user's own profile") << true << true;
    QTest::newRow("announced, no profile before") << false << true;
    QTest::newRow("known at a later start, the user's own profile") << true << false;
}

void tst_ColordRecovery::aMonitorColordKnowsOnlyLaterIsPutBackThen()
{
    QFETCH(bool, own);
    QFETCH(bool, announced);
    setUsersProfile(own);
    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    verifyColordLinear();
    run->kill();
    QVERIFY(run->waitForFinished(20000));

    mColord->removeDevice(outputName());
    QProcess* program = startProgram();
    QVERIFY(program);
    QVERIFY(!DisplayRecoveryRecord::read().isEmpty());
    if (!announced)
        QVERIFY(endProgram(program));
    mColord->addDevice(outputName());
    if (announced) {
        QTRY_COMPARE_WITH_TIMEOUT(mColord->profiles(outputName()), mBefore, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(DisplayRecoveryRecord::read().isEmpty(), 20000);
        // The program did it in that session, on colord's announcement, not a start after it.
        QVERIFY2(logText().contains(QStringLiteral("colord has the profile of display index 0 back.")),
                 qPrintable(logText()));
        QVERIFY(endProgram(program));
    } else {
        verifyColordLinear();
        QVERIFY(endProgram(startProgram()));
    }
    verifyColordAsFound();
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// Killed while measuring; at the next start colord does not know the monitor yet, and in that session the
// user calibrates again: Cancel and Home, or a finished run. colord still does not know the monitor then;
// once it announces it, it gets what the display has: the user's own, or none, or the new profile, and
// never keeps the linear profile, also at later starts.
void tst_ColordRecovery::aRunInTheSessionWaitsWithTheLeftEntryForTheMonitor_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("finished");
    QTest::newRow("Cancel and Home, the user's own profile") << true << false;
    QTest::newRow("Cancel and Home, no profile before") << false << false;
    QTest::newRow("finished, the user's own profile before") << true << true;
}

void tst_ColordRecovery::aRunInTheSessionWaitsWithTheLeftEntryForTheMonitor()
{
    QFETCH(bool, own);
    QFETCH(bool, finished);
    setUsersProfile(own);
    startAfterAKillWhileColordDoesNotKnowTheMonitor();
    if (QTest::currentTestFailed())
        return;
    if (finished)
        calibrateAndFinish();
    else
        calibrateCancelAndGoHome([] {});
    if (QTest::currentTestFailed())
        return;
    verifyColordLinear();
    QVERIFY(!DisplayRecoveryRecord::read().isEmpty());

    const QString expected =
        finished ? ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key()) : mOwn;
    if (finished)
        QCOMPARE(QFileInfo(expected).fileName(), QStringLiteral("Session Run.icc"));
    mColord->addDevice(outputName());
    QTRY_COMPARE_WITH_TIMEOUT(mColord->defaultProfile(outputName()), expected, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(DisplayRecoveryRecord::read().isEmpty(), 20000);
    for (int start = 0; start < 3; ++start) {
        if (start > 0)
            QVERIFY(endProgram(startProgram()));
        QCOMPARE(mColord->defaultProfile(outputName()), expected);
        QVERIFY2(!linearListed(mColord->profiles(outputName())),
                 qPrintable(mColord->profiles(outputName()).join(QLatin1Char(' '))));
        if (!finished)
            QCOMPARE(mColord->profiles(outputName()), mBefore);
    }
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// colord, slow to answer, announces a device that is not the monitor the record waits for, then the monitor:
// the window goes on answering all along, colord is asked nothing for the other device but whether it is
// the monitor, and the monitor gets its profile back in that session.
void tst_ColordRecovery::aMonitorAnnouncedToASlowColordIsPutBackWhileTheWindowAnswers()
{
    setUsersProfile(true);
    startAfterAKillWhileColordDoesNotKnowTheMonitor();
    if (QTest::currentTestFailed())
        return;

    // The window's turns: the longest wait between two of them while colord is slow.
    QElapsedTimer sinceTurn;
    qint64 longestWait = 0;
    QTimer turns;
    turns.setInterval(20);
    connect(&turns, &QTimer::timeout, this,
            [&] { longestWait = std::max(longestWait, sinceTurn.restart()); });
    mColord->setAnswerDelay(SlowButInTimeMs,
                            {QStringLiteral("FindDeviceByProperty"), QStringLiteral("AddProfile"),
                             QStringLiteral("MakeProfileDefault"), QStringLiteral("RemoveProfile")});
    // colord knows the monitor already; its announcement comes after the other device's.
    mColord->learnDevice(outputName());
    const qsizetype before = mColord->calls().size();
    sinceTurn.start();
    turns.start();
    mColord->addDevice(QStringLiteral("DP-9"));
    const QString lookUp = QStringLiteral("FindDeviceByProperty XRANDR_name %1").arg(outputName());
    QTRY_VERIFY_WITH_TIMEOUT(mColord->calls().mid(before).contains(lookUp) && mColord->pendingAnswers() == 0,
                             20000);
    const QStringList forOther = mColord->calls().mid(before);
    QVERIFY2(std::all_of(
                 forOther.cbegin(), forOther.cend(),
                 [](const QString& call) { return call.startsWith(QLatin1String("FindDeviceByProperty")); }),
             qPrintable(forOther.join(QLatin1Char('\n'))));
    verifyColordLinear();

    mColord->announceDevice(outputName());
    QTRY_COMPARE_WITH_TIMEOUT(mColord->profiles(outputName()), mBefore, 90000);
    QTRY_VERIFY_WITH_TIMEOUT(DisplayRecoveryRecord::read().isEmpty(), 20000);
    turns.stop();
    // A call answered this late on the window's thread would keep it waiting as long.
    QVERIFY2(longestWait < 1000, qPrintable(QString::number(longestWait)));
}

// The user's own profile lives outside the ICC folder, which may hold another file of its name: putting the
// original back leaves that file as it was, and colord lists the original once, as before.
void tst_ColordRecovery::anOriginalOutsideTheIccFolderComesBackAsItWas_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("sameNameInFolder");
    QTest::newRow("home, a file of its name in the folder") << false << true;
    QTest::newRow("killed and started again, a file of its name in the folder") << true << true;
    QTest::newRow("home") << false << false;
    QTest::newRow("killed and started again") << true << false;
}

void tst_ColordRecovery::anOriginalOutsideTheIccFolderComesBackAsItWas()
{
    QFETCH(bool, killed);
    QFETCH(bool, sameNameInFolder);
    DisplayTestProfile usersOwn;
    usersOwn.vcgtGamma = {1.0, 1.2, 0.9};
    const QString folder = QDir::homePath() + QStringLiteral("/My Profiles/");
    QVERIFY(QDir().mkpath(folder));
    mOwn = folder + QStringLiteral("Users Own.icc");
    QVERIFY(writeDisplayTestProfile(mOwn, usersOwn));
    const QString sameName = IccProfileFolder::path() + QStringLiteral("Users Own.icc");
    QFile::remove(sameName);
    if (sameNameInFolder)
        QVERIFY(writeDisplayTestProfile(sameName, DisplayTestProfile()));
    const QByteArray sameNameBytes = fileContents(sameName);
    const QByteArray ownBytes = fileContents(mOwn);
    QVERIFY(sameNameBytes != ownBytes);
    mColord->setProfiles(outputName(), {mOwn});
    mBefore = mColord->profiles(outputName());
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), mOwn);

    if (killed) {
        QProcess* run = measureInChild(ChildWaits);
        QVERIFY(run);
        run->kill();
        QVERIFY(run->waitForFinished(20000));
        QVERIFY(endProgram(startProgram()));
    } else {
        measureCancelAndGoHome([] {});
    }
    if (QTest::currentTestFailed())
        return;

    if (sameNameInFolder)
        QCOMPARE(fileContents(sameName), sameNameBytes);
    QCOMPARE(profileAtom(), ownBytes);
    const QString remembered =
        ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key());
    QCOMPARE(fileContents(remembered), ownBytes);
    QCOMPARE(mColord->profiles(outputName()), mBefore);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QFile::remove(sameName);
}

// Another tool set the user's profile only as the root window's atom, as large as the record keeps. At the
// start after a kill the X server is short of memory and does not take it back: the original is set aside
// beside the record, the log says why and the photo menu tells the user, once. A further start has
// nothing left to try.
QByteArray tst_ColordRecovery::setLargestAtomOnlyOriginal()
{
    DisplayTestProfile usersOwn;
    const QString path = QDir::home().filePath(QStringLiteral("Other Tool.icc"));
    if (!writeDisplayTestProfile(path, usersOwn))
        return QByteArray();
    QByteArray bytes = fileContents(path);
    bytes.append(QByteArray(DisplayRecoveryRecord::MaximumOriginalData - bytes.size(), 'x'));
    const QByteArray atom = DisplayServices::iccProfileAtom(0);
    if (!OtherXClient::setRootProperty(QString(), atom, bytes, QByteArrayLiteral("CARDINAL")))
        return QByteArray();
    return bytes;
}

void tst_ColordRecovery::anOriginalTheXServerDoesNotTakeBackIsSetAsideOnce()
{
    const QByteArray bytes = setLargestAtomOnlyOriginal();
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), QString());

    QProcess* run = measureInChild(ChildWaits);
    QVERIFY(run);
    run->kill();
    QVERIFY(run->waitForFinished(20000));
    QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().originalData, bytes);

    const QString why =
        QStringLiteral("the X server did not take its original profile (%1 bytes)").arg(bytes.size());
    const QString name = DisplayServices::displays(nullptr).first().name;
    makeQuickLab();
    QVERIFY(buildController());
    for (int start = 0; start < 2; ++start) {
        QVERIFY(mXServer->limitMemory(XServerHeadroom));
        const int restored = DisplayRecovery::restoreLeftBehind();
        QVERIFY(mXServer->unlimitMemory());
        QCOMPARE(restored, 0);
        QVERIFY(DisplayRecoveryRecord::read().isEmpty());
        QCOMPARE(ownLogText().count(why), 1);
        // No part of the original stays on the screen, as the log says.
        QCOMPARE(profileAtom(), QByteArray());
        QVERIFY2(
            ownLogText().contains(why + QStringLiteral(" into the root window's profile atom. The display "
                                                       "has no profile now;")),
            qPrintable(ownLogText()));

        startBranches();
        QCOMPARE(page(), QStringLiteral("PhotoMenuPageView"));
        QMessageBox* notice = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("recoveryNotice"))
                notice = qobject_cast<QMessageBox*>(window);
        }
        QCOMPARE(notice != nullptr, start == 0);
        if (notice) {
            QVERIFY2(notice->text().contains(name), qPrintable(notice->text()));
            notice->close();
        }
    }

    const QDir folder = QFileInfo(DisplayRecoveryRecord::storeFile()).dir();
    const QStringList aside =
        folder.entryList({QStringLiteral("DisplayRecovery.json.not-put-back-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY(fileContents(folder.filePath(aside.first())).contains(bytes.toBase64()));
    QVERIFY(QFile::remove(folder.filePath(aside.first())));
}

// The program installed a profile of a calibration once and remembers it; the user chose another profile in
// the desktop's colour settings since (colord's default and the root window's atom), or took every profile
// off the screen. A run that ends by Home, or is killed while measuring and started again, gives the screen
// what the user chose, not the profile the program remembers; so does a run killed while colord is away,
// from the root window's atom.
void tst_ColordRecovery::theOriginalIsWhatTheScreenHasNotTheProgramsOwn_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("colordAway");
    QTest::newRow("another profile chosen, home") << true << false << false;
    QTest::newRow("another profile chosen, killed and started again") << true << true << false;
    QTest::newRow("every profile taken off, home") << false << false << false;
    QTest::newRow("every profile taken off, killed and started again") << false << true << false;
    QTest::newRow("another profile chosen, colord away, killed and started again") << true << true << true;
}

void tst_ColordRecovery::theOriginalIsWhatTheScreenHasNotTheProgramsOwn()
{
    QFETCH(bool, chosen);
    QFETCH(bool, killed);
    QFETCH(bool, colordAway);
    DisplayTestProfile earlierRun;
    earlierRun.vcgtGamma = {0.9, 1.0, 1.1};
    const QString earlier = QDir::homePath() + QStringLiteral("/Earlier Run.icc");
    QVERIFY(writeDisplayTestProfile(earlier, earlierRun));
    QString installed;
    QCOMPARE(DisplayServices::installAndActivate(earlier, 0, &installed), DisplayServices::Success);
    QVERIFY(DisplayServices::tellColord(0, installed));
    QCOMPARE(ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key()), installed);

    if (chosen) {
        DisplayTestProfile choice;
        choice.vcgtGamma = {1.0, 1.2, 0.9};
        mOwn = IccProfileFolder::path() + QStringLiteral("Desktop Choice.icc");
        QVERIFY(writeDisplayTestProfile(mOwn, choice));
        mColord->makeDefault(outputName(), mOwn);
        QVERIFY(OtherXClient::setRootProperty(QString(), DisplayServices::iccProfileAtom(0),
                                              fileContents(mOwn), QByteArrayLiteral("CARDINAL")));
    } else {
        mColord->setProfiles(outputName(), {});
        QCOMPARE(DisplayServices::setProfileAtom(0, QString()), DisplayServices::Success);
    }
    const QByteArray atom = profileAtom();
    mBefore = mColord->profiles(outputName());
    if (colordAway)
        QVERIFY(mColord->stop());

    if (killed) {
        killWhileMeasuring(!colordAway);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(endProgram(startProgram()));
    } else {
        measureCancelAndGoHome([] {});
    }
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(profileAtom(), atom);
    if (colordAway)
        return;
    QCOMPARE(mColord->profiles(outputName()), mBefore);
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), mOwn);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

// Killed while measuring, the program starts again only after the user took every profile off the screen in
// the desktop's colour settings (colord lists none for the monitor, not even the linear one, and the desktop
// takes the root window's atom away): no profile is the user's choice and stays, also where a start in
// between, while colord was away, gave the screen its profile back and only colord still waited.
void tst_ColordRecovery::noProfileChosenAfterAKillStays_data()
{
    QTest::addColumn<bool>("startWhileColordAway");
    QTest::newRow("killed while measuring") << false;
    QTest::newRow("killed, then a start while colord was away") << true;
}

void tst_ColordRecovery::noProfileChosenAfterAKillStays()
{
    QFETCH(bool, startWhileColordAway);
    setUsersProfile(true);
    if (startWhileColordAway) {
        interruptWhileColordAway(true);
        QVERIFY(mColord->serve());
    } else {
        killWhileMeasuring(true);
    }
    if (QTest::currentTestFailed())
        return;
    mColord->setProfiles(outputName(), {});
    QCOMPARE(DisplayServices::setProfileAtom(0, QString()), DisplayServices::Success);

    for (int start = 0; start < 2; ++start) {
        QVERIFY(endProgram(startProgram()));
        QCOMPARE(mColord->profiles(outputName()), QStringList());
        QCOMPARE(profileAtom(), QByteArray());
        QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), QString());
        QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    }
}

// The run ends while the X server is short of memory and does not take the atom-only original back: no
// part of it stays on the screen, the log says the display has no profile now, and the original waits on
// record for a later start.
void tst_ColordRecovery::anOriginalTheXServerDoesNotTakeAtTheEndLeavesNoAtom_data()
{
    QTest::addColumn<bool>("terminated");
    QTest::newRow("Cancel and Home") << false;
    QTest::newRow("termination signal") << true;
}

void tst_ColordRecovery::anOriginalTheXServerDoesNotTakeAtTheEndLeavesNoAtom()
{
    QFETCH(bool, terminated);
    const QByteArray bytes = setLargestAtomOnlyOriginal();
    QVERIFY(!bytes.isEmpty());

    QString log;
    if (terminated) {
        QProcess* run = measureInChild(ChildTerminated);
        QVERIFY(run);
        QVERIFY(mXServer->limitMemory(XServerHeadroom));
        QCOMPARE(::kill(pid_t(run->processId()), SIGTERM), 0);
        QVERIFY(run->waitForFinished(60000));
        QVERIFY(mXServer->unlimitMemory());
        log = logText();
    } else {
        measureCancelAndGoHome([this] { QVERIFY(mXServer->limitMemory(XServerHeadroom)); });
        QVERIFY(mXServer->unlimitMemory());
        if (QTest::currentTestFailed())
            return;
        log = ownLogText();
    }

    QCOMPARE(profileAtom(), QByteArray());
    QVERIFY2(
        log.contains(QStringLiteral("The X server did not take the profile of display index 0 (%1 bytes) "
                                    "into the root window's profile atom; the display has no profile now.")
                         .arg(bytes.size())),
        qPrintable(log));
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().originalData, bytes);
}

// The save page installs a profile, large, while the X server is short of memory: the profile is the
// display's all the same, no part of it stays in the screen's atom, and the log says so.
void tst_ColordRecovery::aProfileTheXServerDoesNotTakeOnInstallLeavesNoAtom()
{
    const QString made = QDir::homePath() + QStringLiteral("/Large Lab Run.icc");
    QVERIFY(writeDisplayTestProfile(made, DisplayTestProfile()));
    QFile file(made);
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.write(QByteArray(DisplayRecoveryRecord::MaximumOriginalData - file.size(), 'x')) > 0);
    file.close();

    DisplayIdLookup lookup;
    DisplayProfileManager manager(lookup, nullptr, nullptr, nullptr);
    QVERIFY(mXServer->limitMemory(XServerHeadroom));
    const bool installed = manager.InstallActivateMonitorProfile(made, 0);
    QVERIFY(mXServer->unlimitMemory());
    QVERIFY(installed);

    const QString remembered =
        ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).first().key());
    QCOMPARE(fileContents(remembered), fileContents(made));
    QCOMPARE(profileAtom(), QByteArray());
    const QString log = ownLogText();
    QVERIFY2(
        log.contains(QStringLiteral("The profile %1 is installed for display index 0, but the X server did "
                                    "not take it into the root window's profile atom: the atom has no "
                                    "profile now.")
                         .arg(made)),
        qPrintable(log));
    QVERIFY(QFile::remove(remembered));
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], ChildArgument) == 0) {
        useParentHome(QByteArray(argv[3]));
        const bool terminated = ChildTerminated == QLatin1String(argv[2]);
        if (terminated)
            TerminationSignalHandler::install();
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        std::unique_ptr<TerminationSignalHandler> handler;
        if (terminated)
            handler = std::make_unique<TerminationSignalHandler>();
        MeasuringRunFixture run;
        return run.runAsChild(ChildQuits == QLatin1String(argv[2]), terminated);
    }
    // A listing (as the check of test groups asks for) runs no test function: no desktop for it.
    if (onlyListsTests(argc, argv)) {
        tst_ColordRecovery test(nullptr, nullptr);
        return QTest::qExec(&test, argc, argv);
    }
    // A desktop session of the test's own: the children and the program started again share it.
    PrivateXServer xServer;
    PrivateSystemBus systemBus;
    if (xServer.display().isEmpty() || systemBus.address().isEmpty()) {
        std::fputs("Xvfb or dbus-daemon could not be started.\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", xServer.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus.address().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    ColorManagerStandIn colord(systemBus.address());
    tst_ColordRecovery test(&colord, &xServer);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ColordRecovery.moc"
