// A whole display calibration as a user does it, on the virtual lab: the program's own tree builder and
// controller in the main window's regions, the frame's buttons pressed with the mouse, from the photo menu
// through every display page, the measurement in the full-screen patch window, the save page and the
// before-and-after page back to the photo menu. Then the installed profile is checked against the lab's
// truth: the display it calibrates, the colours it predicts and the measurements it carries. With
// pre-calibration chosen, the user first follows the contrast and brightness meters, turning the lab
// display's controls until each meter shows its mark.
#include "DisplayRunFixture.h"

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "CxfIO.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationSettingsPageView.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplaySavePageView.h"
#include "DisplayServices.h"
#include "IccProfileFolder.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"
#include "QtUnicodeUtil.h"
#include "QualityIndicatorV.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"
#include "ZqColor.h"
#include "ZqProfile.h"
#include "ZqUniString.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <lcms2.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
const QString SavePage = QStringLiteral("DisplaySavePageView");
const QString ComparisonPage = QStringLiteral("DisplayBeforeAndAfterPageView");

const QString ClipTestPage = QStringLiteral("DisplayContrastClipTestPage");
const QString MaxContrastPage = QStringLiteral("DisplayMaxContrastPage");
const QString ContrastPage = QStringLiteral("DisplayMeasurePreCalContrastPage");
const QString BrightnessPage = QStringLiteral("DisplayMeasurePreCalBrightnessPage");
const QString PatchWindow = QStringLiteral("DisplayMeasurePatchesPage");

QString className(const QObject* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}

cmsCIELab labOf(const CieXyz& xyz, const cmsCIEXYZ& white)
{
    const cmsCIEXYZ colour{xyz.X, xyz.Y, xyz.Z};
    cmsCIELab lab;
    cmsXYZ2Lab(&white, &lab, &colour);
    return lab;
}

// The full-screen page on screen, by its object name; empty when none is.
QString fullScreenPage()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (window->isVisible() && (name == ClipTestPage || name == MaxContrastPage || name == ContrastPage ||
                                    name == BrightnessPage || name == PatchWindow))
            return name;
    }
    return QString();
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// The meter's value after the display was turned: the second update from now, so that a whole
// measurement taken after the turn is shown.
bool nextMeterValue(QualityIndicatorV* meter, double& value)
{
    QSignalSpy updates(meter, &QualityIndicatorV::upVisible);
    while (updates.count() < 2) {
        if (!updates.wait(20000))
            return false;
    }
    value = meter->qualityLevel();
    return true;
}

} // namespace

class tst_DisplayRunEndToEnd : public DisplayRunFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void photoMenuToInstalledProfile_data();
    void photoMenuToInstalledProfile();

private:
    QString page() const { return className(mWizard->pageOnScreen()); }
    void chooseTargetLuminanceOnTheSettingsPage();
    void followTheMeters();
};

void tst_DisplayRunEndToEnd::initTestCase()
{
    // The placement hint was dismissed for good earlier; the patches are measured without settle wait.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
}

void tst_DisplayRunEndToEnd::cleanup()
{
    tearDownRun();
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

// The advanced settings with a target luminance of 120 cd/m²: the monitor is pre-adjusted by hand.
void tst_DisplayRunEndToEnd::chooseTargetLuminanceOnTheSettingsPage()
{
    auto* view = qobject_cast<DisplayCalibrationSettingsPageView*>(mWizard->pageOnScreen());
    QVERIFY(view);
    const Ui_DisplayCalibrationSettingsPage& form = view->form();
    const int advanced =
        form._cbxDisplaySetting->findData(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    QVERIFY(advanced >= 0);
    form._cbxDisplaySetting->setCurrentIndex(advanced);
    QTRY_VERIFY(form.rbTargetLight->isVisible());
    QTest::mouseClick(form.rbTargetLight, Qt::LeftButton, {}, QPoint(8, form.rbTargetLight->height() / 2));
    QVERIFY(form.rbTargetLight->isChecked());
    const int level = form.cbAmbientLevels->findText(QStringLiteral("120"));
    QVERIFY(level >= 0);
    form.cbAmbientLevels->setCurrentIndex(level);
}

// From the placement page to the patch window: the clip test fails on the clipping display, the contrast is
// at its maximum already, then each meter is followed to its mark by turning the lab display's controls.
void tst_DisplayRunEndToEnd::followTheMeters()
{
    QTRY_COMPARE_WITH_TIMEOUT(fullScreenPage(), ClipTestPage, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(fullScreenPage(), MaxContrastPage, 20000);
    QVERIFY(!mDisplay->clipTestPassed);
    auto* indicator = topLevel(MaxContrastPage)->findChild<MonitorCalibrationIndicatorWindow*>();
    QTest::mouseClick(indicator->next(), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(fullScreenPage(), ContrastPage, 20000);
    VirtualDisplay& display = mLab->display(0);
    indicator = topLevel(ContrastPage)->findChild<MonitorCalibrationIndicatorWindow*>();
    double value = 0.0;
    QVERIFY(nextMeterValue(indicator->quality1DMeter(), value));
    QVERIFY2(value > 0.1, qPrintable(QString::number(value)));
    double contrast = display.contrast();
    for (int turn = 0; std::fabs(value) > 0.1 && turn < 60; ++turn) {
        const double step = value >= 0.99 ? 5.0 : (std::fabs(value) > 0.3 ? 1.0 : 0.2);
        contrast += value > 0 ? -step : step;
        display.setContrast(contrast);
        QVERIFY(nextMeterValue(indicator->quality1DMeter(), value));
    }
    QVERIFY2(std::fabs(value) <= 0.1,
             qPrintable(QStringLiteral("%1 at contrast %2").arg(value).arg(contrast)));
    QTest::mouseClick(indicator->next(), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(fullScreenPage(), BrightnessPage, 20000);
    indicator = topLevel(BrightnessPage)->findChild<MonitorCalibrationIndicatorWindow*>();
    auto* measured = topLevel(BrightnessPage)->findChild<QLabel*>(QStringLiteral("measuredLuminance"));
    QVERIFY(nextMeterValue(indicator->quality1DMeter(), value));
    QVERIFY2(value < -0.1, qPrintable(QString::number(value)));
    double brightness = display.brightness();
    const double perStep = display.description().luminance * 0.95 / 100.0;
    for (int turn = 0; std::fabs(value) > 0.1 && turn < 20; ++turn) {
        // The user reads the luminance against the target and turns the backlight by that much.
        const double missing = 120.0 - measured->text().toDouble();
        brightness = qBound(0.0, std::round(brightness + missing / perStep), 100.0);
        display.setBrightness(brightness);
        QVERIFY(nextMeterValue(indicator->quality1DMeter(), value));
    }
    QVERIFY2(std::fabs(value) <= 0.1,
             qPrintable(QStringLiteral("%1 at brightness %2").arg(value).arg(brightness)));
    QTest::mouseClick(indicator->next(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fullScreenPage() == PatchWindow || page() == SavePage, 20000);
    // The luminance reached at the target white goes with the profile.
    QVERIFY2(std::fabs(mDisplay->measuredLuminance - 120.0) <= 3.0,
             qPrintable(QString::number(mDisplay->measuredLuminance)));
}

void tst_DisplayRunEndToEnd::photoMenuToInstalledProfile_data()
{
    QTest::addColumn<QList<double>>("gammas");
    QTest::addColumn<bool>("preAdjusted");
    QTest::newRow("default lab display") << QList<double>{2.20, 2.22, 2.18} << false;
    QTest::newRow("unequal channel gammas") << QList<double>{2.0, 2.35, 2.6} << false;
    QTest::newRow("contrast too high, backlight dim: pre-adjusted by hand")
        << QList<double>{2.20, 2.22, 2.18} << true;
}

void tst_DisplayRunEndToEnd::photoMenuToInstalledProfile()
{
    QFETCH(QList<double>, gammas);
    QFETCH(bool, preAdjusted);
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    DisplayDescription display;
    display.gamma = {gammas.at(0), gammas.at(1), gammas.at(2)};
    description.displays = {display};
    mLab = std::make_unique<VirtualLab>(description);
    // The lab's display has the channel gammas asked for.
    const double redHalf =
        mLab->trueDisplayXyz(0, qRgb(128, 0, 0), false).Y - mLab->trueDisplayXyz(0, 0, false).Y;
    const double redFull =
        mLab->trueDisplayXyz(0, qRgb(255, 0, 0), false).Y - mLab->trueDisplayXyz(0, 0, false).Y;
    QVERIFY2(std::fabs(std::log(redHalf / redFull) / std::log(128.0 / 255.0) - gammas.at(0)) < 0.1,
             qPrintable(QString::number(std::log(redHalf / redFull) / std::log(128.0 / 255.0))));
    if (preAdjusted) {
        // The monitor as found: the top greys clip and white is far below the 120 cd/m² target.
        mLab->display(0).setContrast(80.0);
        mLab->display(0).setBrightness(20.0);
    }
    QVERIFY(buildController());
    int completed = 0;
    // As the launcher does: a new photo-menu tree after the branch.
    connect(mController, &WizardController::sgBranchCompleted, this, [this, &completed] {
        ++completed;
        mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
        mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    });
    startBranches();

    // Photo menu, "Profile My Display".
    QCOMPARE(page(), PhotoMenuPage);
    QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen())->displayChoice(),
                      Qt::LeftButton);
    WizardTestDriver::settle();
    // The settings pages as they come, the instrument calibrated on its page, then the placement page.
    for (int step = 0; step < 10 && page() != PlacementPage; ++step) {
        if (page() == CalibrationPage)
            QVERIFY(calibrateOnThePage());
        if (preAdjusted && page() == QLatin1String("DisplayCalibrationSettingsPageView"))
            chooseTargetLuminanceOnTheSettingsPage();
        QVERIFY2(mWizard->next(), qPrintable(page()));
    }
    QCOMPARE(page(), PlacementPage);
    QVERIFY(mWizard->next());
    if (preAdjusted) {
        followTheMeters();
        if (QTest::currentTestFailed())
            return;
    }

    // The patch window measures both sets and the check round, then the save page shows.
    auto* patches = QApplication::activeWindow();
    Q_UNUSED(patches);
    QTRY_COMPARE_WITH_TIMEOUT(page(), SavePage, 240000);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (qobject_cast<DisplayMeasurePatchesView*>(window))
            QVERIFY(!window->isVisible());
    }
    auto* save = qobject_cast<DisplaySavePageView*>(mWizard->pageOnScreen());
    QVERIFY(save);
    save->form().txtProfileName->setText(QStringLiteral("Lab Run"));
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(save->form().lblProfileSuccessful->isVisible(), 120000);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(page(), ComparisonPage);
    // The photo-menu tree's last page is the printer branch's: a display run ends with Next.
    QCOMPARE(mWizard->nextText(), QStringLiteral("Next"));
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(completed, 1);
    QCOMPARE(page(), PhotoMenuPage);

    // The profile is in the user's profile folder and active for the display, its LUT loaded.
    const QString path = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Run.icc");
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(mDisplay->profilePath, path);
    QVERIFY(!mDisplay->profileActivationFailed);
    // Desktop colour managers offer every profile of the ICC folder: the one for measuring is gone from it.
    QVERIFY(!QFileInfo::exists(IccProfileFolder::path() +
                               QString::fromLatin1(DisplayServices::LINEAR_PROFILE_NAME)));

    // The calibrated display: white at the target, a 2.2 tone curve.
    const CieXyz white = mLab->trueDisplayXyz(0, qRgb(255, 255, 255));
    const CieXyz black = mLab->trueDisplayXyz(0, qRgb(0, 0, 0));
    PatchMeasurementData target;
    QVERIFY(mDisplay->whitePointValue(target));
    double tx = target.Yxy_x;
    double ty = target.Yxy_y;
    if (target.isXYZDataAvailable()) {
        const double sum = target.X + target.Y + target.Z;
        tx = target.X / sum;
        ty = target.Y / sum;
    }
    // Without the luminance target (a setting, off at first) or at a native luminance, the white stays as
    // bright as the display makes it.
    const bool luminanceTargeted = BrondoSettings::getInstance()->isTargetLuminosityEnabled() &&
                                   !mDisplay->isNativeLuminance() && mDisplay->targetLuminance() > 0;
    const double targetY = luminanceTargeted ? mDisplay->targetLuminance() : white.Y;
    const cmsCIEXYZ targetWhite{tx / ty * targetY, targetY, (1.0 - tx - ty) / ty * targetY};
    const cmsCIELab targetLab = labOf({targetWhite.X, targetWhite.Y, targetWhite.Z}, targetWhite);
    const cmsCIELab whiteLab = labOf(white, targetWhite);
    const double whiteError = cmsCIE2000DeltaE(&targetLab, &whiteLab, 1, 1, 1);
    const double whiteSum = white.X + white.Y + white.Z;
    QVERIFY2(whiteError <= 1.0,
             qPrintable(QStringLiteral("white dE2000 %1: Y %2 x %3 y %4, target Y %5 x %6 y %7, native %8")
                            .arg(whiteError)
                            .arg(white.Y)
                            .arg(white.X / whiteSum)
                            .arg(white.Y / whiteSum)
                            .arg(targetY)
                            .arg(tx)
                            .arg(ty)
                            .arg(mDisplay->isNativeLuminance())));
    double gammaSum = 0.0;
    int gammaCount = 0;
    for (int level : {64, 128, 192}) {
        const CieXyz grey = mLab->trueDisplayXyz(0, qRgb(level, level, level));
        const double relative = (grey.Y - black.Y) / (white.Y - black.Y);
        gammaSum += std::log(relative) / std::log(level / 255.0);
        ++gammaCount;
    }
    const double gamma = gammaSum / gammaCount;
    QVERIFY2(std::fabs(gamma - 2.2) <= 0.05, qPrintable(QStringLiteral("gamma %1").arg(gamma)));

    // The profile predicts what the lab shows, relative to its white, within a small error.
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    QVERIFY(profile);
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(profile, TYPE_RGB_8, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    QVERIFY(toLab);
    const cmsCIEXYZ displayWhite{white.X, white.Y, white.Z};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    double errorSum = 0.0;
    constexpr int Samples = 200;
    for (int i = 0; i < Samples; ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(channel(random)),
                                      static_cast<unsigned char>(channel(random)),
                                      static_cast<unsigned char>(channel(random))};
        cmsCIELab predicted;
        cmsDoTransform(toLab, rgb, &predicted, 1);
        const CieXyz truth = mLab->trueDisplayXyz(0, qRgb(rgb[0], rgb[1], rgb[2]));
        // The truth relative to the display's white, adapted to the profile connection space's D50.
        cmsCIEXYZ adapted;
        const cmsCIEXYZ sample{truth.X / displayWhite.Y, truth.Y / displayWhite.Y, truth.Z / displayWhite.Y};
        const cmsCIEXYZ whiteOne{displayWhite.X / displayWhite.Y, 1.0, displayWhite.Z / displayWhite.Y};
        cmsAdaptToIlluminant(&adapted, &whiteOne, cmsD50_XYZ(), &sample);
        cmsCIELab actual;
        cmsXYZ2Lab(cmsD50_XYZ(), &actual, &adapted);
        errorSum += cmsCIE2000DeltaE(&predicted, &actual, 1, 1, 1);
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(labProfile);
    cmsCloseProfile(profile);
    const double meanError = errorSum / Samples;
    QVERIFY2(meanError <= 0.5, qPrintable(QStringLiteral("mean dE2000 %1").arg(meanError)));
    qInfo("%s: white dE2000 %.3f, gamma %.3f, profile mean dE2000 %.3f", QTest::currentDataTag(), whiteError,
          gamma, meanError);

    // The CxF3 document in the profile holds both patch sets.
    PRStatus status = kPRStatus_Success;
    ZqUniString* name = QtUnicodeUtil::createUnicodeStringRef(path);
    ZqUniString* embedded = ZqProfileGetCxfDataBuffer(name, &status);
    ZqUniStringRelease(name);
    QVERIFY(embedded);
    CxfIO reader(nullptr);
    QVERIFY(reader.readStream(QtUnicodeUtil::fromUnicodeStringRef(embedded)));
    ZqUniStringRelease(embedded);
    ZqColor** colors = nullptr;
    unsigned long targets = 0;
    QVERIFY(reader.getColorObjects(QStringLiteral("Targets"), kZqColorSpace_RGB, &colors, &targets, false));
    ZqReleaseChart(colors, int32_t(targets));
    unsigned long readings = 0;
    QVERIFY(
        reader.getColorObjects(QStringLiteral("Measurements"), kZqColorSpace_XYZ, &colors, &readings, false));
    ZqReleaseChart(colors, int32_t(readings));
    QCOMPARE(readings, targets);
    QVERIFY(targets >= 100);
}

int main(int argc, char** argv)
{
    // One display: the display selection passes over itself. Under a real X server the screens are its own.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-one-display.json");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayRunEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayRunEndToEnd.moc"
