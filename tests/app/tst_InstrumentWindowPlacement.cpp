// The virtual instrument's window as start-up shows it: beside the main window on its screen, never
// over a page or the welcome dialog, on large and small screens alike; closing it hides it and the Help menu
// shows it again.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "PhotoMenuLauncherView.h"
#include "VirtualInstrumentWindow.h"
#include "WelcomeScreenView.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Set in a child run: the screen it starts on ("1280x1024") and whether the lab window fits whole there.
const char SCREEN_VARIABLE[] = "TANDREL_PLACEMENT_SCREEN";
const char WHOLE_VARIABLE[] = "TANDREL_PLACEMENT_WHOLE";

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class tst_InstrumentWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
        ApplicationExit::setHandler([](int) {});
    }

    void besideTheMainWindowAndBackFromTheMenu()
    {
        ApplicationGraph graph;
        PhotoMenuLauncherView* main = graph.mainWindow();
        VirtualInstrumentWindow* instrument = graph.instrumentWindow();
        QVERIFY(main && instrument);
        QVERIFY(QTest::qWaitForWindowExposed(instrument));
        const QRect mainFrame = main->frameGeometry();
        const QRect instrumentFrame = instrument->frameGeometry();
        QVERIFY2(!instrumentFrame.intersects(mainFrame),
                 qPrintable(QStringLiteral("instrument %1,%2 %3x%4 over the main window")
                                .arg(instrumentFrame.x())
                                .arg(instrumentFrame.y())
                                .arg(instrumentFrame.width())
                                .arg(instrumentFrame.height())));
        // To its right, on the same screen.
        QVERIFY(instrumentFrame.left() > mainFrame.right());
        QCOMPARE(instrument->screen(), main->screen());
        QVERIFY(main->screen()->availableGeometry().contains(instrumentFrame));

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(instrument);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Window);

        QVERIFY(!instrument->close());
        QVERIFY(!instrument->isVisible());
        QAction* show = nullptr;
        for (QAction* action : main->helpMenu()->actions()) {
            if (action->objectName() == QLatin1String("showVirtualInstrument"))
                show = action;
        }
        QVERIFY(show);
        show->trigger();
        QVERIFY(instrument->isVisible());
        QCOMPARE(instrument->frameGeometry(), instrumentFrame);
    }

    // The screens users start on: each starts the program afresh in a child run on a screen of that size.
    void clearOfTheMainWindowOnEveryScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("whole");
        QTest::newRow("1280x1024") << QStringLiteral("1280x1024") << false;
        QTest::newRow("1366x768") << QStringLiteral("1366x768") << false;
        QTest::newRow("1600x1000") << QStringLiteral("1600x1000") << true;
        QTest::newRow("1920x1080") << QStringLiteral("1920x1080") << true;
    }

    void clearOfTheMainWindowOnEveryScreen()
    {
        QFETCH(QString, screen);
        QFETCH(bool, whole);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(SCREEN_VARIABLE), screen);
        environment.insert(QString::fromLatin1(WHOLE_VARIABLE),
                           whole ? QStringLiteral("1") : QStringLiteral("0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("placedOnThisScreen")});
        QVERIFY(child.waitForFinished(240000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(
            output.contains(QStringLiteral("PASS   : tst_InstrumentWindowPlacement::placedOnThisScreen")),
            qPrintable(output));
    }

    // The child run's part: the program as start-up shows it on this screen, with the welcome dialog.
    void placedOnThisScreen()
    {
        if (!qEnvironmentVariableIsSet(SCREEN_VARIABLE))
            QSKIP("runs in the child runs of clearOfTheMainWindowOnEveryScreen");
        const bool whole = qEnvironmentVariableIntValue(WHOLE_VARIABLE) == 1;
        DeviceProfileRecordManager().updateWelcomeScreenSettings(true);
        ApplicationGraph graph;
        PhotoMenuLauncherView* main = graph.mainWindow();
        VirtualInstrumentWindow* instrument = graph.instrumentWindow();
        QWidget* welcome = main->welcomeView();
        QVERIFY(QTest::qWaitForWindowExposed(instrument));
        QVERIFY(welcome->isVisible());
        const QRect available = main->screen()->availableGeometry();
        const QRect mainFrame = main->frameGeometry();
        const QRect instrumentFrame = instrument->frameGeometry();
        const QRect welcomeFrame = welcome->frameGeometry();
        const QString where = QStringLiteral("main %1, instrument %2, welcome %3 on %4")
                                  .arg(describe(mainFrame), describe(instrumentFrame), describe(welcomeFrame),
                                       describe(available));
        QVERIFY2(available.contains(mainFrame) && available.contains(instrumentFrame), qPrintable(where));
        QVERIFY2(!instrumentFrame.intersects(mainFrame), qPrintable(where));
        QVERIFY2(!instrumentFrame.intersects(welcomeFrame), qPrintable(where));
        // The welcome dialog still opens over the main window.
        QVERIFY2((welcomeFrame.center() - mainFrame.center()).manhattanLength() <= 2, qPrintable(where));
        QCOMPARE(instrument->isFolded(), !whole);

        // Folded, the dial is there; unfolding shows the rest and keeps the window on the screen.
        if (instrument->isFolded()) {
            QVERIFY(instrument->findChild<QRadioButton*>()->isVisible());
            QVERIFY(!instrument->findChild<QWidget*>(QStringLiteral("instrumentDetails"))->isVisible());
            instrument->foldButton()->click();
            QVERIFY(!instrument->isFolded());
            QVERIFY(instrument->findChild<QWidget*>(QStringLiteral("instrumentDetails"))->isVisible());
            QTRY_VERIFY2(available.contains(instrument->frameGeometry()),
                         qPrintable(describe(instrument->frameGeometry())));
        }
    }
};

int main(int argc, char** argv)
{
    QByteArray screens = TANDREL_TEST_DATA_DIR "/screens-large.json";
    QTemporaryDir folder;
    const QByteArray size = qgetenv(SCREEN_VARIABLE);
    if (!size.isEmpty()) {
        // A child run: one screen of the size asked for.
        const QList<QByteArray> sides = size.split('x');
        if (sides.size() != 2 || !folder.isValid())
            return 2;
        screens = folder.filePath(QStringLiteral("screen.json")).toLocal8Bit();
        QFile file(QString::fromLocal8Bit(screens));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(QByteArray(R"({ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": )") +
                   sides.at(0) + R"(, "height": )" + sides.at(1) + " } ] }");
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens);
    QApplication app(argc, argv);
    tst_InstrumentWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstrumentWindowPlacement.moc"
