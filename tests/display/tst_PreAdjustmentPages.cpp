// The manual pre-adjustment pages as the user meets them: the contrast clip test, the maximum-contrast
// instruction, the contrast and the brightness adjustment, in the display branch's tree in the main
// window, full screen on the virtual lab's display, measured by the lab's instrument. The lab's display is
// turned the way a user turns a monitor's buttons while the meters are watched.
#include "LabInstrument.h"

#include "BaseWizardPageModel.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "DisplayContrastClipTestModel.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMaxContrastPageView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "DisplayMeasureWhiteModel.h"
#include "DisplayMeasureWhiteView.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "DisplayUtility.h"
#include "FileUtility.h"
#include "MeasurementLogger.h"
#include "ModelConfiguration.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "NoExtraction.h"
#include "PreCalBrightnessModel.h"
#include "PreCalConstrastModel.h"
#include "QualityIndicatorV.h"
#include "TestPages.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "q9D3PatchesMeasurementModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QString PlacementPage = QStringLiteral("PlacementStandIn");
const QString MeasurePage = QStringLiteral("MeasureStandIn");
const QString ClipTestPage = QStringLiteral("DisplayContrastClipTestPage");
const QString MaxContrastPage = QStringLiteral("DisplayMaxContrastPage");
const QString ContrastPage = QStringLiteral("DisplayMeasurePreCalContrastPage");
const QString BrightnessPage = QStringLiteral("DisplayMeasurePreCalBrightnessPage");

enum InstrumentState
{
    Ready,
    NotConnected,
    WrongPosition,
    NotCalibrated
};

// How long a test waits for a page to go or a meter to move: readings take a fraction of a second.
constexpr int PageLimitMs = 20000;

} // namespace

class tst_PreAdjustmentPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clipTestVerdict_data();
    void clipTestVerdict();
    void instrumentStates_data();
    void instrumentStates();
    void failedReadingEndsTheStep_data();
    void failedReadingEndsTheStep();
    void lostReadingKeepsBackAndNextWorking();
    void backAnswersWhileAReadingIsInFlight_data();
    void backAnswersWhileAReadingIsInFlight();
    void treeReleasedWhileAReadingIsInFlight();
    void leftPageNoLongerListens_data();
    void leftPageNoLongerListens();
    void contrastMeterFollowsTheDisplay();
    void brightnessMeterFollowsTheDisplay();
    void noContrastControlSkipsTheContrastPage();
    void escapeIsBack();
    void skipRules_data();
    void skipRules();

private:
    // The pages of the tree: all four, or only those named.
    void build(bool calibrated = true, const QStringList& only = {});
    void enter();
    QString page() const;
    QWidget* fullScreenPage() const;
    MonitorCalibrationIndicatorWindow* indicator() const;
    bool press(QPushButton* button);
    // The next meter value of the page after the display was turned (a whole pair or white measured since).
    double nextMeterValue(QObject* model, const char* signal);

    std::unique_ptr<LabInstrument> mInstrument;
    NoExtraction mExtraction;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<MonitorInfo> mMonitor;
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    ColorTransform mTransform;
    std::unique_ptr<PreCalConstrastModel> mContrastMeter;
    std::unique_ptr<PreCalBrightnessModel> mBrightnessMeter;
    std::unique_ptr<WizardTestDriver> mWizard;
    // The pages left out of the tree: never shown, kept so that every pointer below stays good.
    std::vector<std::unique_ptr<WizardPageLauncher>> mUnused;
    DisplayContrastClipTestModel* mClipModel = nullptr;
    DisplayContrastClipTestView* mClipView = nullptr;
    DisplayMaxContrastPageModel* mMaxModel = nullptr;
    DisplayMaxContrastPageView* mMaxView = nullptr;
    DisplayMeasurePreCalContrastModel* mContrastModel = nullptr;
    DisplayMeasurePreCalContrastView* mContrastView = nullptr;
    DisplayMeasurePreCalBrightnessModel* mBrightnessModel = nullptr;
    DisplayMeasurePreCalBrightnessView* mBrightnessView = nullptr;
    // The pages before them in the tree: native white and projector aiming (over a patch loop of its own).
    std::unique_ptr<q9D3PatchesMeasurementModel> mLoop;
    DisplayMeasureWhiteView* mWhiteView = nullptr;
    DisplayProjectorAngleFinderPageView* mAimingView = nullptr;
};

void tst_PreAdjustmentPages::init()
{
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mMonitor = std::make_unique<MonitorInfo>();
    mMonitor->monitorDisplayName = QStringLiteral("Lab LCD");
    mMonitor->monitorType = MONITOR_TYPE_LCD;
    mMonitor->monitorDDCEnabled = true;
    mBranch->monitors = {mMonitor.get()};
    mBranch->setMonitorIndex(0);
    mBranch->monitorType = MONITOR_TYPE_LCD;
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    mBranch->setWhitePoint(WHITE_POINT_D65);
    mBranch->setTargetLuminance(120.0);
    mBranch->setPreCal(true);
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));
    mContrastMeter = std::make_unique<PreCalConstrastModel>();
    mBrightnessMeter = std::make_unique<PreCalBrightnessModel>(mBranch.get(), *mUtility);
}

void tst_PreAdjustmentPages::cleanup()
{
    mUnused.clear();
    mWizard.reset();
    mLoop.reset();
    mWhiteView = nullptr;
    mAimingView = nullptr;
    mClipModel = nullptr;
    mClipView = nullptr;
    mMaxModel = nullptr;
    mMaxView = nullptr;
    mContrastModel = nullptr;
    mContrastView = nullptr;
    mBrightnessModel = nullptr;
    mBrightnessView = nullptr;
    mBrightnessMeter.reset();
    mContrastMeter.reset();
    mPainter.reset();
    mBranch->monitors.clear();
    mBranch.reset();
    mMonitor.reset();
    mUtility.reset();
    mInstrument.reset();
    BrondoSettings::getInstance()->setValue(QString::fromLatin1(BrondoSettings::IGNORE_NO_DEVICE_KEY), false);
}

// Placement stand-in, the pages, the patch-measurement stand-in; the placement page on screen.
void tst_PreAdjustmentPages::build(bool calibrated, const QStringList& only)
{
    const auto wanted = [&only](const QString& name) { return only.isEmpty() || only.contains(name); };
    mInstrument = std::make_unique<LabInstrument>();
    if (calibrated) {
        QVERIFY(mInstrument->calibrate());
    } else {
        mInstrument->lab->setDial(DIAL_POSITION_MEASURE);
        mInstrument->driver->setDeviceToMeasureEmissivePatch(DEVICE_TANDREL);
    }
    IBrondoDriver* driver = mInstrument->driver.get();
    IBrondoSettings* settings = BrondoSettings::getInstance();
    mWizard = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, *mBranch);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Place"), PlacementPage).node);
    // A page's node with its shared page model; into the tree, else kept aside until cleanup.
    const auto place = [&](IWizardPageModel* model, IWizardPageViewBase* view, BaseWizardPageModel* base,
                           bool inTree) {
        auto* node = new WizardPageLauncher(model, view, *mBranch);
        node->keepWithPage(base);
        if (inTree)
            root->addChildAfter(node);
        else
            mUnused.emplace_back(node);
    };

    // Native white and projector aiming stand between the placement and the pre-adjustment pages.
    auto* whiteBase = new BaseWizardPageModel(*mBranch);
    auto* whiteModel = new DisplayMeasureWhiteModel(mBranch.get(), driver, &mTransform);
    mWhiteView = new DisplayMeasureWhiteView(whiteBase, whiteModel, mPainter.get(), areas);
    place(whiteModel, mWhiteView, whiteBase, only.isEmpty());
    mLoop = std::make_unique<q9D3PatchesMeasurementModel>(*mBranch, nullptr, driver, &mTransform, nullptr,
                                                          Utilities::getInstance(), nullptr, nullptr);
    auto* aimingBase = new BaseWizardPageModel(*mBranch);
    auto* aimingModel = new DisplayProjectorAngleFinderPageModel(*mBranch, driver, settings, &mTransform,
                                                                 nullptr, nullptr, Utilities::getInstance(),
                                                                 new ModelConfiguration, mLoop.get());
    mAimingView = new DisplayProjectorAngleFinderPageView(aimingBase, aimingModel, areas);
    place(aimingModel, mAimingView, aimingBase, only.isEmpty());

    auto* clipBase = new BaseWizardPageModel(*mBranch);
    mClipModel =
        new DisplayContrastClipTestModel(*mBranch, driver, settings, &mTransform, mContrastMeter.get());
    mClipView = new DisplayContrastClipTestView(clipBase, mClipModel, mPainter.get(), areas);
    place(mClipModel, mClipView, clipBase, wanted(ClipTestPage));

    mMaxModel = new DisplayMaxContrastPageModel(*mBranch, settings);
    auto* maxBase = new BaseWizardPageModel(*mBranch);
    mMaxView = new DisplayMaxContrastPageView(maxBase, mMaxModel, areas);
    place(mMaxModel, mMaxView, maxBase, wanted(MaxContrastPage));

    auto* contrastBase = new BaseWizardPageModel(*mBranch);
    mContrastModel =
        new DisplayMeasurePreCalContrastModel(*mBranch, driver, settings, &mTransform, mContrastMeter.get());
    mContrastView = new DisplayMeasurePreCalContrastView(contrastBase, mContrastModel, mPainter.get(), areas);
    place(mContrastModel, mContrastView, contrastBase, wanted(ContrastPage));

    auto* brightnessBase = new BaseWizardPageModel(*mBranch);
    mBrightnessModel = new DisplayMeasurePreCalBrightnessModel(
        *mBranch, driver, settings, &mTransform,
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")), mBrightnessMeter.get());
    mBrightnessView =
        new DisplayMeasurePreCalBrightnessView(brightnessBase, mBrightnessModel, mPainter.get(), areas);
    place(mBrightnessModel, mBrightnessView, brightnessBase, wanted(BrightnessPage));

    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Measure"), MeasurePage).node);
    mWizard->start(root, *mBranch);
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

void tst_PreAdjustmentPages::enter()
{
    QVERIFY(mWizard->next());
}

QWidget* tst_PreAdjustmentPages::fullScreenPage() const
{
    for (QWidget* view : std::initializer_list<QWidget*>{mWhiteView, mAimingView, mClipView, mMaxView,
                                                         mContrastView, mBrightnessView}) {
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

QString tst_PreAdjustmentPages::page() const
{
    if (QWidget* view = fullScreenPage())
        return view->objectName();
    return mWizard->pageName();
}

MonitorCalibrationIndicatorWindow* tst_PreAdjustmentPages::indicator() const
{
    QWidget* view = fullScreenPage();
    return view ? view->findChild<MonitorCalibrationIndicatorWindow*>() : nullptr;
}

bool tst_PreAdjustmentPages::press(QPushButton* button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

double tst_PreAdjustmentPages::nextMeterValue(QObject* model, const char* signal)
{
    QSignalSpy updates(model, signal);
    // The first value may come from readings taken before the display was turned.
    while (updates.count() < 2) {
        if (!updates.wait(PageLimitMs))
            return std::nan("");
    }
    return updates.last().at(0).toDouble();
}

void tst_PreAdjustmentPages::clipTestVerdict_data()
{
    QTest::addColumn<double>("contrast");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("nextPage");
    QTest::newRow("middle contrast: top greys apart") << 50.0 << true << BrightnessPage;
    QTest::newRow("high contrast: top greys clipped") << 80.0 << false << MaxContrastPage;
    QTest::newRow("slightly high contrast") << 55.0 << false << MaxContrastPage;
}

void tst_PreAdjustmentPages::clipTestVerdict()
{
    QFETCH(double, contrast);
    QFETCH(bool, passed);
    QFETCH(QString, nextPage);
    build();
    mInstrument->lab->display(0).setContrast(contrast);
    mBranch->clipTestPassed = !passed;
    QSignalSpy colours(mClipModel, &DisplayContrastClipTestModel::sgDisplayColor);
    enter();
    QCOMPARE(page(), ClipTestPage);
    QVERIFY(mClipView->isFullScreen());
    QVERIFY(!indicator()->next()->isEnabled());
    // Six patches, then the page moves on by itself.
    QTRY_COMPARE_WITH_TIMEOUT(page(), nextPage, PageLimitMs);
    QCOMPARE(colours.count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(colours.at(i).at(0).value<QColor>(), i % 2 ? QColor(242, 242, 242) : QColor(255, 255, 255));
    QCOMPARE(mBranch->clipTestPassed, passed);
    QVERIFY(!mClipView->isVisible());
    QVERIFY(!mClipModel->isListening());
    // Each patch had its reading.
    for (const PatchInfo& patch : mClipModel->patches())
        QVERIFY(patch.measuredColor.isLabDataAvailable());
    // The full-screen pages never come back to the clip test walking backwards.
    QVERIFY(press(indicator()->back()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
}

void tst_PreAdjustmentPages::instrumentStates_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("state");
    for (const QString& name : {ClipTestPage, ContrastPage, BrightnessPage}) {
        QTest::addRow("%s ready", qPrintable(name)) << name << int(Ready);
        QTest::addRow("%s not connected", qPrintable(name)) << name << int(NotConnected);
        QTest::addRow("%s wrong position", qPrintable(name)) << name << int(WrongPosition);
        QTest::addRow("%s not calibrated", qPrintable(name)) << name << int(NotCalibrated);
    }
}

void tst_PreAdjustmentPages::instrumentStates()
{
    QFETCH(QString, pageName);
    QFETCH(int, state);
    // The page alone between the placement and the measuring stand-ins, reached as after a failed clip test.
    build(state != NotCalibrated, {pageName});
    mInstrument->lab->display(0).setContrast(80.0);
    mBranch->deviceReady = true;
    mBranch->contrastControlAvailable = true;
    if (state == NotConnected)
        mInstrument->lab->unplug();
    else if (state == WrongPosition)
        mInstrument->lab->setDial(DIAL_POSITION_AMBIENT);
    QTRY_VERIFY_WITH_TIMEOUT(
        mInstrument->driver->isDeviceConnected(DEVICE_TANDREL) == (state != NotConnected), 5000);
    auto* model = pageName == ClipTestPage   ? static_cast<PreCalMeasuringModel*>(mClipModel)
                  : pageName == ContrastPage ? static_cast<PreCalMeasuringModel*>(mContrastModel)
                                             : static_cast<PreCalMeasuringModel*>(mBrightnessModel);
    QSignalSpy colours(model, &PreCalMeasuringModel::sgDisplayColor);
    enter();
    if (state == Ready) {
        QCOMPARE(page(), pageName);
        QVERIFY(mBranch->deviceReady);
        QVERIFY(model->isListening());
        // It measures: the patches follow one another on the full screen, each painted on the view.
        QTRY_VERIFY_WITH_TIMEOUT(colours.count() >= 3, PageLimitMs);
        QWidget* view = fullScreenPage();
        QVERIFY(view->isFullScreen());
        QTRY_COMPARE_WITH_TIMEOUT(
            QColor::fromRgb(QRgb(view->property(ScreenPatchesPainter::PATCH_PROPERTY).toUInt())),
            colours.last().at(0).value<QColor>(), PageLimitMs);
        QVERIFY(press(indicator()->back()));
        QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
        QVERIFY(!model->isListening());
        return;
    }
    // Not ready: back one page, no message, nothing measured, nothing left listening.
    QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
    QVERIFY(!mBranch->deviceReady);
    QVERIFY(!model->isListening());
    QVERIFY(!fullScreenPage());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    WizardTestDriver::settle();
    QCOMPARE(page(), PlacementPage);
}

void tst_PreAdjustmentPages::failedReadingEndsTheStep_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("readingsBefore");
    QTest::newRow("clip test, first reading") << ClipTestPage << 0;
    QTest::newRow("clip test, fourth reading") << ClipTestPage << 3;
    QTest::newRow("contrast, in the loop") << ContrastPage << 3;
    QTest::newRow("brightness, a primary") << BrightnessPage << 1;
    QTest::newRow("brightness, in the white loop") << BrightnessPage << 5;
}

void tst_PreAdjustmentPages::failedReadingEndsTheStep()
{
    QFETCH(QString, pageName);
    QFETCH(int, readingsBefore);
    build();
    mInstrument->lab->display(0).setContrast(pageName == BrightnessPage ? 50.0 : 80.0);
    auto* model = pageName == ClipTestPage   ? static_cast<PreCalMeasuringModel*>(mClipModel)
                  : pageName == ContrastPage ? static_cast<PreCalMeasuringModel*>(mContrastModel)
                                             : static_cast<PreCalMeasuringModel*>(mBrightnessModel);
    enter();
    if (pageName == ContrastPage) {
        QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
        QVERIFY(press(indicator()->next()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(page(), pageName, PageLimitMs);
    QSignalSpy completions(model, &PreCalMeasuringModel::sgPageCompleted);
    QSignalSpy readings(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QTRY_VERIFY_WITH_TIMEOUT(readings.count() >= readingsBefore, PageLimitMs);
    QCOMPARE(page(), pageName);
    // The next reading fails on the instrument.
    mInstrument->lab->injectErrorCode(11, QStringLiteral("Measure"));
    QSignalSpy errors(mInstrument->driver.get(), &BrondoDriver::sgMeasurementError);
    QVERIFY(errors.wait(PageLimitMs));
    // The step ends there: the wizard goes back one page and the page stops listening.
    QTRY_VERIFY_WITH_TIMEOUT(page() != pageName, PageLimitMs);
    QVERIFY(!mClipModel->isListening() && !mContrastModel->isListening() && !mBrightnessModel->isListening());
    const QString expected = pageName == ContrastPage ? MaxContrastPage : PlacementPage;
    QCOMPARE(page(), expected);
    QCOMPARE(completions.count(), 1);
    QCOMPARE(completions.first().at(0).value<PageAction>(), PagePrevious);
    // Back and Next keep working where the wizard stands.
    if (expected == MaxContrastPage) {
        QVERIFY(press(indicator()->back()));
        QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
    }
    QVERIFY(mWizard->next());
    QTRY_VERIFY_WITH_TIMEOUT(page() == ClipTestPage || page() == BrightnessPage, PageLimitMs);
}

void tst_PreAdjustmentPages::lostReadingKeepsBackAndNextWorking()
{
    build();
    // The adapter sends an unanswered command again after this long.
    mInstrument->wrapper->setResponseTimeout(400);
    mInstrument->lab->display(0).setContrast(50.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(indicator()->next()->isEnabled(), PageLimitMs);
    mInstrument->lab->injectLostResponse(QStringLiteral("Measure"));
    // Wait until the lost reading is the one in flight, then press Next.
    QSignalSpy measuring(mInstrument->driver.get(), &BrondoDriver::sgDeviceMeasuring);
    QVERIFY(measuring.wait(PageLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(mBrightnessModel->isReadingInFlight(), PageLimitMs);
    QVERIFY(press(indicator()->next()));
    // Answered at once, and the page goes when the command sent again is answered.
    QVERIFY(!indicator()->next()->isEnabled());
    QVERIFY(!indicator()->back()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(page(), MeasurePage, PageLimitMs);
    QVERIFY(!mBrightnessModel->isListening());
}

// A full-screen window is left with Escape the way its indicator's Back leaves it.
void tst_PreAdjustmentPages::escapeIsBack()
{
    build();
    mInstrument->lab->display(0).setContrast(80.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(indicator()->back()->isEnabled(), PageLimitMs);
    // Pressed where the focus sits, on the indicator's button: the window takes it from there.
    QTest::keyClick(indicator()->back(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
    QVERIFY(!mMaxView->isVisible());
}

void tst_PreAdjustmentPages::backAnswersWhileAReadingIsInFlight_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<bool>("forward");
    QTest::newRow("contrast, back") << ContrastPage << false;
    QTest::newRow("contrast, next") << ContrastPage << true;
    QTest::newRow("brightness, back") << BrightnessPage << false;
    QTest::newRow("brightness, next") << BrightnessPage << true;
}

void tst_PreAdjustmentPages::backAnswersWhileAReadingIsInFlight()
{
    QFETCH(QString, pageName);
    QFETCH(bool, forward);
    build();
    mInstrument->lab->display(0).setContrast(80.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    QVERIFY(press(indicator()->next()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), ContrastPage, PageLimitMs);
    if (pageName == BrightnessPage) {
        QTRY_VERIFY_WITH_TIMEOUT(indicator()->next()->isEnabled(), PageLimitMs);
        QVERIFY(press(indicator()->next()));
        QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(indicator()->next()->isEnabled(), PageLimitMs);
    PreCalMeasuringModel* model = pageName == ContrastPage
                                      ? static_cast<PreCalMeasuringModel*>(mContrastModel)
                                      : static_cast<PreCalMeasuringModel*>(mBrightnessModel);
    // A reading is in flight (a slow one: its answer is lost and the adapter asks again after a while): the
    // user's press is taken at once, the GUI is not blocked.
    mInstrument->wrapper->setResponseTimeout(600);
    mInstrument->lab->injectLostResponse(QStringLiteral("Measure"));
    QTRY_VERIFY_WITH_TIMEOUT(model->isReadingInFlight(), PageLimitMs);
    QSignalSpy readings(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    const double reference = mContrastMeter->reference().L;
    QVERIFY(reference > 0.0);
    QVERIFY(press(forward ? indicator()->next() : indicator()->back()));
    QVERIFY(!indicator()->back()->isEnabled());
    QVERIFY(model->isStopRequested());
    // Back from the brightness page lands on the contrast page again: the clip test failed, the monitor has a
    // contrast control.
    const QString expected = forward ? (pageName == ContrastPage ? BrightnessPage : MeasurePage)
                                     : (pageName == ContrastPage ? MaxContrastPage : ContrastPage);
    QTRY_COMPARE_WITH_TIMEOUT(page(), expected, PageLimitMs);
    // Back on the contrast page: the meter's reference of the earlier visit still holds.
    if (expected == ContrastPage) {
        QSignalSpy meter(mContrastModel, &DisplayMeasurePreCalContrastModel::sgUpdateContrastIndicator);
        QVERIFY(meter.wait(PageLimitMs));
        QCOMPARE(mContrastMeter->reference().L, reference);
    }
    // The reading in flight came back and nothing more was measured on the page.
    QVERIFY(readings.count() >= 1);
    QVERIFY(!model->isListening() || page() == pageName);
}

// Home (or quitting) releases the tree at once, whatever the page is waiting for: the late answer reaches
// nothing.
void tst_PreAdjustmentPages::treeReleasedWhileAReadingIsInFlight()
{
    build();
    mInstrument->lab->display(0).setContrast(80.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    QVERIFY(press(indicator()->next()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), ContrastPage, PageLimitMs);
    mInstrument->wrapper->setResponseTimeout(600);
    mInstrument->lab->injectLostResponse(QStringLiteral("Measure"));
    QTRY_VERIFY_WITH_TIMEOUT(mContrastModel->isReadingInFlight(), PageLimitMs);
    QSignalSpy readings(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    mWizard.reset();
    mContrastModel = nullptr;
    mContrastView = nullptr;
    mClipModel = nullptr;
    mClipView = nullptr;
    mMaxModel = nullptr;
    mMaxView = nullptr;
    mBrightnessModel = nullptr;
    mBrightnessView = nullptr;
    QVERIFY(readings.wait(PageLimitMs));
    WizardTestDriver::settle();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_PreAdjustmentPages::leftPageNoLongerListens_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::newRow("clip test") << ClipTestPage;
    QTest::newRow("contrast") << ContrastPage;
    QTest::newRow("brightness") << BrightnessPage;
}

void tst_PreAdjustmentPages::leftPageNoLongerListens()
{
    QFETCH(QString, pageName);
    build();
    mInstrument->lab->display(0).setContrast(pageName == ClipTestPage ? 50.0 : 80.0);
    enter();
    if (pageName == ContrastPage) {
        QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
        QVERIFY(press(indicator()->next()));
        QTRY_COMPARE_WITH_TIMEOUT(page(), ContrastPage, PageLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(indicator()->next()->isEnabled(), PageLimitMs);
        QVERIFY(press(indicator()->next()));
    } else if (pageName == BrightnessPage) {
        QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
        indicator()->findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(press(indicator()->next()));
        QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(indicator()->next()->isEnabled(), PageLimitMs);
        QVERIFY(press(indicator()->next()));
    }
    // Left forwards, to the next page.
    QTRY_VERIFY_WITH_TIMEOUT(page() != pageName && !page().isEmpty(), PageLimitMs);
    PreCalMeasuringModel* left = pageName == ClipTestPage ? static_cast<PreCalMeasuringModel*>(mClipModel)
                                 : pageName == ContrastPage
                                     ? static_cast<PreCalMeasuringModel*>(mContrastModel)
                                     : static_cast<PreCalMeasuringModel*>(mBrightnessModel);
    QVERIFY(!left->isListening());
    QSignalSpy completions(left, &PreCalMeasuringModel::sgPageCompleted);
    QSignalSpy colours(left, &PreCalMeasuringModel::sgDisplayColor);
    // An instrument that goes away, comes back and measures for another page no longer reaches the page
    // left behind.
    mInstrument->lab->unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!mInstrument->driver->isDeviceConnected(DEVICE_TANDREL), 5000);
    mInstrument->lab->plug();
    QTRY_VERIFY_WITH_TIMEOUT(mInstrument->driver->isDeviceConnected(DEVICE_TANDREL), 5000);
    QSignalSpy readings(mInstrument->driver.get(), &BrondoDriver::sgMeasurementSetReceived);
    QSignalSpy errors(mInstrument->driver.get(), &BrondoDriver::sgMeasurementError);
    QVERIFY(mInstrument->driver->startMeasurement(DEVICE_TANDREL));
    QTRY_VERIFY_WITH_TIMEOUT(readings.count() + errors.count() > 0, PageLimitMs);
    WizardTestDriver::settle();
    QCOMPARE(completions.count(), 0);
    QCOMPARE(colours.count(), 0);
    QVERIFY(!left->isListening());
}

void tst_PreAdjustmentPages::contrastMeterFollowsTheDisplay()
{
    build();
    VirtualDisplay& display = mInstrument->lab->display(0);
    display.setContrast(80.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    QVERIFY(!mBranch->clipTestPassed);
    // The contrast is at its maximum already; the monitor has a contrast control.
    QVERIFY(press(indicator()->next()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), ContrastPage, PageLimitMs);
    QVERIFY(mBranch->contrastControlAvailable);
    QualityIndicatorV* meter = indicator()->quality1DMeter();
    double value = nextMeterValue(mContrastModel, SIGNAL(sgUpdateContrastIndicator(double)));
    QVERIFY(!std::isnan(value));
    // Clipped: the meter asks for less contrast.
    QVERIFY2(value > 0.1, qPrintable(QString::number(value)));
    QVERIFY(indicator()->next()->isEnabled());
    double contrast = display.contrast();
    int turns = 0;
    while (std::fabs(value) > 0.1 && turns < 60) {
        // Turned as the arrow asks, in smaller steps near the mark.
        const double step = value >= 0.99 ? 5.0 : (std::fabs(value) > 0.3 ? 1.0 : 0.2);
        contrast += value > 0 ? -step : step;
        display.setContrast(contrast);
        value = nextMeterValue(mContrastModel, SIGNAL(sgUpdateContrastIndicator(double)));
        QVERIFY(!std::isnan(value));
        QCOMPARE(meter->qualityLevel(), std::clamp(value, -1.0, 1.0));
        ++turns;
    }
    QVERIFY2(std::fabs(value) <= 0.1,
             qPrintable(QStringLiteral("%1 at contrast %2").arg(value).arg(contrast)));
    // Below the clipping point: white and the near-white are told apart on the lab's own display.
    const double whiteL = mInstrument->lab->trueDisplayLab(0, qRgb(255, 255, 255)).L;
    const double nearL = mInstrument->lab->trueDisplayLab(0, qRgb(242, 242, 242)).L;
    QVERIFY2(whiteL - nearL > 1.0 && whiteL - nearL < 3.0, qPrintable(QString::number(whiteL - nearL)));
    QVERIFY(press(indicator()->next()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
}

void tst_PreAdjustmentPages::brightnessMeterFollowsTheDisplay()
{
    build();
    VirtualDisplay& display = mInstrument->lab->display(0);
    display.setContrast(50.0);
    // A dim backlight: far below the 120 cd/m² target.
    display.setBrightness(20.0);
    QFile log(FileUtility::getLogFolder() + QStringLiteral("MeasuredPatchesLogger.txt"));
    const qint64 logStart = log.size();
    QSignalSpy colours(mBrightnessModel, &DisplayMeasurePreCalBrightnessModel::sgDisplayColor);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
    QVERIFY(mBranch->clipTestPassed);
    double value = nextMeterValue(mBrightnessModel, SIGNAL(sgUpdateBrightnessIndicator(double)));
    QVERIFY(!std::isnan(value));
    // Red, green and blue once, then white.
    QVERIFY(colours.count() >= 4);
    QCOMPARE(colours.at(0).at(0).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(colours.at(1).at(0).value<QColor>(), QColor(0, 255, 0));
    QCOMPARE(colours.at(2).at(0).value<QColor>(), QColor(0, 0, 255));
    for (int i = 3; i < colours.count(); ++i)
        QCOMPARE(colours.at(i).at(0).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(mBrightnessView->targetLuminanceLabel()->text(), QStringLiteral("120"));
    QVERIFY(mBrightnessView->luminancePanel()->isVisible());
    QVERIFY(indicator()->next()->isEnabled());
    QVERIFY2(value < -0.1, qPrintable(QString::number(value)));

    // The user turns the backlight up as the arrow asks, in whole steps of the control.
    double brightness = display.brightness();
    int turns = 0;
    while (std::fabs(value) > 0.1 && turns < 20) {
        const double perStep = display.description().luminance * 0.95 / 100.0;
        brightness = qBound(0.0, std::round(brightness - value / 0.05 / perStep), 100.0);
        display.setBrightness(brightness);
        value = nextMeterValue(mBrightnessModel, SIGNAL(sgUpdateBrightnessIndicator(double)));
        QVERIFY(!std::isnan(value));
        ++turns;
    }
    QVERIFY2(std::fabs(value) <= 0.1,
             qPrintable(QStringLiteral("%1 at brightness %2").arg(value).arg(brightness)));
    // The measured value is what the lab's display gives now, and close to the target.
    const double white = mInstrument->lab->trueDisplayXyz(0, qRgb(255, 255, 255)).Y;
    QVERIFY2(std::fabs(white - 120.0) <= 2.0, qPrintable(QString::number(white)));
    QCOMPARE(mBrightnessView->measuredLuminanceLabel()->text().toInt(), int(mBranch->measuredLuminance));
    QVERIFY2(std::fabs(mBranch->measuredLuminance - white) < 1.5,
             qPrintable(QStringLiteral("%1 against %2").arg(mBranch->measuredLuminance).arg(white)));
    QVERIFY(press(indicator()->next()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), MeasurePage, PageLimitMs);
    // Every reading is in the measurement log: its spectrum on one line, its XYZ on the next.
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(logStart);
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    int spectra = 0;
    int tristimulus = 0;
    for (const QString& line : lines) {
        const QStringList values = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (values.size() > 20)
            ++spectra;
        else if (values.size() == 3)
            ++tristimulus;
    }
    QVERIFY2(spectra >= 4 + turns && spectra == tristimulus,
             qPrintable(QStringLiteral("%1 spectra, %2 XYZ").arg(spectra).arg(tristimulus)));
    // The reachable luminance goes with the profile.
    const double stored = mBranch->measuredLuminance;
    const double carried = mBranch->getAttributeMap()
                               .value(QString::fromLatin1(DisplayBranchData::MEASURED_LUMINANCE))
                               .toDouble();
    QVERIFY2(std::fabs(carried - stored) < 0.01,
             qPrintable(QStringLiteral("%1 for %2").arg(carried).arg(stored)));
}

void tst_PreAdjustmentPages::noContrastControlSkipsTheContrastPage()
{
    build();
    mInstrument->lab->display(0).setContrast(80.0);
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    auto* box = mMaxView->noContrastControlBox();
    QVERIFY(box->isVisible());
    QVERIFY(!box->accessibleName().isEmpty());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(!mBranch->contrastControlAvailable);
    QVERIFY(press(indicator()->next()));
    // The brightness page still follows.
    QTRY_COMPARE_WITH_TIMEOUT(page(), BrightnessPage, PageLimitMs);
    QVERIFY(press(indicator()->back()));
    // Back over the skipped contrast page: the maximum-contrast page shows the box as the user left it.
    QTRY_COMPARE_WITH_TIMEOUT(page(), MaxContrastPage, PageLimitMs);
    QVERIFY(mMaxView->noContrastControlBox()->isChecked());
}

void tst_PreAdjustmentPages::skipRules_data()
{
    // One row per condition: what the branch looks like when the user presses Next on the placement page,
    // and the first page the walk shows. A row of another page's rules adds its condition here.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("shown");
    QTest::newRow("everything allowed") << "allowed" << ClipTestPage;
    QTest::newRow("no instrument (ignored)") << "no instrument" << MeasurePage;
    QTest::newRow("OEM display (type 2)") << "monitor type 2" << MeasurePage;
    QTest::newRow("OEM laptop (type 5)") << "monitor type 5" << MeasurePage;
    // A projector: the instrument in its projector position, aimed at the middle, passes the aiming page.
    QTest::newRow("projector (type 6)") << "monitor type 6" << MeasurePage;
    QTest::newRow("laptop (type 3) is adjusted") << "monitor type 3" << ClipTestPage;
    QTest::newRow("stopped measurement") << "stopped" << MeasurePage;
    QTest::newRow("automatic control done, record enables it") << "ddc enabled" << MeasurePage;
    QTest::newRow("automatic control done, record disables it") << "ddc disabled" << ClipTestPage;
    // Native luminance: the native white page reads white first, then the pre-adjustment pages stand aside.
    QTest::newRow("native luminance") << "native luminance" << MeasurePage;
    QTest::newRow("native white point: white read, then adjusted") << "native white point" << ClipTestPage;
    QTest::newRow("no pre-calibration") << "no pre-calibration" << MeasurePage;
    QTest::newRow("failed activation") << "failed activation" << MeasurePage;
    QTest::newRow("no display chosen") << "no display" << MeasurePage;
    QTest::newRow("clip test passed earlier: the test runs again") << "clip passed" << ClipTestPage;
}

void tst_PreAdjustmentPages::skipRules()
{
    QFETCH(QString, condition);
    QFETCH(QString, shown);
    build();
    mInstrument->lab->display(0).setContrast(50.0);
    if (condition == QLatin1String("no instrument"))
        BrondoSettings::getInstance()->setValue(QStringLiteral("IgnoreNoDevice"), true);
    else if (condition.startsWith(QLatin1String("monitor type "))) {
        mBranch->monitorType = MonitorType(condition.mid(13).toInt());
        if (mBranch->monitorType == MONITOR_TYPE_PROJECTOR) {
            mInstrument->lab->setDial(3);
            QTRY_VERIFY(mInstrument->driver->isDeviceInEmissiveOnlyMode(DEVICE_TANDREL));
        }
    } else if (condition == QLatin1String("stopped"))
        mBranch->measurementStopped = true;
    else if (condition.startsWith(QLatin1String("ddc"))) {
        mBranch->ddcCalibrated = true;
        mMonitor->monitorDDCEnabled = condition == QLatin1String("ddc enabled");
    } else if (condition == QLatin1String("native luminance"))
        mBranch->setNativeLuminance(true);
    else if (condition == QLatin1String("native white point"))
        mBranch->setWhitePoint(WHITE_POINT_NATIVE);
    else if (condition == QLatin1String("no pre-calibration"))
        mBranch->setPreCal(false);
    else if (condition == QLatin1String("failed activation"))
        mBranch->profileActivationFailed = true;
    else if (condition == QLatin1String("no display"))
        mBranch->setMonitorIndex(-1);
    else if (condition == QLatin1String("clip passed"))
        mBranch->clipTestPassed = true;
    else
        QCOMPARE(condition, QStringLiteral("allowed"));
    QVERIFY(BrondoSettings::getInstance()->isNoDeviceIgnored() ==
            (condition == QLatin1String("no instrument")));

    enter();
    QTRY_COMPARE_WITH_TIMEOUT(page(), shown, PageLimitMs);
    if (shown == MeasurePage) {
        // Skipped backwards as well: Back from the next page lands on the placement page.
        QVERIFY(mWizard->back());
        QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
        QVERIFY(!mClipModel->isListening());
        return;
    }
    // Shown: it measures, and leaving it stops it.
    QSignalSpy colours(mClipModel, &PreCalMeasuringModel::sgDisplayColor);
    QTRY_VERIFY_WITH_TIMEOUT(colours.count() >= 1, PageLimitMs);
    QVERIFY(press(indicator()->back()));
    QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, PageLimitMs);
}

int main(int argc, char** argv)
{
    // One display: the pages cover it and the instrument sits in its middle.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-one-display.json");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_PreAdjustmentPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PreAdjustmentPages.moc"
