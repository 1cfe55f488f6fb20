// Two screens of one X server (the screen split into two monitors, each with its own profile atom) both
// measured in one run, and a termination signal while colord answers every call late: when the process
// ends, by its own quit or by the watchdog while colord is still being told, both screens have the atom
// they had before the run. The test runs an X server and a system bus of its own, with a stand-in colord.
#include "../colour/support/DisplayTestProfiles.h"
#include "ColorManagerStandIn.h"
#include "MeasuringRunFixture.h"
#include "OtherXClient.h"
#include "ParentHome.h"
#include "PrivateSystemBus.h"
#include "PrivateXServer.h"

#include "ActiveDisplayProfiles.h"
#include "DisplayMultipleMonitorAndOrDevicesPageView.h"
#include "DisplayProfileKeeper.h"
#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"
#include "IccProfileFolder.h"
#include "TerminationSignalHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const char* const ChildArgument = "--measure-both";
// Within what a call to colord waits, so that colord is never let be: telling it of two screens, each call
// this slow, lasts longer than the termination grace.
constexpr int SlowButInTimeMs = 1500;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray atomOf(int display)
{
    return OtherXClient::rootProperty(QString(), DisplayServices::iccProfileAtom(display));
}

// The child: display 0 measured and cancelled, display 1 chosen and measured; says linearLine() then and
// goes on until a termination signal ends it.
class BothScreensRun : public MeasuringRunFixture
{
public:
    int run()
    {
        BrondoSettings::getInstance()->setValue(
            QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
        makeQuickLab();
        if (!buildController())
            return 2;
        startBranches();
        auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
        if (!menu)
            return 3;
        QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        if (const int stopped = measure(0))
            return stopped;
        auto* cancel = patchWindow()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        if (!cancel)
            return 20;
        QTest::mouseClick(cancel, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return page() == PlacementPage && !patchWindow(); }, 60000))
            return 21;
        for (int step = 0; step < 12 && page() != SelectionPage; ++step) {
            if (!mWizard->back())
                return 22;
            WizardTestDriver::settle();
        }
        if (const int stopped = measure(1))
            return stopped;
        std::fputs(linearLine().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        const int status = QApplication::exec();
        tearDownRun();
        return status;
    }

private:
    // From the display choice to the patch window measuring the display; 0 when it measures.
    int measure(int display)
    {
        for (int step = 0; step < 12 && page() != PlacementPage; ++step) {
            if (page() == SelectionPage) {
                auto* view =
                    qobject_cast<DisplayMultipleMonitorAndOrDevicesPageView*>(mWizard->pageOnScreen());
                const QList<QAbstractButton*> tiles = view->tiles()->buttons();
                if (tiles.size() != 2)
                    return 10;
                auto* radio = tiles.at(display)->findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
                if (mDisplay->monitorIndex() != display)
                    return 11;
            }
            if (page() == CalibrationPage && !mCalibrated) {
                if (!calibrateOnThePage())
                    return 12;
                mCalibrated = true;
            }
            if (!mWizard->next())
                return 13;
            WizardTestDriver::settle();
        }
        if (page() != PlacementPage || !mWizard->next() ||
            !QTest::qWaitFor([] { return patchWindow() != nullptr; }, 60000))
            return 14;
        return 0;
    }

    const QString SelectionPage = QStringLiteral("DisplayMultipleMonitorAndOrDevicesPageView");
    const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
    const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
    bool mCalibrated = false;
};

} // namespace

class tst_TerminationWithTwoScreens : public QObject
{
    Q_OBJECT

public:
    explicit tst_TerminationWithTwoScreens(ColorManagerStandIn& colord) : mColord(colord) {}

private slots:
    void initTestCase();
    void cleanup();
    void bothScreensAreBackWhenTheProcessEnds();

private:
    ColorManagerStandIn& mColord;
    std::unique_ptr<QProcess> mChild;
};

void tst_TerminationWithTwoScreens::initTestCase()
{
    QVERIFY(mColord.isServing());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(DisplayServices::displays(nullptr).size(), 2);
    QSettings().setValue(QStringLiteral("checkUpdatesAtStartup"), false);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
    QSettings().sync();
}

void tst_TerminationWithTwoScreens::cleanup()
{
    if (mChild && mChild->state() != QProcess::NotRunning) {
        mChild->kill();
        mChild->waitForFinished(10000);
    }
    mChild.reset();
}

void tst_TerminationWithTwoScreens::bothScreensAreBackWhenTheProcessEnds()
{
    // Each screen with the user's own profile, as the desktop set it: the default in colord and the atom.
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    QByteArray own[2];
    for (int display = 0; display < 2; ++display) {
        DisplayTestProfile profile;
        profile.vcgtGamma = {1.0, 1.1 + 0.1 * display, 0.9};
        const QString path = IccProfileFolder::path() + QStringLiteral("Own %1.icc").arg(display);
        QVERIFY(writeDisplayTestProfile(path, profile));
        mColord.setProfiles(displays.at(display).outputName, {path});
        QCOMPARE(DisplayServices::setProfileAtom(display, path), DisplayServices::Success);
        own[display] = contents(path);
        QCOMPARE(atomOf(display), own[display]);
    }
    QVERIFY(atomOf(0) != atomOf(1));

    mChild = std::make_unique<QProcess>();
    mChild->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    mChild->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mChild->start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(ChildArgument), QDir::homePath()});
    QByteArray said;
    QVERIFY(QTest::qWaitFor(
        [&] {
            said += mChild->readAllStandardOutput();
            return said.contains(MeasuringRunFixture::linearLine()) ||
                   mChild->state() == QProcess::NotRunning;
        },
        360000));
    QVERIFY2(said.contains(MeasuringRunFixture::linearLine()),
             qPrintable(QStringLiteral("The child stopped with exit code %1.").arg(mChild->exitCode())));
    // Both screens measured: both atoms hold the linear profile.
    for (int display = 0; display < 2; ++display) {
        QCOMPARE(QFileInfo(ActiveDisplayProfiles::profile(displays.at(display).key())).fileName(),
                 QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME));
        QVERIFY(DisplayProfileKeeper::isLinearProfileData(atomOf(display)));
    }

    mColord.setAnswerDelay(SlowButInTimeMs);
    QCOMPARE(::kill(pid_t(mChild->processId()), SIGTERM), 0);
    QVERIFY(mChild->waitForFinished(60000));
    QCOMPARE(mChild->exitStatus(), QProcess::NormalExit);
    QCOMPARE(atomOf(0), own[0]);
    QCOMPARE(atomOf(1), own[1]);
    mColord.setAnswerDelay(0);
    QTRY_COMPARE_WITH_TIMEOUT(mColord.pendingAnswers(), 0, 60000);
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], ChildArgument) == 0) {
        useParentHome(QByteArray(argv[2]));
        TerminationSignalHandler::install();
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        TerminationSignalHandler handler;
        BothScreensRun run;
        return run.run();
    }
    // A desktop of the test's own: one wide screen split into two monitors, and a system bus.
    PrivateXServer xServer(QStringLiteral("2560x1024x24"));
    PrivateSystemBus systemBus;
    if (xServer.display().isEmpty() || systemBus.address().isEmpty() ||
        !OtherXClient::splitIntoMonitors(xServer.display(), 2)) {
        std::fputs("Xvfb or dbus-daemon could not be started, or the screen not split.\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", xServer.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus.address().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    ColorManagerStandIn colord(systemBus.address());
    tst_TerminationWithTwoScreens test(colord);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TerminationWithTwoScreens.moc"
