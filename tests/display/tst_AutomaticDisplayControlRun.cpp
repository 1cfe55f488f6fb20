// The automatic road of a display run as a user meets it, on the virtual lab: the program's own tree and
// controller, the lab's monitor answering DDC/CI and badly set. The automatic display control page adjusts
// it and the manual pre-adjustment pages skip themselves; a run whose adjustment fails (the monitor refuses
// its controls) tells the user and takes the manual road, even after an earlier success in the session.
#include "DisplayRunFixture.h"

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DDCBlockedDisplays.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "DisplayDDCPageView.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplaySavePageView.h"
#include "FileUtility.h"
#include "ModalAnswer.h"
#include "MonitorInfo.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <lcms2.h>

#include <cmath>
#include <memory>

namespace {
// Compared against metaObject class names, so these strings must match the view classes exactly.
const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
const QString ClipTestPage = QStringLiteral("DisplayContrastClipTestView");
const QString SavePage = QStringLiteral("DisplaySavePageView");
// A null object gives an empty string, which matches none of the page names above.
QString className(const QObject* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}

// The full-screen measuring pages are windows of their own, outside the main window's page area.
bool fullScreenPageShown(const QString& name)
{
    // Only visible top-level windows count, so a measuring window that has closed no longer
    // matches.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && className(window) == name)
            return true;
    }
    return false;
}

// Builds the target XYZ from chromaticity x,y at the sample's own Y (X = x/y·Y, Z = (1−x−y)/y·Y),
// converts both to Lab with the target as the white point, and returns CIEDE2000 with unit
// weights. For D65 (0.3127, 0.3290) at Y = 120, the target is about (114.06, 120, 130.69).
// Luminance does not enter the result, only chromaticity.
double whiteError(const CieXyz& white, double x, double y)
{
    const cmsCIEXYZ reference{x / y * white.Y, white.Y, (1.0 - x - y) / y * white.Y};
    const cmsCIEXYZ sample{white.X, white.Y, white.Z};
    cmsCIELab a, b;
    cmsXYZ2Lab(&reference, &a, &reference);
    cmsXYZ2Lab(&reference, &b, &sample);
    return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}
} // namespace

class tst_AutomaticDisplayControlRun : public DisplayRunFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void automaticRoad_data();
    void automaticRoad();
    void blockedDisplayTakesTheManualRoad();
    void searchLeftEarlyGivesTheMonitorBack_data();
    void searchLeftEarlyGivesTheMonitorBack();

private:
    // Empty when no page is on screen.
    QString page() const { return className(mWizard->pageOnScreen()); }
    // From the photo menu to the placement page, with the display's record enabling automatic control.
    void walkToPlacement(bool enableDdc);
    QStringList pagesShownAfterPlacement(const QString& until);
};

// Runs once, before any controller is built, so that the placement page's warning never interrupts
// the walk and the settle time stored in the application's QSettings is zero.
void tst_AutomaticDisplayControlRun::initTestCase()
{
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
}

void tst_AutomaticDisplayControlRun::cleanup()
{
    tearDownRun();
    // Removing the blocked-display list and the profile folder keeps one test's blocked name or
    // saved profile from reaching the next.
    QFile::remove(DDCBlockedDisplays::filePath());
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

// One DDC-capable lab display, set well off target in white point, luminance, contrast and gains,
// with zero noise so that runs repeat exactly.
void tst_AutomaticDisplayControlRun::walkToPlacement(bool enableDdc)
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    DisplayDescription display;
    display.ddc = true;
    display.white = QPointF(0.2950, 0.3100);
    display.luminance = 300.0;
    display.contrast = 75.0;
    display.gains = {100.0, 94.0, 98.0};
    description.displays = {display};
    mLab = std::make_unique<VirtualLab>(description);
    QVERIFY(buildController());
    startBranches();
    QCOMPARE(page(), PhotoMenuPage);
    QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen())->displayChoice(),
                      Qt::LeftButton);
    WizardTestDriver::settle();
    // At most ten Next presses, so a walk that never reaches placement fails instead of looping;
    // the calibration page needs its calibration done before Next.
    for (int step = 0; step < 10 && page() != PlacementPage; ++step) {
        if (page() == CalibrationPage)
            QVERIFY(calibrateOnThePage());
        QVERIFY2(mWizard->next(), qPrintable(page()));
    }
    QCOMPARE(page(), PlacementPage);
    // The record of the display enables automatic control (read into the display list); the targets
    // ask for a D65 white of 120 cd/m^2 with pre-calibration.
    MonitorInfo* monitor = mDisplay->getActiveMonitorInfo();
    QVERIFY(monitor);
    monitor->monitorDDCEnabled = enableDdc;
    mDisplay->setWhitePoint(WHITE_POINT_D65);
    mDisplay->setNativeLuminance(false);
    mDisplay->setTargetLuminance(120.0);
    mDisplay->setPreCal(true);
}

void tst_AutomaticDisplayControlRun::automaticRoad_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("earlierSuccess");
    QTest::newRow("adjusted") << false << false;
    QTest::newRow("refused controls") << true << false;
    QTest::newRow("refused after an earlier success") << true << true;
}

void tst_AutomaticDisplayControlRun::automaticRoad()
{
    QFETCH(bool, refuse);
    QFETCH(bool, earlierSuccess);
    walkToPlacement(true);
    // A failed QVERIFY inside the helper returns only from the helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    mLab->display(0).setRefuseWrites(refuse);
    // True here stands for an adjustment that succeeded earlier in the session; a refused run must
    // clear it.
    mDisplay->ddcCalibrated = earlierSuccess;
    QString warning;
    // Closes the next modal dialog and keeps a message box's text. The QPointer lets the success
    // path delete the timer so that it cannot answer a later dialog, and it turns null if the
    // timer is already gone.
    QPointer<QTimer> watcher = answerNextModal([&warning](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            warning = box->text();
        modal->close();
    });
    QVERIFY(mWizard->next());
    if (refuse) {
        // The failure is shown, and the manual pages follow.
        QTRY_VERIFY_WITH_TIMEOUT(fullScreenPageShown(ClipTestPage), 60000);
        QVERIFY(!mDisplay->ddcCalibrated);
        QVERIFY2(warning.contains(QStringLiteral("refused")), qPrintable(warning));
        return;
    }
    delete watcher;
    // Adjusted: the manual pages skip themselves and the profiling goes on to the save page.
    QTRY_COMPARE_WITH_TIMEOUT(page(), SavePage, 300000);
    QVERIFY(mDisplay->ddcCalibrated);
    // The adjustment must have lowered contrast from its starting 75.
    QVERIFY(mLab->display(0).contrast() < 75.0);
    const CieXyz adjusted = mLab->trueDisplayXyz(0, qRgb(255, 255, 255), false);
    // Luminance must be within 6 cd/m² (5 %) of the 120 target.
    QVERIFY2(std::fabs(adjusted.Y - 120.0) <= 6.0, qPrintable(QString::number(adjusted.Y)));
    // Chromaticity must be within ΔE2000 2 of D65 after adjustment, before any profile is applied.
    QVERIFY2(whiteError(adjusted, 0.3127, 0.3290) < 2.0,
             qPrintable(QString::number(whiteError(adjusted, 0.3127, 0.3290))));
    // The profile of the adjusted monitor meets the display bounds: its white at the target.
    auto* save = qobject_cast<DisplaySavePageView*>(mWizard->pageOnScreen());
    QVERIFY(save);
    save->form().txtProfileName->setText(QStringLiteral("Automatic Run"));
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(save->form().lblProfileSuccessful->isVisible(), 120000);
    // With the saved profile in use, the bound on the white tightens to ΔE2000 1.
    const CieXyz white = mLab->trueDisplayXyz(0, qRgb(255, 255, 255));
    QVERIFY2(whiteError(white, 0.3127, 0.3290) <= 1.0,
             qPrintable(QString::number(whiteError(white, 0.3127, 0.3290))));
}

void tst_AutomaticDisplayControlRun::blockedDisplayTakesTheManualRoad()
{
    walkToPlacement(true);
    if (QTest::currentTestFailed())
        return;
    const QString name = mDisplay->getActiveMonitorInfo()->monitorDisplayName;
    // The list's folder may not exist yet.
    QDir().mkpath(QFileInfo(DDCBlockedDisplays::filePath()).absolutePath());
    QFile list(DDCBlockedDisplays::filePath());
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Text));
    // Another name comes first, so the display is matched on a later line of the list, not only
    // the first.
    list.write(QStringLiteral("Some Other Display\n%1\n").arg(name).toUtf8());
    list.close();
    const auto gains = mLab->display(0).rgbGains();
    QVERIFY(mWizard->next());
    QTRY_VERIFY_WITH_TIMEOUT(fullScreenPageShown(ClipTestPage), 60000);
    // Unchanged gains show that nothing was written to the monitor before the manual road was
    // taken.
    QCOMPARE(mLab->display(0).rgbGains(), gains);
    QVERIFY(!mDisplay->ddcCalibrated);
}

void tst_AutomaticDisplayControlRun::searchLeftEarlyGivesTheMonitorBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
    QTest::newRow("program quit") << QStringLiteral("quit");
}

void tst_AutomaticDisplayControlRun::searchLeftEarlyGivesTheMonitorBack()
{
    QFETCH(QString, way);
    walkToPlacement(true);
    if (QTest::currentTestFailed())
        return;
    VirtualDisplay& display = mLab->display(0);
    // The monitor's settings before the search; leaving early, by either route, must restore all
    // three.
    const double brightness = display.brightness();
    const double contrast = display.contrast();
    const auto gains = display.rgbGains();
    QVERIFY(mWizard->next());
    // The search has taken the monitor's brightness to 0 %.
    QTRY_VERIFY_WITH_TIMEOUT(display.brightness() == 0.0, 120000);
    if (way == QLatin1String("quit")) {
        // The application's trees go, with the page and its running search.
        mControllers.reset();
        mController = nullptr;
        WizardTestDriver::settle();
    } else {
        QPushButton* cancel = nullptr;
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            // The cancel button is found by the DDC page window's class name and the button's
            // object name.
            if (className(window) == QLatin1String("DisplayDDCPageView"))
                cancel = window->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        }
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY_WITH_TIMEOUT(fullScreenPageShown(ClipTestPage), 30000);
        QVERIFY(!mDisplay->ddcCalibrated);
    }
    // Restoring may finish after the page is gone, so brightness is polled; contrast and gains are
    // then compared exactly.
    QTRY_COMPARE_WITH_TIMEOUT(display.brightness(), brightness, 30000);
    QCOMPARE(display.contrast(), contrast);
    QCOMPARE(display.rgbGains(), gains);
}

int main(int argc, char** argv)
{
    // Under the offscreen platform, a configuration file with one screen fixes the screen layout
    // the run sees.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-one-display.json");
    QApplication app(argc, argv);
    // Organization and application names are set before the test runs, so that the QSettings
    // written in initTestCase land in the application's own store.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_AutomaticDisplayControlRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AutomaticDisplayControlRun.moc"
