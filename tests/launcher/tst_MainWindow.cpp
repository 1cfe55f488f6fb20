// The main window as start-up shows it: its regions, placement, the welcome dialog at start-up, the
// quit confirmation, the Help menu of each edition and the update check at start-up.
#include "AmbrelUpdater.h"
#include "BaseViewWidget.h"
#include "LauncherTestSupport.h"
#include "ModalAnswer.h"
#include "QtWrapper.h"
#include "StandardLauncherView.h"
#include "TestHttpServer.h"
#include "WelcomeScreenModel.h"
#include "WelcomeScreenView.h"
#include "WindowPositionModel.h"
#include <QGroupBox>
#include <QLabel>

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest>

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void regionsAreTheFormsWidgets();
    void centredOnPrimaryScreen();
    void welcomeDialogAtStartUp_data();
    void welcomeDialogAtStartUp();
    void closeButtonAsksFirst_data();
    void closeButtonAsksFirst();
    void helpMenuPerEdition_data();
    void helpMenuPerEdition();
    void updateCheckAtStartUp_data();
    void updateCheckAtStartUp();
    void pushButtonsKeepNoFocus();
    void aboutBoxNamesVersion();
    void helpBrowserGeometryKept();
    // Last: after the application's quit every later event loop of the process returns at once.
    void applicationQuitDoesNotAsk();

private:
    TestHttpServer mServer;
};

void tst_MainWindow::initTestCase()
{
    // Default-constructed QSettings picks its storage from the organization and application names,
    // so these must be set before any QSettings is built; every later QSettings() in this file
    // depends on them.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // If initTestCase fails, Qt Test skips every remaining slot, so the run stops here when the
    // local server cannot start.
    QVERIFY(mServer.start());
    TestHttpServer::Response appcast;
    appcast.contentType = "application/rss+xml";
    // The running version itself: nothing new, so the framework shows nothing after a silent check.
    appcast.body =
        "<rss version=\"2.0\" xmlns:ambrel=\"https://www.varnholt.com/xml-namespaces/ambrel\"><channel>"
        "<item><title>Current</title><link>https://example.org/</link>"
        "<enclosure url=\"https://example.org/p\" ambrel:version=\"" +
        Utilities::getInstance()->getApplicationVersion().toQString().toLatin1() +
        "\"/></item></channel></rss>";
    // Registered once, before any fixture exists, so a start-up check from any later slot gets
    // this same feed.
    mServer.setResponse("/appcast.xml", appcast);
    // The updater's URL opener is replaced by one that opens nothing and reports false, so a link
    // from the feed can never launch a browser during the run.
    AmbrelUpdater::setUrlOpener([](const QUrl&) { return false; });
    // mServer.url joins the server's own address with the path; the result is stored under the
    // settings key that holds the update URL.
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_KEY_UPDATE_URL),
                         mServer.url(QStringLiteral("/appcast.xml")));
}

void tst_MainWindow::init()
{
    // Start-up checks are off unless a row of updateCheckAtStartUp switches them on; without this
    // reset, a true left by one row would send every later fixture to the server.
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    // helpBrowserGeometryKept stores a moved geometry; removing it here lets each slot's help
    // browser start at its 750x400 default.
    QSettings().remove(QStringLiteral("helpGeometry"));
    // With the switch off, a fixture that shows the main window does not also raise the welcome
    // dialog over it.
    DeviceProfileRecordManager().updateWelcomeScreenSettings(false);
}

void tst_MainWindow::cleanup()
{
    // The updater is a single shared instance, so its dialog can outlive the fixture that opened
    // it; dialog() is null when no check has created one.
    if (AmbrelUpdater::instance()->dialog())
        AmbrelUpdater::instance()->dialog()->close();
}

void tst_MainWindow::regionsAreTheFormsWidgets()
{
    LauncherFixture launcher(TandrelStudio, false);
    StandardLauncherView& window = *launcher.window;
    // The form's size, taller on this screen that has room for it.
    QCOMPARE(window.size(), QSize(980, WindowPositionModel::MAIN_WINDOW_TALL_HEIGHT));
    // Equal minimum and maximum sizes fix the window's size; with the maximize hint cleared as
    // well, the title bar offers no way to enlarge it.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);

    // Each pointer in the returned struct must be the very widget the form created under the
    // matching object name, not a separate widget.
    const BaseWizardPageComponentAreas areas = window.getBaseWizardPageComponentAreas();
    // findChild searches all descendants and returns null when no widget has the name; the QVERIFY
    // below fails first, so no QCOMPARE runs against null.
    auto part = [&window](const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); };
    QVERIFY(part("footerArea") && part("headerArea") && part("pageListArea") && part("branchWidget"));
    QCOMPARE(areas.footerArea, part("footerArea"));
    QCOMPARE(areas.headerArea, part("headerArea"));
    QCOMPARE(areas.pageListArea, part("pageListArea"));
    // The page title area and the page list area are the same widget.
    QCOMPARE(areas.pageTitleArea, part("pageListArea"));
    // Cast to QWidget* so both sides of QCOMPARE have one type; the object name is
    // "headerDevicePict", which differs from the field name.
    QCOMPARE(static_cast<QWidget*>(areas.headerDevicePicture), part("headerDevicePict"));
    QCOMPARE(areas.branchPageArea, part("branchWidget"));
    QCOMPARE(areas.launcherView, static_cast<BaseLauncherView*>(&window));
    // The help window comes from a static accessor and is not owned by this window; the next line
    // rules out null, which would otherwise let this comparison pass trivially.
    QCOMPARE(areas.helpWindow, BaseLauncherView::helpWidget());
    QVERIFY(areas.helpWindow);
    QCOMPARE(static_cast<QWidget*>(areas.stackedWidget), part("stackedWidget"));
    QCOMPARE(areas.fullScreenBackdrop, window.fullScreenBackdrop());
    QVERIFY(!areas.fullScreenBackdrop->isVisible());
    // The form starts on the reload page; the first page shown switches it.
    QCOMPARE(areas.stackedWidget->currentIndex(), 2);
    QVERIFY(!areas.stackedWidget->widget(2)->isEnabled());
}

void tst_MainWindow::centredOnPrimaryScreen()
{
    LauncherFixture launcher;
    QtWrapper qt;
    WindowPositionModel placement(qt);
    launcher.window->showOnStartUp(placement);
    // Geometry read before the window is exposed may not yet hold the final placement.
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));
    QVERIFY(launcher.window->isVisible());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred within the window frame's own margins.
    const QPoint offset = launcher.window->geometry().center() - available.center();
    // Frame size minus client size gives the decoration sizes. E.g. a 1000x700 client in a
    // 1002x730 frame gives 2x30, so the centres may differ by up to 3 horizontally and 31
    // vertically; the +1 absorbs halving of odd differences.
    const QSize frame = launcher.window->frameGeometry().size() - launcher.window->geometry().size();
    QVERIFY2(qAbs(offset.x()) <= frame.width() + 1 && qAbs(offset.y()) <= frame.height() + 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    // The start page is on screen when the window first shows.
    QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
}

void tst_MainWindow::welcomeDialogAtStartUp_data()
{
    // -1 means nothing is written; 0 and 1 are written through updateWelcomeScreenSettings as
    // false and true.
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("opens");
    QTest::newRow("never stored") << -1 << false;
    QTest::newRow("switched off") << 0 << false;
    QTest::newRow("switched on") << 1 << true;
}

void tst_MainWindow::welcomeDialogAtStartUp()
{
    QFETCH(int, stored);
    QFETCH(bool, opens);
    QSettings settings;
    // init wrote false, so the key is removed here; without that, the "never stored" row would
    // really be testing a stored off.
    settings.remove(DeviceProfileRecordManager::WELCOME_SCREEN_SHOW_KEY);
    if (stored >= 0)
        DeviceProfileRecordManager().updateWelcomeScreenSettings(stored == 1);

    LauncherFixture launcher;
    QtWrapper qt;
    WindowPositionModel placement(qt);
    launcher.window->showOnStartUp(placement);
    WelcomeScreenView* welcome = launcher.window->welcomeView();
    // The welcome view exists in every row; only its visibility follows the stored switch, and a
    // missing key acts as off.
    QVERIFY(welcome);
    QCOMPARE(welcome->isVisible(), opens);
    if (opens) {
        // Above the main window: a tool window that belongs to it.
        QVERIFY(welcome->windowFlags() & Qt::Tool);
        QVERIFY(welcome->windowHandle());
        QCOMPARE(welcome->windowHandle()->transientParent(), launcher.window->windowHandle());
        // Not modal, so the main window stays usable while the welcome dialog is open.
        QCOMPARE(welcome->isModal(), false);
    }
    welcome->hide();
}

void tst_MainWindow::closeButtonAsksFirst_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_MainWindow::closeButtonAsksFirst()
{
    QFETCH(bool, answerYes);
    LauncherFixture launcher;
    launcher.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));
    // Records each sgCloseMainWindow emission, so the test can tell whether the close went ahead.
    QSignalSpy closing(launcher.window.get(), &BaseLauncherView::sgCloseMainWindow);

    QString title;
    QString text;
    // The callback is handed the modal widget; a modal that is not a message box is just closed,
    // so an unexpected dialog cannot block close() below.
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        // Buttons are matched by their text, mnemonic ampersand included; only the button for this
        // row's answer is clicked.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == (answerYes ? QStringLiteral("&Yes") : QStringLiteral("&No")))
                button->click();
        }
    });
    // close() returns false when the close is refused.
    const bool closed = launcher.window->close();
    // A confirmed close records exactly one exit code, 0, in the fixture; a refused close records
    // none.
    QCOMPARE(launcher.exitCodes, answerYes ? QList<int>{0} : QList<int>());

    QCOMPARE(title, QStringLiteral("Close the application?"));
    QCOMPARE(text, QStringLiteral(
                       "By closing the application you will lose all unsaved data.\nClose the application?"));
    QCOMPARE(closed, answerYes);
    QCOMPARE(launcher.window->isVisible(), !answerYes);
    // The close signal is emitted once when the close is confirmed and not at all when it is
    // refused.
    QCOMPARE(closing.size(), answerYes ? 1 : 0);
}

void tst_MainWindow::applicationQuitDoesNotAsk()
{
    LauncherFixture launcher;
    launcher.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));
    QSignalSpy closing(launcher.window.get(), &BaseLauncherView::sgCloseMainWindow);
    bool asked = false;
    // The watcher only records that a modal appeared; any question at all would make asked true.
    const QPointer<QTimer> watcher = answerNextModal([&](QWidget* modal) {
        asked = true;
        modal->close();
    });
    // What a termination signal's quit delivers: the windows close without a question.
    QEvent quit(QEvent::Quit);
    // sendEvent delivers the quit event at once to the application object, so the window is
    // already closed when the next line runs.
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!launcher.window->isVisible());
    QCOMPARE(closing.size(), 1);
    // qWaitFor keeps the event loop running and returns false once 200 ms pass with asked still
    // false, so a question raised late is still caught.
    QVERIFY(!QTest::qWaitFor([&] { return asked; }, 200));
    // The callback captures the local asked by reference, so its timer is deleted before the
    // function returns; a QPointer that is already null makes this delete do nothing.
    delete watcher;
    // The quit itself ends the event loop; the window adds no exit of its own.
    QVERIFY(launcher.exitCodes.isEmpty());
}

void tst_MainWindow::helpMenuPerEdition_data()
{
    // Each row gives an edition as an int, converted to SolutionEnum below, and the exact Help
    // menu entries in order.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QStringList>("entries");
    const QString preferences = QStringLiteral("&Preferences...");
    const QString help = QStringLiteral("Tandrel &Help...");
    const QString welcome = QStringLiteral("&Welcome Screen...");
    const QString updates = QStringLiteral("&Check for Updates...");
    const QString about = QStringLiteral("&About...");
    // Separators are actions with empty text, so these lists, which hold no empty strings, also
    // assert that the menu has no separators.
    QTest::newRow("1") << 1 << QStringList{preferences, updates};
    QTest::newRow("2") << 2 << QStringList{preferences, help};
    QTest::newRow("3") << 3 << QStringList{preferences, help, welcome, updates, about};
    QTest::newRow("4") << 4 << QStringList{updates, about};
    QTest::newRow("5") << 5 << QStringList{preferences, about};
    QTest::newRow("6") << 6 << QStringList{updates, about};
    QTest::newRow("7") << 7 << QStringList{preferences, updates, about};
    QTest::newRow("8") << 8 << QStringList{preferences, updates, about};
    QTest::newRow("9") << 9 << QStringList{preferences};
}

void tst_MainWindow::helpMenuPerEdition()
{
    QFETCH(int, edition);
    QFETCH(QStringList, entries);
    LauncherFixture launcher{SolutionEnum(edition), false};
    QStringList found;
    // Collects the text of every action, separators included, in menu order.
    for (QAction* action : launcher.window->helpMenu()->actions())
        found.append(action->text());
    QCOMPARE(found, entries);
    QCOMPARE(launcher.window->helpMenu()->title(), QStringLiteral("&Help"));
    // Edition 5 has no Help menu on its menu bar.
    QCOMPARE(
        launcher.window->applicationMenuBar()->actions().contains(launcher.window->helpMenu()->menuAction()),
        edition != 5);
}

void tst_MainWindow::updateCheckAtStartUp_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("checks");
    QTest::newRow("edition 3, switch on") << 3 << true << true;
    QTest::newRow("edition 3, switch off") << 3 << false << false;
    QTest::newRow("edition 8, switch on") << 8 << true << true;
    QTest::newRow("edition 1, switch on") << 1 << true << false;
    QTest::newRow("edition 7, switch on") << 7 << true << false;
}

void tst_MainWindow::updateCheckAtStartUp()
{
    QFETCH(int, edition);
    QFETCH(bool, switchOn);
    QFETCH(bool, checks);
    // Written before the fixture exists, because the check is decided while the launcher is built.
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(switchOn);
    // Spies attached before construction record a check started from inside the fixture's
    // construction.
    QSignalSpy started(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckStarted);
    QSignalSpy finished(AmbrelUpdater::instance(), &AmbrelUpdater::sgCheckFinished);
    // The server keeps counting across rows, so request counts are compared with this starting
    // value, not with zero.
    const int requests = mServer.requestCount("/appcast.xml");

    LauncherFixture launcher{SolutionEnum(edition), false};
    if (checks) {
        // Exactly one start has been recorded by the time construction returns; its first
        // argument, false, marks a silent check.
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().first().toBool(), false);
        // The fetch completes asynchronously; up to 20 s are allowed for the round trip to the
        // local server.
        QVERIFY(finished.wait(20000));
        QCOMPARE(mServer.requestCount("/appcast.xml"), requests + 1);
        // Up to date and not asked for: the framework shows nothing.
        QVERIFY(!AmbrelUpdater::instance()->dialog() || !AmbrelUpdater::instance()->dialog()->isVisible());
    } else {
        // A 200 ms wait gives a late start time to appear; none may come.
        QVERIFY(!started.wait(200));
        QCOMPARE(started.size(), 0);
        QCOMPARE(mServer.requestCount("/appcast.xml"), requests);
        // When no check is made, no update-check model is created either.
        QVERIFY(launcher.window->updateCheckModel() == nullptr);
    }
}

void tst_MainWindow::pushButtonsKeepNoFocus()
{
    LauncherFixture launcher;
    launcher.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));
    // Focus is only tracked inside the active window, so the window is activated before focus is
    // tried.
    launcher.window->activateWindow();
    auto* button = launcher.pageOnScreen()->findChild<QPushButton*>(QStringLiteral("btnNext"));
    QVERIFY(button);
    // TabFocusReason sets focus the way keyboard navigation would.
    button->setFocus(Qt::TabFocusReason);
    // Delivers the pending focus events before focus is checked.
    QCoreApplication::processEvents();
    QVERIFY(!button->hasFocus());
    // No push button at all, not just btnNext, may end up with application focus.
    QVERIFY(!qobject_cast<QPushButton*>(QApplication::focusWidget()));
}

void tst_MainWindow::aboutBoxNamesVersion()
{
    LauncherFixture launcher(TandrelStudio, false);
    // The About slot is called directly, without going through the menu.
    launcher.window->onShowAbout();
    QMessageBox* about = launcher.window->aboutBox();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // With no parent widget, the about box is a top-level window of its own.
    QCOMPARE(about->parentWidget(), nullptr);
    QCOMPARE(about->windowTitle(), QStringLiteral("About TandrelStudio"));
    // The text begins with the name, a space, the version number and a newline.
    QVERIFY(about->text().startsWith(QStringLiteral("TandrelStudio ") +
                                     Utilities::getInstance()->getVersionNumber() + QLatin1Char('\n')));
    QVERIFY(about->text().contains(QStringLiteral("All rights reserved.")));
    about->close();
}

void tst_MainWindow::helpBrowserGeometryKept()
{
    // Declared outside the inner scope so it survives the first fixture's destruction.
    QRect moved;
    {
        LauncherFixture launcher(TandrelStudio, false);
        QTextBrowser* help = BaseLauncherView::helpWidget();
        QVERIFY(help);
        // Starts at the default size, since init removed any stored geometry.
        QCOMPARE(help->size(), QSize(750, 400));
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        help->setGeometry(120, 90, 640, 380);
        // Reads back the geometry the window actually took, which can differ from the one
        // requested.
        moved = help->geometry();
    }
    // The first fixture was destroyed at the closing brace; a new one must bring the help window
    // back at the size it was given. Only the size is compared, because the window system may move
    // the position.
    LauncherFixture again(TandrelStudio, false);
    QCOMPARE(BaseLauncherView::helpWidget()->geometry().size(), moved.size());
}

// QTEST_MAIN creates the application object and runs every private slot.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
