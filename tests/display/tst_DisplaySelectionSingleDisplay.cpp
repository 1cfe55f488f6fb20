// The display selection page on the virtual lab with one display: the walk passes over the page, and the
// branch holds that display, its screen and a profile file name made from its name, cleaned.
#include "SelectionPageFixture.h"

#include "ProfileFileUtility.h"
#include "VirtualLab.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

class tst_DisplaySelectionSingleDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageIsPassedOverWithTheDisplayChosen_data();
    void pageIsPassedOverWithTheDisplayChosen();
    void backFromTheNextPageLeavesTheBranch();
};

void tst_DisplaySelectionSingleDisplay::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QCOMPARE(QGuiApplication::screens().size(), 1);
}

void tst_DisplaySelectionSingleDisplay::pageIsPassedOverWithTheDisplayChosen_data()
{
    QTest::addColumn<int>("runType");
    QTest::addColumn<QString>("fileName");
    // The screen's name carries a folder separator and a tab: neither reaches the file name.
    QTest::newRow("display") << int(MONITOR_TYPE_LCD) << QStringLiteral("LabDisplayOne_D65.icc");
    QTest::newRow("projector") << int(MONITOR_TYPE_PROJECTOR) << QStringLiteral("LabProjectorOne_D65.icc");
}

void tst_DisplaySelectionSingleDisplay::pageIsPassedOverWithTheDisplayChosen()
{
    QFETCH(int, runType);
    QFETCH(QString, fileName);
    VirtualLab lab(LabDescription::defaults());

    SelectionPageFixture page{MonitorType(runType)};
    QCOMPARE(WizardTestDriver::nameOf(page.driver.pageOnScreen()), QStringLiteral("SettingsStandIn"));
    QVERIFY(!page.view->isVisible());
    QCOMPARE(page.branch.monitors.size(), 1);
    QCOMPARE(page.branch.deviceName, QStringLiteral("LabDisplayOne"));
    QCOMPARE(page.branch.monitorIndex(), 0);
    QCOMPARE(page.branch.getActiveMonitorInfo(), page.branch.monitors.first());
    QCOMPARE(page.branch.monitorType, MonitorType(runType));
    QCOMPARE(page.branch.profileFileName, fileName);
    QCOMPARE(page.branch.profilePath, ProfileFileUtility::getProfileBasePath() + fileName);
}

void tst_DisplaySelectionSingleDisplay::backFromTheNextPageLeavesTheBranch()
{
    SelectionPageFixture page;
    QCOMPARE(WizardTestDriver::nameOf(page.driver.pageOnScreen()), QStringLiteral("SettingsStandIn"));
    // The settings page is the first page shown: there is nothing to go back to.
    QVERIFY(!page.driver.back());
    QVERIFY(!page.view->isVisible());
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-one-display.json");
    QApplication app(argc, argv);
    tst_DisplaySelectionSingleDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplaySelectionSingleDisplay.moc"
