// The step list in the side panel of the main window, for every tree the program builds, under the
// application style: from the common laptop screens (1280 x 720, the window at its smallest) up, every step
// of the branch is shown whole without scrolling, each step's text fits its own label and no label overlaps
// another, whichever step is the current one.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BaseWizardPageComponentAreas.h"
#include "BrondoSettings.h"
#include "ChildOnScreen.h"
#include "DeviceProfileRecordManager.h"
#include "GaldraStyle.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuLauncherView.h"
#include "PhotoMenuPageView.h"
#include "WizardStepTitle.h"
#include "WizardViewWidget.h"

#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace {

PhotoMenuPageView* shownPhotoMenu(QWidget* window)
{
    for (PhotoMenuPageView* page : window->findChildren<PhotoMenuPageView*>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

WizardViewWidget* shownStandardPage(QWidget* window)
{
    for (WizardViewWidget* page : window->findChildren<WizardViewWidget*>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

QList<WizardStepTitle*> shownTitles(QWidget* panel)
{
    QList<WizardStepTitle*> shown;
    for (WizardStepTitle* title : WizardStepTitle::titlesOf(panel)) {
        if (title->isVisibleTo(panel->window()) && !title->text().isEmpty())
            shown.append(title);
    }
    return shown;
}

QString describe(const WizardStepTitle* title, const QRect& rect)
{
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(title->text())
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What is wrong with the list as it is laid out now: a text larger than its label, a label cut by what
// holds it, two labels over each other. Empty when the list is whole.
QStringList faultsOf(QWidget* panel)
{
    QStringList faults;
    QWidget* window = panel->window();
    const QList<WizardStepTitle*> titles = shownTitles(panel);
    QList<QRect> rects;
    for (WizardStepTitle* title : titles) {
        const QRect rect(title->mapTo(window, QPoint(0, 0)), title->size());
        rects.append(rect);
        const QRect inside = title->contentsRect().adjusted(
            title->margin() + title->indent(), title->margin(), -title->margin(), -title->margin());
        const QRect needed =
            QFontMetrics(title->font())
                .boundingRect(QRect(0, 0, inside.width(), 100000),
                              int(Qt::TextWordWrap | (title->alignment() & Qt::AlignHorizontal_Mask)),
                              title->text());
        if (needed.width() > inside.width() || needed.height() > inside.height())
            faults << QStringLiteral("%1 needs %2x%3")
                          .arg(describe(title, rect))
                          .arg(needed.width())
                          .arg(needed.height());
        // Every widget between the label and the window holds it whole: the list, the scroll area's view, the
        // side panel.
        for (QWidget* holder = title->parentWidget(); holder && holder != window;
             holder = holder->parentWidget()) {
            const QRect held(title->mapTo(holder, QPoint(0, 0)), title->size());
            if (!holder->rect().contains(held)) {
                faults << QStringLiteral("%1 cut by %2").arg(describe(title, rect), holder->objectName());
                break;
            }
        }
    }
    for (int i = 0; i < rects.size(); ++i) {
        for (int j = i + 1; j < rects.size(); ++j) {
            if (rects[i].intersects(rects[j]))
                faults << describe(titles[i], rects[i]) + QStringLiteral(" over ") +
                              describe(titles[j], rects[j]);
        }
    }
    return faults;
}

// Set in a child that runs one row on a screen of the row's size.
const char SCREEN_CHILD[] = "TANDREL_STEP_LIST_SCREEN_CHILD";

// Runs the test function's row again in a child process whose offscreen screen has the given size; answers
// its exit code (-1 when it did not end normally).
int runOnScreen(const QSize& size, const QString& row)
{
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(SCREEN_CHILD), QStringLiteral("1"));
    return runChildOnScreen(size, {row}, environment);
}

} // namespace

class tst_StepList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
        ApplicationExit::setHandler([](int) {});
        DeviceProfileRecordManager().updateWelcomeScreenSettings(false);
        // The program's own style, with its fonts, as the program installs it at start-up.
        QApplication::setStyle(new GaldraStyle);
    }

    void everyStepFitsItsLabel_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QSize>("screen");
        for (const QSize& screen :
             {QSize(1280, 720), QSize(1366, 768), QSize(1280, 800), QSize(1280, 1024), QSize(1920, 1200)}) {
            for (const char* branch : {"display", "printer", "display and printer"}) {
                // The display branches refuse to profile a screen below 1024 x 768.
                if (screen.height() < 768 && qstrcmp(branch, "printer") != 0)
                    continue;
                QTest::addRow("%s, %d x %d", branch, screen.width(), screen.height())
                    << QString::fromLatin1(branch) << screen;
            }
        }
    }

    void everyStepFitsItsLabel()
    {
        QFETCH(QString, branch);
        QFETCH(QSize, screen);
        if (QGuiApplication::primaryScreen()->size() != screen) {
            QVERIFY2(qEnvironmentVariableIsEmpty(SCREEN_CHILD),
                     "the child's screen is not the size asked for");
            QCOMPARE(runOnScreen(screen, QStringLiteral("everyStepFitsItsLabel:") +
                                             QString::fromLatin1(QTest::currentDataTag())),
                     0);
            return;
        }
        ApplicationGraph graph;
        PhotoMenuLauncherView* window = graph.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        PhotoMenuPageView* menu = shownPhotoMenu(window);
        QVERIFY(menu);
        QWidget* choice = branch == QLatin1String("display")   ? menu->displayChoice()
                          : branch == QLatin1String("printer") ? menu->printerChoice()
                                                               : menu->displayAndPrinterChoice();
        QTest::mouseClick(choice, Qt::LeftButton);
        QTRY_VERIFY(shownStandardPage(window));

        QWidget* panel = window->getBaseWizardPageComponentAreas().pageTitleArea;
        const QList<WizardStepTitle*> titles = shownTitles(panel);
        QVERIFY2(titles.size() > 2, qPrintable(QString::number(titles.size())));
        QTRY_VERIFY2(faultsOf(panel).isEmpty(), qPrintable(faultsOf(panel).join(QLatin1Char('\n'))));

        // Each step in turn the current one (written bold, so perhaps on more lines): the list stays whole.
        for (WizardStepTitle* title : titles) {
            if (title->isHeading())
                continue;
            WizardStepTitle::markCurrent(title, panel);
            QTRY_VERIFY2(faultsOf(panel).isEmpty(), qPrintable(faultsOf(panel).join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(tst_StepList)
#include "tst_StepList.moc"
