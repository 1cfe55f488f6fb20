// The virtual instrument's window as start-up shows it: beside the main window on its screen, never
// over a page; closing it hides it and the Help menu shows it again.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BrondoSettings.h"
#include "PhotoMenuLauncherView.h"
#include "VirtualInstrumentWindow.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QtTest>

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
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-large.json");
    QApplication app(argc, argv);
    tst_InstrumentWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstrumentWindowPlacement.moc"
