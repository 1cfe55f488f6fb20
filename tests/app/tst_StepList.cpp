// The step list in the side panel of the main window, for every tree the program builds: each step's text
// fits its own label and no label overlaps another, whichever step is the current one.
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BaseWizardPageComponentAreas.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuLauncherView.h"
#include "PhotoMenuPageView.h"
#include "WizardStepTitle.h"
#include "WizardViewWidget.h"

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
        const QRect needed = QFontMetrics(title->font())
                                 .boundingRect(QRect(0, 0, inside.width(), 100000),
                                               int(Qt::TextWordWrap | title->alignment()), title->text());
        if (needed.width() > inside.width() || needed.height() > inside.height())
            faults << QStringLiteral("%1 needs %2x%3")
                          .arg(describe(title, rect))
                          .arg(needed.width())
                          .arg(needed.height());
        // Every widget between the label and the list holds it whole.
        for (QWidget* holder = title->parentWidget(); holder && holder != panel->parentWidget();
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
    }

    void everyStepFitsItsLabel_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::newRow("display") << QStringLiteral("display");
        QTest::newRow("printer") << QStringLiteral("printer");
        QTest::newRow("display and printer") << QStringLiteral("display and printer");
    }

    void everyStepFitsItsLabel()
    {
        QFETCH(QString, branch);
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
