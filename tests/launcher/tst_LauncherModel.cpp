// The launcher model in the main window: restarting the tree after a finished branch or Home, and
// the edition's rule for ending the application.
#include "BaseLauncherPresenter.h"
#include "BaseViewWidget.h"
#include "LauncherTestSupport.h"
#include "LogFile.h"
#include "LogFileNames.h"
#include "WizardController.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

// Each test builds its own LauncherFixture, so no test sees another's trees, controllers or
// recorded exit codes.
class tst_LauncherModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void finishedBranchShowsReloadPageAndStartsAgain();
    void homeReturnsToStartPage();
    void editionRule_data();
    void editionRule();
    void secondStartDeletesFirstController();
    void controllerGoneWithItsFactory();
    void photoLauncherStartsBothBranches();
    void presenterWithoutWindowLogs();
};

// These names choose the store a default QSettings uses, so they are set once before any fixture
// or settings call reads it.
void tst_LauncherModel::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // No update check reaches the network from these windows.
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
}

void tst_LauncherModel::finishedBranchShowsReloadPageAndStartsAgain()
{
    LauncherFixture launcher;
    // The spy only counts reloads. The lambda below records the stack index at the moment of the
    // signal, which a spy cannot do. By the time the checks run, the stack has already moved on.
    QSignalSpy reloads(launcher.model.get(), &BaseLauncherModel::sgShowReloadPage);
    QList<int> stackAtReload;
    connect(launcher.model.get(), &BaseLauncherModel::sgShowReloadPage, this,
            [&] { stackAtReload.append(launcher.stackIndex()); });
    // A fixture built with the default arguments has already started the tree, so the custom start
    // page is on screen before any click.
    QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));

    // The whole cycle twice: the tree that finished is released only after its last page has reported.
    for (int run = 1; run <= 2; ++run) {
        // The finished tree is copied before the walk. Its QPointers can then be checked after the
        // restart, when trees.last() names the new tree.
        const TestControllerFactory::BuiltTree finished = launcher.factory->trees.last();
        QStringList walked;
        // The loop ends once this run's reload arrives, so walked holds exactly the pages passed.
        // The cap of 10 steps stops the loop if a reload never comes.
        for (int step = 0; step < 10 && reloads.size() < run; ++step) {
            walked.append(launcher.pageName());
            // On failure, the message shows the path walked so far, for example "StartPage >
            // Display 1".
            QVERIFY2(launcher.next(), qPrintable(walked.join(QLatin1String(" > "))));
        }
        QCOMPARE(walked, QStringList({QStringLiteral("StartPage"), QStringLiteral("Display 1"),
                                      QStringLiteral("Display 2"), QStringLiteral("Printer 1")}));
        QCOMPARE(reloads.size(), run);
        // While the reload is being announced, the stack shows index 2. After the restart it is
        // back at 1, as checked below.
        QCOMPARE(stackAtReload.last(), 2);
        // Deleted views only read null after the pending events have run, so settle comes before
        // the QPointer checks.
        LauncherFixture::settle();
        for (const QPointer<QObject>& view : finished.views)
            QVERIFY(view.isNull());
        // One tree comes from construction and one more from each restart: after run 2 there are
        // 3.
        QCOMPARE(launcher.factory->trees.size(), run + 1);
        QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
        QCOMPARE(launcher.stackIndex(), 1);
        // A restart sets the support flag on both branch data objects again, from Utilities.
        QCOMPARE(launcher.display.deviceSupported, int(Utilities::deviceSupported()));
        QCOMPARE(launcher.printer.deviceSupported, int(Utilities::deviceSupported()));
    }
    // Restarts reuse the controller.
    QCOMPARE(launcher.factory->controllers.size(), 1);
}

void tst_LauncherModel::homeReturnsToStartPage()
{
    LauncherFixture launcher;
    QSignalSpy reloads(launcher.model.get(), &BaseLauncherModel::sgShowReloadPage);
    for (int run = 1; run <= 2; ++run) {
        // The walk is two Nexts to "Display 2", then Home confirmed. The reload count rises by one
        // per run, and run 2 repeats the walk from the restored start page.
        QVERIFY(launcher.next());
        QCOMPARE(launcher.pageName(), QStringLiteral("Display 1"));
        QVERIFY(launcher.next());
        QCOMPARE(launcher.pageName(), QStringLiteral("Display 2"));
        QVERIFY(launcher.home());
        QVERIFY(launcher.confirmHome());
        QCOMPARE(reloads.size(), run);
        QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
    }
}

// Each edition gives two rows: a finished branch takes completionRestarts, and Home takes
// homeRestarts. Kelm2Edition is the only row where the two differ: Home restarts, completion ends
// the application.
void tst_LauncherModel::editionRule_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("viaHome");
    QTest::addColumn<bool>("restarts");

    const struct
    {
        SolutionEnum edition;
        bool completionRestarts;
        bool homeRestarts;
    } table[] = {
        {TandrelForge, false, false},  {TandrelSketch, false, false}, {TandrelStudio, true, true},
        {PellanEdition, false, false}, {Pellmora, false, false},      {Kelm2Edition, false, true},
        {ResellerEdition, true, true}, {TandrelScreen, true, true},   {Lumetrica, false, false},
    };
    for (const auto& row : table) {
        // Row names show the edition's enum value as a number.
        QTest::addRow("edition %d, branch completed", row.edition)
            << int(row.edition) << false << row.completionRestarts;
        QTest::addRow("edition %d, home", row.edition) << int(row.edition) << true << row.homeRestarts;
    }
}

void tst_LauncherModel::editionRule()
{
    QFETCH(int, edition);
    QFETCH(bool, viaHome);
    QFETCH(bool, restarts);

    // startWizard keeps its default of true, so the tree is already running.
    LauncherFixture launcher{SolutionEnum(edition)};
    QSignalSpy reloads(launcher.model.get(), &BaseLauncherModel::sgShowReloadPage);
    QVERIFY(launcher.next());
    QVERIFY(launcher.next());
    QCOMPARE(launcher.pageName(), QStringLiteral("Display 2"));

    if (viaHome) {
        QVERIFY(launcher.home());
        QVERIFY(launcher.confirmHome());
    } else {
        // From "Display 2", one Next reaches "Printer 1" and the next one completes the branch.
        QVERIFY(launcher.next());
        QVERIFY(launcher.next());
    }
    LauncherFixture::settle();

    // Ending the application ends the event loop with exit code 0; a restart shows the start page again.
    QCOMPARE(launcher.exitCodes, restarts ? QList<int>() : QList<int>{0});
    // Exactly one outcome happens: either a single reload with no exit code, or exit code 0 with
    // no reload.
    QCOMPARE(reloads.size(), restarts ? 1 : 0);
    if (restarts)
        QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
}

void tst_LauncherModel::secondStartDeletesFirstController()
{
    LauncherFixture launcher;
    QPointer<WizardController> first = launcher.factory->controllers.first();
    QVERIFY(first);
    // Starting again calls the model directly, without going through the tree. The factory builds
    // a second controller, and the first is only found null after settle.
    launcher.model->startWizardBranch(launcher.window->getBaseWizardPageComponentAreas());
    LauncherFixture::settle();
    QVERIFY(first.isNull());
    QCOMPARE(launcher.factory->controllers.size(), 2);
    QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
    // The new controller drives the walk.
    QVERIFY(launcher.next());
    QCOMPARE(launcher.pageName(), QStringLiteral("Display 1"));
}

void tst_LauncherModel::controllerGoneWithItsFactory()
{
    // Shut-down deletes the controller factory (the controller's parent) before the launcher model.
    auto launcher = std::make_unique<LauncherFixture>();
    launcher->window.reset();
    launcher->factory.reset();
    // Once the factory, and with it the controller, has been deleted, the model's controller()
    // reads null. The model's reset that follows therefore runs with no controller left.
    QVERIFY(launcher->model->controller() == nullptr);
    launcher->model.reset();
    launcher.reset();
}

void tst_LauncherModel::photoLauncherStartsBothBranches()
{
    // Log lines written before this test are counted first, so only the line this launcher adds is
    // compared.
    const int noPresetBefore =
        logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), QStringLiteral("No preset.")).size();
    // With startWizard false, the launcher shows stack index 2 and has no controller until a
    // presenter starts it.
    LauncherFixture launcher(TandrelStudio, false);
    // The display data has no target yet when the launcher is built: the advanced flag only logs.
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), QStringLiteral("No preset.")).size(),
             noPresetBefore + 1);
    QCOMPARE(launcher.window->windowTitle(), QStringLiteral("TandrelStudio"));
    QCOMPARE(launcher.stackIndex(), 2);
    QVERIFY(launcher.model->controller() == nullptr);

    // The presenter ties the model to the window. Showing the window and letting events settle is
    // what starts the branch, so the controller exists only after settle.
    BaseLauncherPresenter presenter;
    presenter.setModelView(launcher.model.get(), launcher.window.get());
    launcher.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));
    LauncherFixture::settle();
    auto* controller = launcher.factory->controllers.first().data();
    QVERIFY(controller);
    QCOMPARE(controller->branch(), DisplayAndPrinterBranch);
    QCOMPARE(launcher.pageName(), QStringLiteral("StartPage"));
    // The photo launcher hands out its display data as the branch data.
    QCOMPARE(&launcher.model->getBranchData(), static_cast<BaseWizardBranchData*>(&launcher.display));
}

void tst_LauncherModel::presenterWithoutWindowLogs()
{
    const QString log = QString::fromLatin1(DISPLAY_LOGGER);
    const QString text = QStringLiteral("BaseLauncherPresenter not initialized.");
    // The count is taken before and after, because the log file keeps lines from earlier tests.
    const int before = logLinesContaining(log, text).size();
    BaseLauncherPresenter presenter;
    // This presenter has no model or view, so registering listeners only writes the log line.
    presenter.registerListeners();
    QCOMPARE(logLinesContaining(log, text).size(), before + 1);
}

QTEST_MAIN(tst_LauncherModel)
#include "tst_LauncherModel.moc"
