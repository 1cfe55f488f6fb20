// The virtual instrument's window as start-up shows it: beside the main window on its screen, never
// over a page or the welcome dialog, on large and small screens alike; closing it hides it and the Help menu
// shows it again.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BrondoSettings.h"
#include "ChildOnScreen.h"
#include "DeviceProfileRecordManager.h"
#include "PhotoMenuLauncherView.h"
#include "VirtualInstrumentWindow.h"
#include "WelcomeScreenView.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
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
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(SCREEN_VARIABLE), screen);
        environment.insert(QString::fromLatin1(WHOLE_VARIABLE),
                           whole ? QStringLiteral("1") : QStringLiteral("0"));
        const QStringList sides = screen.split(QLatin1Char('x'));
        QString output;
        const int exitCode = runChildOnScreen(QSize(sides.at(0).toInt(), sides.at(1).toInt()),
                                              {QStringLiteral("placedOnThisScreen")}, environment, &output);
        QVERIFY2(exitCode == 0, qPrintable(output));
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
    // A child run has its screen already.
    if (!qEnvironmentVariableIsSet(SCREEN_VARIABLE))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TANDREL_TEST_DATA_DIR "/screens-large.json");
    QApplication app(argc, argv);
    tst_InstrumentWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstrumentWindowPlacement.moc"
