// Secondary windows of the main window: each opens centred over it and closes with Escape.
#include "HeadingLabel.h"
#include "HomeWarningView.h"
#include "LauncherTestSupport.h"
#include "StandardLauncherView.h"
#include "WelcomeScreenView.h"
#include "WizardViewWidget.h"

#include <QAccessible>
#include <QMessageBox>
#include <QSettings>
#include <QtTest>

#include <functional>

namespace {

using Opener = std::function<QWidget*(LauncherFixture&)>;

// Returns the first visible HomeWarningView among all top-level widgets, or null when none is
// shown.
QWidget* visibleHomeWarning()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<HomeWarningView*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// Declaring the metatype lets Opener be used as a Qt Test data column.
Q_DECLARE_METATYPE(Opener)

class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        // There is no init here, so start-up update checks are switched off once for the whole
        // run.
        BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    }

    void dialogOpensOverTheMainWindowAndEscapeClosesIt_data()
    {
        QTest::addColumn<Opener>("open");
        // Each opener returns the window it opened, or null, which fails the QVERIFY in the test.
        QTest::newRow("welcome dialog") << Opener([](LauncherFixture& launcher) -> QWidget* {
            launcher.window->onWelcomeScreen();
            return launcher.window->welcomeView();
        });
        QTest::newRow("about box") << Opener([](LauncherFixture& launcher) -> QWidget* {
            launcher.window->onShowAbout();
            return launcher.window->aboutBox();
        });
        QTest::newRow("message box") << Opener([](LauncherFixture& launcher) -> QWidget* {
            auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Note"),
                                        QStringLiteral("Text"), QMessageBox::Ok, launcher.window.get());
            // WA_DeleteOnClose deletes the box when it closes; the test's QPointer then becomes
            // null, which is why the final check accepts !dialog.
            box->setAttribute(Qt::WA_DeleteOnClose);
            // open() shows the box window-modal and returns at once, so the test can go on to
            // inspect it.
            box->open();
            return box;
        });
        QTest::newRow("home confirmation") << Opener([](LauncherFixture& launcher) -> QWidget* {
            // The home confirmation is only looked for once both next() and home() succeed;
            // otherwise the row gets null and fails.
            if (!launcher.next() || !launcher.home())
                return nullptr;
            return visibleHomeWarning();
        });
    }

    void dialogOpensOverTheMainWindowAndEscapeClosesIt()
    {
        QFETCH(Opener, open);
        LauncherFixture launcher(TandrelStudio);
        // Moves the main window away from the screen's centre, so a dialog that is only centred on
        // the screen would fail the check.
        launcher.window->move(300, 200);
        QPointer<QWidget> dialog = open(launcher);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QPoint offset = dialog->frameGeometry().center() - launcher.window->frameGeometry().center();
        // The tolerance is a Manhattan length of 2: an offset of (1, 1) passes, (2, 1) fails.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Polls for up to 5 s; the dialog may be deleted rather than just hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 5000);
    }

    // Assistive technology sees the main window and the welcome dialog as a window and a dialog.
    void topLevelWindowsHaveWindowRoles()
    {
        LauncherFixture launcher(TandrelStudio);
        QAccessibleInterface* main = QAccessible::queryAccessibleInterface(launcher.window.get());
        QVERIFY(main);
        QCOMPARE(main->role(), QAccessible::Window);
        QAccessibleInterface* welcome = QAccessible::queryAccessibleInterface(launcher.window->welcomeView());
        QVERIFY(welcome);
        QCOMPARE(welcome->role(), QAccessible::Dialog);
        QVERIFY(!welcome->text(QAccessible::Name).isEmpty());
    }

    // The side panel's page titles are headings, and the current step says so.
    void currentStepIsAMarkedHeading()
    {
        LauncherFixture launcher(TandrelStudio);
        QVERIFY(launcher.next());
        QStringList current;
        int headings = 0;
        // findChildren searches all descendants; hidden titles are skipped and not counted.
        for (HeadingLabel* title : launcher.window->findChildren<HeadingLabel*>()) {
            if (!title->isVisible())
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(title);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Heading);
            QCOMPARE(accessible->text(QAccessible::Name), title->text());
            ++headings;
            if (accessible->text(QAccessible::Description) == QLatin1String("Current step"))
                current << title->text();
        }
        auto* page = qobject_cast<WizardViewWidget*>(launcher.pageOnScreen());
        QVERIFY(page);
        QVERIFY(headings >= 2);
        // Exactly one visible heading carries the "Current step" description, and it is the page's
        // own title.
        QCOMPARE(current, QStringList{page->pageTitleLabel()->text()});
    }
};

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // first; this is why main is written out instead of using QTEST_MAIN. The offscreen plugin
    // reads its screen layout from the configuration file, and the path is joined at compile time
    // from the data-directory macro.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-wide.json");
    QApplication app(argc, argv);
    tst_WindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacement.moc"
