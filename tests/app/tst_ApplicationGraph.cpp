// The program's object graph as start-up builds it, in this process: the main window it shows, where, with
// which start page and dialogs, and a shut-down that leaves nothing behind.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BrondoDriver.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "IWizardController.h"
#include "ModalAnswer.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuLauncherModel.h"
#include "PhotoMenuLauncherView.h"
#include "PhotoMenuPageView.h"
#include "WelcomeScreenView.h"
#include "WindowPositionModel.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

PhotoMenuPageView* shownPhotoMenu(QWidget* window)
{
    for (PhotoMenuPageView* page : window->findChildren<PhotoMenuPageView*>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

} // namespace

class tst_ApplicationGraph : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsMainWindowWithPhotoMenu();
    void centredOnPrimaryScreen();
    void welcomeDialogBySwitch_data();
    void welcomeDialogBySwitch();
    void closeButtonAsksFirst_data();
    void closeButtonAsksFirst();
    void replacedTreesGoBeforeTheirServices();

private:
    QList<int> mExitCodes;
};

void tst_ApplicationGraph::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // No network in tests: the check at start-up stays off.
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    ApplicationExit::setHandler([this](int code) { mExitCodes.append(code); });
}

void tst_ApplicationGraph::init()
{
    mExitCodes.clear();
    QSettings().remove(DeviceProfileRecordManager::WELCOME_SCREEN_SHOW_KEY);
}

void tst_ApplicationGraph::cleanup()
{
    // Nothing of a graph may stay on screen after it is gone.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget* widget) { return widget->isVisible(); }));
}

void tst_ApplicationGraph::showsMainWindowWithPhotoMenu()
{
    ApplicationGraph graph;
    PhotoMenuLauncherView* window = graph.mainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("TandrelStudio"));
    // The form's size, taller on this screen that has room for it.
    QCOMPARE(window->size(), QSize(980, WindowPositionModel::MAIN_WINDOW_TALL_HEIGHT));
    QVERIFY(graph.launcherModel()->controller());

    const QString grabFolder = qEnvironmentVariable("TANDREL_STARTUP_GRAB");
    if (!grabFolder.isEmpty())
        window->grab().save(grabFolder + QStringLiteral("/main-window.png"));

    PhotoMenuPageView* menu = shownPhotoMenu(window);
    QVERIFY(menu);
    // The page area shows the start page, not the reload page of the form.
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(stack);
    QVERIFY(stack->currentIndex() != 2);
    QVERIFY(window->isAncestorOf(menu));
}

void tst_ApplicationGraph::centredOnPrimaryScreen()
{
    ApplicationGraph graph;
    PhotoMenuLauncherView* window = graph.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isVisible());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = window->geometry().center() - available.center();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    QVERIFY2(qAbs(offset.x()) <= frame.width() + 1 && qAbs(offset.y()) <= frame.height() + 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void tst_ApplicationGraph::welcomeDialogBySwitch_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("opens");
    QTest::newRow("never stored") << -1 << false;
    QTest::newRow("switched off") << 0 << false;
    QTest::newRow("switched on") << 1 << true;
}

void tst_ApplicationGraph::welcomeDialogBySwitch()
{
    QFETCH(int, stored);
    QFETCH(bool, opens);
    if (stored >= 0)
        DeviceProfileRecordManager().updateWelcomeScreenSettings(stored == 1);

    ApplicationGraph graph;
    PhotoMenuLauncherView* window = graph.mainWindow();
    WelcomeScreenView* welcome = window->welcomeView();
    QVERIFY(welcome);
    QCOMPARE(welcome->isVisible(), opens);
    if (opens) {
        // On top: a window that belongs to the main window, shown after it.
        QVERIFY(window->isVisible());
        QVERIFY(welcome->windowHandle());
        QCOMPARE(welcome->windowHandle()->transientParent(), window->windowHandle());
    }
}

void tst_ApplicationGraph::closeButtonAsksFirst_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void tst_ApplicationGraph::closeButtonAsksFirst()
{
    QFETCH(bool, answerYes);
    ApplicationGraph graph;
    PhotoMenuLauncherView* window = graph.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QString question;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        question = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == (answerYes ? QStringLiteral("&Yes") : QStringLiteral("&No")))
                button->click();
        }
    });
    const bool closed = window->close();
    QCOMPARE(question, QStringLiteral("Close the application?"));
    QCOMPARE(closed, answerYes);
    QCOMPARE(window->isVisible(), !answerYes);
    QCOMPARE(mExitCodes, answerYes ? QList<int>{0} : QList<int>());
}

// A branch restarted just before the end leaves a tree waiting for its deferred release; shut-down takes it
// down while the window and the services it uses still exist.
void tst_ApplicationGraph::replacedTreesGoBeforeTheirServices()
{
    auto graph = std::make_unique<ApplicationGraph>();
    PhotoMenuLauncherView* window = graph->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PhotoMenuPageView* menu = shownPhotoMenu(window);
    QVERIFY(menu);

    // The printer branch has no page yet: choosing it ends the branch inside the click's delivery, the
    // launcher restarts the photo menu there, and the finished tree can only be released later.
    QPointer<PhotoMenuPageView> finished = menu;
    QTest::mouseClick(menu->printerChoice(), Qt::LeftButton);
    QVERIFY(finished);
    QVERIFY(shownPhotoMenu(window) != finished.data());

    QPointer<PhotoMenuLauncherView> windowAlive = window;
    bool windowThereAtRelease = false;
    connect(finished.data(), &QObject::destroyed, this,
            [&windowAlive, &windowThereAtRelease] { windowThereAtRelease = !windowAlive.isNull(); });
    graph.reset();
    QVERIFY(finished.isNull());
    QVERIFY(windowThereAtRelease);
}

QTEST_MAIN(tst_ApplicationGraph)
#include "tst_ApplicationGraph.moc"
