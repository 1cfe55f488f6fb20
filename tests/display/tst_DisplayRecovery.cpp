// A display run that ends while the display is linear for measuring: the program's own trees in the main
// window walk from the photo menu to the measuring page in a child process, which is then killed (or quits);
// the program started again afterwards finds the display as the user had it. Killed on the before/after
// page while Before shows, the display comes back with the run's new profile. Everything is checked from
// outside the processes that ran: the remembered-profile store, the recovery record, the main log and,
// under a real X server, the root window's _ICC_PROFILE atom.
#include "../colour/support/DisplayTestProfiles.h"
#include "DisplayRunFixture.h"
#include "OtherXClient.h"
#include "ParentHome.h"

#include "ActiveDisplayProfiles.h"
#include "DisplayBeforeAndAfterPageView.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayProfileKeeper.h"
#include "DisplayRecovery.h"
#include "DisplayRecoveryRecord.h"
#include "DisplaySavePageView.h"
#include "DisplayServices.h"
#include "IccProfileFolder.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "ProfileFileUtility.h"
#include "RandrSession.h"
#include "VideoLutSinkRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

const char* const ChildArgument = "--walk-to-measuring";
const QString ChildQuits = QStringLiteral("quit");
const QString ChildWaits = QStringLiteral("wait");
const QString ChildCompares = QStringLiteral("compare");
const QString ChildCancelsAndGoesHome = QStringLiteral("cancel-home");
const QString ChildCancelsAndQuits = QStringLiteral("cancel-quit");
// Next on the placement page is refused: the child says the page's explanation on one line and ends.
const QString ChildTellsWhyNotMeasuring = QStringLiteral("refused");
// Not a child's mode: killed while measuring, the start-up recovery then runs in the test itself.
const QString KilledRecoveredHere = QStringLiteral("killed-recovered-here");
const QByteArray LinearLine = QByteArrayLiteral("display linear");
const QByteArray BeforeLine = QByteArrayLiteral("before shown");
const QByteArray HomeLine = QByteArrayLiteral("photo menu shown");
const QString NewProfileName = QStringLiteral("Lab Run");

const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
const QString SavePage = QStringLiteral("DisplaySavePageView");
const QString ComparisonPage = QStringLiteral("DisplayBeforeAndAfterPageView");
const QString PatchWindow = QStringLiteral("DisplayMeasurePatchesPage");

QString className(const QObject* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}

QWidget* patchWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == PatchWindow)
            return window;
    }
    return nullptr;
}

bool patchWindowShown()
{
    return patchWindow() != nullptr;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString displayKey()
{
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    return displays.isEmpty() ? QString() : displays.first().key();
}

// A profile of `size` bytes (as written when 0): the rest is a private text tag.
bool writeProfileOfSize(const QString& path, DisplayTestProfile profile, int size)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!writeDisplayTestProfile(path, profile))
            return false;
        const qint64 missing = size - QFileInfo(path).size();
        if (size == 0 || missing == 0)
            return true;
        if (qint64(profile.cxf.size()) + missing < 0)
            return false;
        profile.cxf.resize(size_t(qint64(profile.cxf.size()) + missing), 'x');
    }
    return false;
}

// The child: the user starts a display run and the display goes linear for the patches.
class MeasuringRun : public DisplayRunFixture
{
public:
    // Says LinearLine on stdout once the patches are measured; then quits through the application when
    // asked to, else goes on until it is killed. Comparing, the run goes on to the before/after page, says
    // BeforeLine once Before is pressed there and goes on until it is killed. Cancelling or going home, the
    // run leaves for the photo menu (through Cancel in the patch window, or Home at once), says HomeLine
    // and goes on until it is killed.
    int run(const QString& mode)
    {
        BrondoSettings::getInstance()->setValue(
            QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
        makeQuickLab();
        // Under a real X server the run's video LUTs go to the X server, as on a user's desktop.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            VideoLutSinkRegistry::unregisterSink(VideoLutSinkRegistry::sink().get());
        if (!buildController())
            return 2;
        // As the launcher does: Home starts the photo menu's tree again.
        connect(mController, &WizardController::sgBranchHome, this, [this] {
            mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
            mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
        });
        startBranches();
        auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
        if (!menu)
            return 3;
        QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        for (int step = 0; step < 10 && page() != PlacementPage; ++step) {
            if (page() == CalibrationPage && !calibrateOnThePage())
                return 4;
            if (!mWizard->next())
                return 5;
        }
        if (mode == ChildTellsWhyNotMeasuring)
            return tellWhyNotMeasuring();
        if (page() != PlacementPage || !mWizard->next() || !QTest::qWaitFor(patchWindowShown, 60000))
            return 6;
        if (mode == ChildCompares) {
            const int compared = pressBefore();
            if (compared != 0)
                return compared;
            say(BeforeLine);
        } else if (mode == ChildCancelsAndGoesHome || mode == ChildCancelsAndQuits) {
            const int left = cancelMeasuring(mode == ChildCancelsAndGoesHome);
            if (left != 0)
                return left;
            if (mode == ChildCancelsAndGoesHome)
                say(HomeLine);
        } else {
            say(LinearLine);
        }
        if (mode == ChildQuits || mode == ChildCancelsAndQuits)
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        const int status = QApplication::exec();
        tearDownRun();
        return status;
    }

private:
    static void say(const QByteArray& line)
    {
        std::fputs(line.constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    // Next on the placement page leaves the display as it is and explains why on the page.
    int tellWhyNotMeasuring()
    {
        if (page() != PlacementPage || !mWizard->next())
            return 17;
        WizardTestDriver::settle();
        auto* problem = mWizard->pageOnScreen()->findChild<QLabel*>(QStringLiteral("lblRecordProblem"));
        if (page() != PlacementPage || patchWindowShown() || !problem || !problem->isVisible())
            return 18;
        say(problem->text().toUtf8());
        tearDownRun();
        return 0;
    }

    // The patches measured, the profile saved, on to the comparison and Before pressed.
    int pressBefore()
    {
        if (!QTest::qWaitFor([this] { return page() == SavePage; }, 240000))
            return 7;
        auto* save = qobject_cast<DisplaySavePageView*>(mWizard->pageOnScreen());
        save->form().txtProfileName->setText(NewProfileName);
        QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
        if (!QTest::qWaitFor([save] { return save->form().lblProfileSuccessful->isVisible(); }, 120000))
            return 8;
        if (!mWizard->next())
            return 9;
        WizardTestDriver::settle();
        auto* compare = qobject_cast<DisplayBeforeAndAfterPageView*>(mWizard->pageOnScreen());
        if (!compare)
            return 10;
        QTest::mouseClick(compare->form().btnBefore, Qt::LeftButton);
        return compare->form().btnBefore->isChecked() ? 0 : 11;
    }

    // Cancel in the patch window: the placement page again, the display still linear; then Home and its
    // confirmation when asked to.
    int cancelMeasuring(bool home)
    {
        auto* button = patchWindow()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        if (!button)
            return 12;
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return page() == PlacementPage && !patchWindowShown(); }, 60000))
            return 13;
        if (!home)
            return 0;
        if (!mWizard->home() ||
            !QTest::qWaitFor([this] { return mWizard->openConfirmation() != nullptr; }, 10000))
            return 14;
        if (!mWizard->confirmHome())
            return 15;
        return QTest::qWaitFor([this] { return page() == PhotoMenuPage; }, 60000) ? 0 : 16;
    }

private:
    QString page() const { return className(mWizard->pageOnScreen()); }
};

} // namespace

class tst_DisplayRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aDisplayNotConnectedWaitsForALaterStart();
    void runEndedWhileMeasuringLeavesTheDisplayAsFound_data();
    void runEndedWhileMeasuringLeavesTheDisplayAsFound();
    void runKilledOnBeforeKeepsTheNewProfile();
    void aFailedPutBackWaitsThroughTheNextRun();
    void aDamagedRecordLeavesNoLinearProfile_data();
    void aDamagedRecordLeavesNoLinearProfile();
    void anOriginalOnlyTheAtomHeldComesBack_data();
    void anOriginalOnlyTheAtomHeldComesBack();
    void anOriginalTooLargeToKeepIsToldSo();

private:
    // The child walks to the patches and is killed there: the display runs the linear profile.
    void killWhileMeasuring();
    // The child in `mode`, once it has said `line` (the test fails when it ends or times out first).
    QProcess* childSaying(const QString& mode, const QByteArray& line, int timeoutMs);
    // The program started again (mProgram), its main window shown; then ended as the desktop ends it.
    void startProgram();
    void endProgram();

    // The process's output is read only when asked for; else it goes nowhere, so that it never blocks.
    QProcess* start(const QString& program, const QStringList& arguments, bool readOutput);
    QString log() const;
    // The program started again, until its main window shows; null when it did not get there.
    QProcess* restartProgram();
    // What the user had: the profile installed for the display, or none at all; the atom, where X11 runs,
    // with those bytes of that type.
    void verifyDisplayAsFound(const QString& installed, const QByteArray& bytes,
                              const QByteArray& type = QByteArrayLiteral("CARDINAL"));
    // The video LUT read from the X server.
    void verifyVideoLut(const QVector<unsigned short>& expected);
    // The program's start logged its put-back as what it is: the original back in the root window's atom.
    void verifyPutBackToTheAtomLogged();

    QTemporaryDir mScratch;
    std::vector<std::unique_ptr<QProcess>> mProcesses;
    QProcess* mProgram = nullptr;
};

void tst_DisplayRecovery::initTestCase()
{
    QVERIFY(mScratch.isValid());
    QVERIFY(!displayKey().isEmpty());
    // Under a real X server the root window's atom is checked too.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QVERIFY(RandrSession::open());
    // No network in tests: the program's update check is off before it first runs.
    QSettings().setValue(QStringLiteral("checkUpdatesAtStartup"), false);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
    QSettings().sync();
}

void tst_DisplayRecovery::init()
{
    QVERIFY(DisplayServices::removeProfile(0) == DisplayServices::Success);
    QVERIFY(DisplayRecoveryRecord::write({}));
    QFile::remove(QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt"));
}

void tst_DisplayRecovery::cleanup()
{
    for (auto& process : mProcesses) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    mProcesses.clear();
}

QProcess* tst_DisplayRecovery::start(const QString& program, const QStringList& arguments, bool readOutput)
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

QProcess* tst_DisplayRecovery::restartProgram()
{
    QProcess* program = start(QStringLiteral(TANDREL_RUNTIME_DIR "/TandrelStudio"), {}, false);
    const bool shown = QTest::qWaitFor(
        [this, program] {
            return log().contains(QStringLiteral("Main window shown")) ||
                   program->state() == QProcess::NotRunning;
        },
        60000);
    return shown && program->state() == QProcess::Running ? program : nullptr;
}

QString tst_DisplayRecovery::log() const
{
    return QString::fromUtf8(
        contents(QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt")));
}

void tst_DisplayRecovery::verifyDisplayAsFound(const QString& installed, const QByteArray& bytes,
                                               const QByteArray& type)
{
    QCOMPARE(ActiveDisplayProfiles::profile(displayKey()), installed);
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), installed);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));
    if (!RandrSession::open())
        return;
    // Read as another client reads it, whatever its type.
    QByteArray found;
    const QByteArray atom = OtherXClient::rootProperty(QString(), DisplayServices::iccProfileAtom(0), &found);
    QVERIFY2(
        atom == bytes,
        qPrintable(QStringLiteral("the atom holds %1 bytes, not %2").arg(atom.size()).arg(bytes.size())));
    if (!bytes.isEmpty())
        QCOMPARE(found, type);
}

// A record left behind names the display here and one unplugged since: the one here gets its own back,
// the other stays on record.
void tst_DisplayRecovery::aDisplayNotConnectedWaitsForALaterStart()
{
    DisplayTestProfile own;
    const QString path = mScratch.filePath(QStringLiteral("Desk.icc"));
    QVERIFY(writeDisplayTestProfile(path, own));
    QString linear;
    QCOMPARE(DisplayServices::installAndActivate(
                 QStringLiteral(TANDREL_RUNTIME_DIR "/Profiles/") +
                     QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME),
                 0, &linear),
             DisplayServices::Success);
    const DisplayRecoveryRecord::Entry unplugged{QStringLiteral("Unplugged Monitor"), 1, path};
    QVERIFY(DisplayRecoveryRecord::write({{displayKey(), 0, path}, unplugged}));

    QCOMPARE(DisplayRecovery::restoreLeftBehind(), 1);
    QCOMPARE(QFileInfo(DisplayServices::activeProfilePath(0, nullptr)).fileName(),
             QStringLiteral("Desk.icc"));
    const QList<DisplayRecoveryRecord::Entry> left = DisplayRecoveryRecord::read();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().displayKey, unplugged.displayKey);
    QCOMPARE(left.first().originalProfile, path);
    QVERIFY(
        log().contains(QStringLiteral("Display Unplugged Monitor left changed by an interrupted calibration "
                                      "is not connected")));

    // A run in between writes its own display beside it and keeps the unplugged one on record.
    DisplayProfileKeeper run;
    run.keepOriginal(0, path);
    QCOMPARE(DisplayRecoveryRecord::read().size(), 2);
    run.release(0);
    QCOMPARE(DisplayRecoveryRecord::read().size(), 1);
    QCOMPARE(DisplayRecoveryRecord::read().first().displayKey, unplugged.displayKey);
}

void tst_DisplayRecovery::runEndedWhileMeasuringLeavesTheDisplayAsFound_data()
{
    QTest::addColumn<bool>("ownProfile");
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed, the user's own profile") << true << true;
    QTest::newRow("killed, no profile before") << false << true;
    QTest::newRow("quit, the user's own profile") << true << false;
    QTest::newRow("quit, no profile before") << false << false;
}

void tst_DisplayRecovery::runEndedWhileMeasuringLeavesTheDisplayAsFound()
{
    QFETCH(bool, ownProfile);
    QFETCH(bool, killed);
    QString installed;
    QByteArray bytes;
    if (ownProfile) {
        DisplayTestProfile own;
        own.vcgtGamma = {1.0, 1.2, 0.9};
        const QString path = mScratch.filePath(QStringLiteral("Users Own.icc"));
        QVERIFY(writeDisplayTestProfile(path, own));
        QCOMPARE(DisplayServices::installAndActivate(path, 0, &installed), DisplayServices::Success);
        bytes = contents(installed);
    }
    verifyDisplayAsFound(installed, bytes);

    QProcess* run = childSaying(killed ? ChildWaits : ChildQuits, LinearLine, 180000);
    if (QTest::currentTestFailed())
        return;
    if (killed) {
        // Measuring: the display runs the linear profile, and the record names what it ran before.
        const QString linear = ActiveDisplayProfiles::profile(displayKey());
        QCOMPARE(QFileInfo(linear).fileName(),
                 QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME));
        const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
        QCOMPARE(record.size(), 1);
        QCOMPARE(record.first().displayKey, displayKey());
        QCOMPARE(record.first().originalProfile, installed);
        if (std::unique_ptr<RandrSession> session = RandrSession::open())
            QCOMPARE(session->rootProperty(DisplayServices::iccProfileAtom(0)), contents(linear));
        run->kill();
        QVERIFY(run->waitForFinished(20000));
        QCOMPARE(run->exitStatus(), QProcess::CrashExit);
    } else {
        QVERIFY(run->waitForFinished(60000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
        verifyDisplayAsFound(installed, bytes);
    }

    // The program starts again: before the photo menu shows, the display is as the user had it.
    QProcess* program = restartProgram();
    QVERIFY(program);
    verifyDisplayAsFound(installed, bytes);
    QCOMPARE(log().contains(QStringLiteral("left changed by an interrupted calibration")), killed);

    // And it stays so when the program ends.
    QCOMPARE(::kill(pid_t(program->processId()), SIGTERM), 0);
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    verifyDisplayAsFound(installed, bytes);
}

// Killed on the before/after page while Before shows the display uncorrected: the record names the run's
// new profile, and the program started again gives it back, never the profile of before the run.
void tst_DisplayRecovery::runKilledOnBeforeKeepsTheNewProfile()
{
    DisplayTestProfile own;
    own.vcgtGamma = {1.0, 1.2, 0.9};
    const QString path = mScratch.filePath(QStringLiteral("Users Own.icc"));
    QVERIFY(writeDisplayTestProfile(path, own));
    QString installed;
    QCOMPARE(DisplayServices::installAndActivate(path, 0, &installed), DisplayServices::Success);

    QProcess* run = childSaying(ChildCompares, BeforeLine, 420000);
    if (QTest::currentTestFailed())
        return;
    // Before: the display uncorrected, and on record with the new profile.
    const QString newProfile =
        ProfileFileUtility::getProfileBasePath() + NewProfileName + QStringLiteral(".icc");
    QVERIFY(QFileInfo::exists(newProfile));
    QVERIFY(DisplayProfileKeeper::isLinearProfile(ActiveDisplayProfiles::profile(displayKey())));
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().displayKey, displayKey());
    QCOMPARE(record.first().originalProfile, newProfile);
    run->kill();
    QVERIFY(run->waitForFinished(20000));

    QProcess* program = restartProgram();
    QVERIFY(program);
    const QString active = ActiveDisplayProfiles::profile(displayKey());
    QCOMPARE(QFileInfo(active).fileName(), NewProfileName + QStringLiteral(".icc"));
    QCOMPARE(contents(active), contents(newProfile));
    QCOMPARE(DisplayServices::activeProfilePath(0, nullptr), active);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    if (std::unique_ptr<RandrSession> session = RandrSession::open())
        QCOMPARE(session->rootProperty(DisplayServices::iccProfileAtom(0)), contents(newProfile));
    QVERIFY(log().contains(
        QStringLiteral("left changed by an interrupted calibration runs %1 again.").arg(active)));

    QCOMPARE(::kill(pid_t(program->processId()), SIGTERM), 0);
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(ActiveDisplayProfiles::profile(displayKey()), active);
}

// Putting the original back fails at a start (the ICC folder cannot be written): the original keeps
// waiting, a run on that display in between takes it over rather than the linear profile it finds, and
// the next start with the folder writable gives the user's own back.
void tst_DisplayRecovery::aFailedPutBackWaitsThroughTheNextRun()
{
    DisplayTestProfile own;
    own.vcgtGamma = {1.1, 1.0, 0.9};
    const QString path = mScratch.filePath(QStringLiteral("Studio Desk.icc"));
    QVERIFY(writeDisplayTestProfile(path, own));
    QCOMPARE(DisplayServices::installAndActivate(
                 QStringLiteral(TANDREL_RUNTIME_DIR "/Profiles/") +
                     QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME),
                 0, nullptr),
             DisplayServices::Success);
    QVERIFY(DisplayRecoveryRecord::write({{displayKey(), 0, path}}));

    // A file where the ICC folder belongs: nothing can be written there, not even by root.
    const QString folder = IccProfileFolder::path();
    const QString folderName = QDir::cleanPath(folder);
    QVERIFY(QDir().rename(folderName, folderName + QStringLiteral(".away")));
    {
        QFile blocker(folderName);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    startProgram();
    const bool started = !QTest::currentTestFailed();
    const QString said = log();
    if (started)
        endProgram();
    QVERIFY(QFile::remove(folderName));
    QVERIFY(QDir().rename(folderName + QStringLiteral(".away"), folderName));
    QVERIFY(started);
    QVERIFY(
        said.contains(QStringLiteral("Display index 0 left changed by an interrupted calibration could not "
                                     "be put back")));
    QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().originalProfile, path);

    killWhileMeasuring();
    if (QTest::currentTestFailed())
        return;
    record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().originalProfile, path);

    startProgram();
    if (QTest::currentTestFailed())
        return;
    const QString installed = folder + QStringLiteral("Studio Desk.icc");
    verifyDisplayAsFound(installed, contents(path));
    endProgram();
    verifyDisplayAsFound(installed, contents(path));
}

void tst_DisplayRecovery::aDamagedRecordLeavesNoLinearProfile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a device") << QStringLiteral("device");
    QTest::newRow("too large") << QStringLiteral("large");
}

// A run is killed while measuring and its record is then damaged: the next start knows nothing of the
// user's own, so the display gets no profile rather than staying linear, the record is set aside and the
// log says what happened.
void tst_DisplayRecovery::aDamagedRecordLeavesNoLinearProfile()
{
    QFETCH(QString, damage);
    DisplayTestProfile own;
    const QString path = mScratch.filePath(QStringLiteral("Lost.icc"));
    QVERIFY(writeDisplayTestProfile(path, own));
    QCOMPARE(DisplayServices::installAndActivate(path, 0, nullptr), DisplayServices::Success);
    killWhileMeasuring();
    if (QTest::currentTestFailed())
        return;

    const QString record = DisplayRecoveryRecord::storeFile();
    const QByteArray whole = contents(record);
    QVERIFY(!whole.isEmpty());
    QVERIFY(QFile::remove(record));
    if (damage == QLatin1String("cut")) {
        QFile file(record);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(whole.left(whole.size() / 2)), whole.size() / 2);
    } else if (damage == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    } else if (damage == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), record));
    } else {
        // Larger than any record written, without filling the disk: the rest is a hole.
        QFile file(record);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(whole), whole.size());
        QVERIFY(file.resize(DisplayRecoveryRecord::MaximumSize + 1));
    }

    startProgram();
    if (QTest::currentTestFailed())
        return;
    verifyDisplayAsFound(QString(), QByteArray());
    QVERIFY(
        log().contains(QStringLiteral("display recovery record of an interrupted calibration could not be "
                                      "read")));
    QVERIFY(log().contains(QStringLiteral("left linear by an interrupted calibration has no profile now")));
    const QStringList aside = QFileInfo(record).dir().entryList(
        {QStringLiteral("DisplayRecovery.json.damaged-*")}, QDir::Files | QDir::System | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QFile::remove(QFileInfo(record).dir().filePath(aside.first())));
    endProgram();
    verifyDisplayAsFound(QString(), QByteArray());
}

void tst_DisplayRecovery::anOriginalOnlyTheAtomHeldComesBack_data()
{
    QTest::addColumn<QString>("ending");
    // Of the profile; 0 for the size it is written at.
    QTest::addColumn<int>("size");
    // Of the atom.
    QTest::addColumn<QByteArray>("type");
    const QByteArray cardinal = QByteArrayLiteral("CARDINAL");
    QTest::newRow("killed") << ChildWaits << 0 << cardinal;
    QTest::newRow("killed, a display profile of 416,648 bytes") << ChildWaits << 416648 << cardinal;
    QTest::newRow("killed, recovered here, 416,648 bytes") << KilledRecoveredHere << 416648 << cardinal;
    QTest::newRow("quit") << ChildQuits << 0 << cardinal;
    QTest::newRow("cancel, then home") << ChildCancelsAndGoesHome << 0 << cardinal;
    QTest::newRow("cancel, then quit") << ChildCancelsAndQuits << 0 << cardinal;
    // More than the X server takes in one request (16,777,212 bytes with big requests).
    QTest::newRow("killed, 16 MiB and a byte") << ChildWaits << 16 * 1024 * 1024 + 1 << cardinal;
    QTest::newRow("killed, the largest original kept")
        << ChildWaits << int(DisplayRecoveryRecord::MaximumOriginalData) << cardinal;
    QTest::newRow("killed, an INTEGER atom") << ChildWaits << 0 << QByteArrayLiteral("INTEGER");
    QTest::newRow("cancel, then home, an INTEGER atom")
        << ChildCancelsAndGoesHome << 0 << QByteArrayLiteral("INTEGER");
}

// Another tool set the user's profile only as the root window's atom: neither the store nor colord names
// it. The run ending puts those bytes back, with the calibration curves they carry in the video LUT, and so
// does the next start after a kill. The program started again sends its video LUTs to its virtual lab; the
// start-up recovery run here, with nothing in between, sends them to the X server.
void tst_DisplayRecovery::anOriginalOnlyTheAtomHeldComesBack()
{
    QFETCH(QString, ending);
    QFETCH(int, size);
    QFETCH(QByteArray, type);
    std::unique_ptr<RandrSession> session = RandrSession::open();
    // Run under an X server of its own (the _xvfb entry), the atom must be there to check.
    if (!session && QGuiApplication::platformName() == QLatin1String("xcb"))
        QFAIL("The X server's root window cannot be opened.");
    if (!session)
        QSKIP("The root window's profile atom needs an X server.");
    DisplayTestProfile own;
    own.vcgtGamma = {1.2, 0.9, 1.1};
    const QString path = mScratch.filePath(QStringLiteral("Other Tool.icc"));
    // A profile's size is a multiple of 4: what an odd size has beyond that follows it on the atom.
    QVERIFY(writeProfileOfSize(path, own, size - size % 4));
    const QByteArray bytes = contents(path) + QByteArray(size % 4, 'x');
    if (size != 0)
        QCOMPARE(bytes.size(), size);
    // Set as the other tool sets it.
    QVERIFY(OtherXClient::setRootProperty(QString(), DisplayServices::iccProfileAtom(0), bytes, type));
    session.reset();
    verifyDisplayAsFound(QString(), bytes, type);
    const QVector<unsigned short> curves = gammaRamps(own.vcgtGamma);

    if (ending == ChildWaits) {
        killWhileMeasuring();
        if (QTest::currentTestFailed())
            return;
        startProgram();
        if (QTest::currentTestFailed())
            return;
        verifyDisplayAsFound(QString(), bytes, type);
        verifyPutBackToTheAtomLogged();
        endProgram();
        verifyDisplayAsFound(QString(), bytes, type);
        return;
    }
    if (ending == KilledRecoveredHere) {
        killWhileMeasuring();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(DisplayRecovery::restoreLeftBehind(), 1);
    } else if (ending == ChildCancelsAndGoesHome) {
        QProcess* run = childSaying(ending, HomeLine, 180000);
        if (QTest::currentTestFailed())
            return;
        // The run still goes on, on the photo menu.
        verifyDisplayAsFound(QString(), bytes, type);
        verifyVideoLut(curves);
        run->kill();
        QVERIFY(run->waitForFinished(20000));
    } else {
        QProcess* run = start(QCoreApplication::applicationFilePath(),
                              {QString::fromLatin1(ChildArgument), ending, QDir::homePath()}, false);
        QVERIFY(run->waitForFinished(180000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
    }
    verifyDisplayAsFound(QString(), bytes, type);
    verifyVideoLut(curves);
}

// Another tool set an original larger than the record keeps: the display is not made linear, and the
// placement page says that its profile is too large to keep, not that a folder is at fault.
void tst_DisplayRecovery::anOriginalTooLargeToKeepIsToldSo()
{
    if (!RandrSession::open())
        QSKIP("The root window's profile atom needs an X server.");
    DisplayTestProfile own;
    const QString path = mScratch.filePath(QStringLiteral("Huge.icc"));
    // 33.7 MB.
    QVERIFY(writeProfileOfSize(path, own, 33700000));
    const QByteArray bytes = contents(path);
    QVERIFY(bytes.size() > DisplayRecoveryRecord::MaximumOriginalData);
    QVERIFY(OtherXClient::setRootProperty(QString(), DisplayServices::iccProfileAtom(0), bytes,
                                          QByteArrayLiteral("CARDINAL")));

    QProcess* run =
        start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(ChildArgument), ChildTellsWhyNotMeasuring, QDir::homePath()}, true);
    QVERIFY(run->waitForFinished(180000));
    QCOMPARE(run->exitCode(), 0);
    const QString said = QString::fromUtf8(run->readAllStandardOutput());
    QVERIFY2(said.contains(QStringLiteral("its profile is too large to keep")), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Check that folder")), qPrintable(said));
    verifyDisplayAsFound(QString(), bytes);
}

void tst_DisplayRecovery::verifyPutBackToTheAtomLogged()
{
    const QString said = log();
    QVERIFY2(
        said.contains(QStringLiteral("Display index 0 left changed by an interrupted calibration has its "
                                     "original profile back in the root window's profile atom.")),
        qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("has no profile again")), qPrintable(said));
}

void tst_DisplayRecovery::verifyVideoLut(const QVector<unsigned short>& expected)
{
    QVector<quint16> lut;
    QCOMPARE(DisplayServices::videoLut(0, lut), DisplayServices::Success);
    QCOMPARE(lut.size(), expected.size());
    for (qsizetype i = 0; i < lut.size(); ++i)
        QVERIFY2(
            qAbs(int(lut.at(i)) - int(expected.at(i))) <= 1,
            qPrintable(QStringLiteral("entry %1: %2, not %3").arg(i).arg(lut.at(i)).arg(expected.at(i))));
}

QProcess* tst_DisplayRecovery::childSaying(const QString& mode, const QByteArray& line, int timeoutMs)
{
    QProcess* run = start(QCoreApplication::applicationFilePath(),
                          {QString::fromLatin1(ChildArgument), mode, QDir::homePath()}, true);
    QByteArray said;
    const bool heard = QTest::qWaitFor(
        [&] {
            said += run->readAllStandardOutput();
            return said.contains(line) || run->state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (!heard || !said.contains(line))
        QTest::qFail(qPrintable(QStringLiteral("The child did not say \"%1\" (exit code %2).")
                                    .arg(QString::fromLatin1(line))
                                    .arg(run->exitCode())),
                     __FILE__, __LINE__);
    return run;
}

void tst_DisplayRecovery::killWhileMeasuring()
{
    QProcess* run = childSaying(ChildWaits, LinearLine, 180000);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo(ActiveDisplayProfiles::profile(displayKey())).fileName(),
             QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME));
    run->kill();
    QVERIFY(run->waitForFinished(20000));
}

void tst_DisplayRecovery::startProgram()
{
    mProgram = start(QStringLiteral(TANDREL_RUNTIME_DIR "/TandrelStudio"), {}, false);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Main window shown")) ||
                                 mProgram->state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(mProgram->state(), QProcess::Running);
}

void tst_DisplayRecovery::endProgram()
{
    QCOMPARE(::kill(pid_t(mProgram->processId()), SIGTERM), 0);
    QVERIFY(mProgram->waitForFinished(30000));
    QCOMPARE(mProgram->exitStatus(), QProcess::NormalExit);
}

int main(int argc, char** argv)
{
    const bool child = argc == 4 && qstrcmp(argv[1], ChildArgument) == 0;
    if (child)
        useParentHome(QByteArray(argv[3]));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    if (child) {
        MeasuringRun run;
        return run.run(QString::fromLocal8Bit(argv[2]));
    }
    tst_DisplayRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayRecovery.moc"
