// The profiling page as the user meets it: after the placement page, in the display branch's tree in the
// main window, measuring on the virtual lab through the full-screen patch window. Both sets and the check
// round reach the display-profile object; Cancel and failures send the wizard back with the run stopped.
#include "LabInstrument.h"
#include "ModalAnswer.h"

#include "BaseWizardPageModel.h"
#include "ColorTransform.h"
#include "CxfIO.h"
#include "DisplayBranchData.h"
#include "DisplayMeasurePatchesModel.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplayUtility.h"
#include "IPatchesMeasurementModel.h"
#include "MeasurementLogger.h"
#include "NoExtraction.h"
#include "PowerEvent.h"
#include "TestPages.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "ZqColor.h"
#include "q9D3PatchesMeasurementModel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A loop whose readings carry no XYZ: the display-profile object refuses them.
class ReadingsWithoutXyz : public QObject, public IPatchesMeasurementModel
{
    Q_OBJECT

public:
    // Emits the same patch list back on a zero-delay timer, so the set comes back with no XYZ
    // readings and the signal arrives after measurePatches has already returned true, not during
    // the model's own call.
    bool measurePatches(QList<PatchInfo> patches, bool) override
    {
        QTimer::singleShot(0, this, [this, patches] { emit sgMeasurementsSuccessful(patches); });
        return true;
    }
    // The remaining interface calls do nothing here; this loop only answers whole sets, which is
    // all the refused-readings test needs.
    void measureSinglePatchDoNotUpdateDisplay(bool) override {}
    void stopMeasurePatches() override {}
    void reset() override {}

signals:
    // Declared so moc generates them; of these four, only sgMeasurementsSuccessful is ever emitted
    // by this class.
    void sgDisplayColor(QColor color);
    void sgMeasurementsSuccessful(QList<PatchInfo> patches);
    void sgSingleMeasurementsSuccessful(PatchMeasurementData patchMeasured);
    void sgMeasurementError();
};

// Names the wizard driver reports for the placement test page before the page under test, the page
// itself, and the save test page after it, so tests can check which way the wizard moved.
const QString PlacementPage = QStringLiteral("PlacementStandIn");
const QString MeasurePage = QStringLiteral("DisplayMeasurePatchesPage");
const QString SavePage = QStringLiteral("SaveStandIn");

// True only for an identity ramp: 768 entries, read as three channels of 256, with entry i of each
// channel within 257 of 257*i. That scale maps 0..255 onto 0..65535 (255 * 257 = 65535), and 257
// allows one 8-bit step of drift. Any other size, empty included, gives false.
bool isLinear(const QVector<unsigned short>& lut)
{
    if (lut.size() != 768)
        return false;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i) {
            if (qAbs(lut.at(channel * 256 + i) - 257 * i) > 257)
                return false;
        }
    }
    return true;
}

// Returns how many colour objects of the given type and colour space the document holds. A failed
// lookup gives 0, so a missing section compares the same as an empty one.
unsigned long colourCount(CxfIO* document, const QString& type, ZqColorSpace space)
{
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    if (!document->getColorObjects(type, space, &colors, &count, true))
        return 0;
    // The chart is only counted, so it is released at once; every successful lookup allocates one.
    ZqReleaseChart(colors, int32_t(count));
    return count;
}

} // namespace

// Each test slot calls build() for a fresh wizard, on top of what init() creates. cleanup() tears
// both down again, wizard first.
class tst_DisplayMeasurePatchesPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bothSetsAndTheCheckRoundReachTheProfile();
    void patchIsOnScreenBeforeTheSettleWait();
    void cancelSendsTheWizardBack_data();
    void cancelSendsTheWizardBack();
    void instrumentFailureShowsTheErrorAndGoesBack_data();
    void instrumentFailureShowsTheErrorAndGoesBack();
    void refusedReadingsStopTheRun();
    void powerEventsWhilePatchesShow_data();
    void powerEventsWhilePatchesShow();
    void escapeCancels();

private:
    void build(IPatchesMeasurementModel* loop = nullptr);
    void showMeasuring();

    // Owned fixtures. mModel and mView are not owned here; cleanup only nulls them after the
    // wizard has been reset.
    std::unique_ptr<LabInstrument> mInstrument;
    NoExtraction mExtraction;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<ScreenPatchesPainter> mPainter;
    ColorTransform mTransform;
    std::unique_ptr<q9D3PatchesMeasurementModel> mLoop;
    std::unique_ptr<ReadingsWithoutXyz> mBadLoop;
    std::unique_ptr<WizardTestDriver> mWizard;
    DisplayMeasurePatchesModel* mModel = nullptr;
    DisplayMeasurePatchesView* mView = nullptr;
};

// QVERIFY ends the test early if the virtual lab fails to calibrate. The branch is then set up as
// a selected device on monitor 0, with the preset list fetched before ADVANCED is chosen by name,
// and with a D65 white point and a 120 target luminance.
void tst_DisplayMeasurePatchesPage::init()
{
    mInstrument = std::make_unique<LabInstrument>();
    QVERIFY(mInstrument->calibrate());
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QStringLiteral("ADVANCED"));
    mBranch->setWhitePoint(WHITE_POINT_D65);
    mBranch->setTargetLuminance(120.0);
    mPainter.reset(ScreenPatchesPainter::factory(nullptr));
    // The real loop shares the branch data, the instrument's driver and mTransform with the rest
    // of the fixture. It writes to the same logger file name the model uses in build().
    mLoop = std::make_unique<q9D3PatchesMeasurementModel>(
        *mBranch, nullptr, mInstrument->driver.get(), &mTransform,
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")), Utilities::getInstance(),
        nullptr, nullptr);
}

// Builds root → placement page → measuring page → save page and starts on placement. A null loop
// means the model uses mLoop; refusedReadingsStopTheRun passes its own loop instead.
void tst_DisplayMeasurePatchesPage::build(IPatchesMeasurementModel* loop)
{
    mWizard = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, *mBranch);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Place"), PlacementPage).node);
    auto* base = new BaseWizardPageModel(*mBranch);
    mModel = new DisplayMeasurePatchesModel(
        *mBranch, mInstrument->driver.get(), BrondoSettings::getInstance(), nullptr,
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")), nullptr,
        Utilities::getInstance(), loop ? loop : mLoop.get(), nullptr, mUtility.get());
    mView = new DisplayMeasurePatchesView(base, mModel, mPainter.get(), areas);
    auto* node = new WizardPageLauncher(mModel, mView, *mBranch);
    // base is created here, given to the view and also handed to the node, so it stays with this
    // page.
    node->keepWithPage(base);
    root->addChildAfter(node);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Save"), SavePage).node);
    mWizard->start(root, *mBranch);
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

// The wizard goes first because the model and view it holds were built with references to the
// loop, painter, branch, utility and instrument reset after it. The settleTime key is removed so a
// value stored during one test does not carry into the next.
void tst_DisplayMeasurePatchesPage::cleanup()
{
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mLoop.reset();
    mBadLoop.reset();
    mPainter.reset();
    mBranch.reset();
    mUtility.reset();
    mInstrument.reset();
    // Which settings store this touches depends on the organization and application names set in
    // main().
    QSettings().remove(QStringLiteral("settleTime"));
}

// A single Next from the placement page opens the measuring page; the test fails if the wizard
// refuses.
void tst_DisplayMeasurePatchesPage::showMeasuring()
{
    QVERIFY(mWizard->next());
}

void tst_DisplayMeasurePatchesPage::bothSetsAndTheCheckRoundReachTheProfile()
{
    build();
    QVector<unsigned short> checkLut;
    QSignalSpy sets(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QSignalSpy status(mModel, &DisplayMeasurePatchesModel::sgStatusMessage);
    // While the check round measures, the display runs with the calibration of both sets.
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [this, &checkLut] {
        // The LUT is captured once, at the first colour of the check round, while the calibration
        // from both sets is loaded.
        if (mModel->patchSet() == DisplayMeasurePatchesModel::CHECK_SET && checkLut.isEmpty())
            checkLut = mUtility->getCurrentLUTs(0);
    });
    showMeasuring();
    QVERIFY(mView->isVisible());
    // Up to two minutes for both sets and the check round on the virtual lab. The page then moves
    // on to the save page by itself.
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), SavePage, 120000);
    QVERIFY(!mView->isVisible());
    QVERIFY(mBranch->patchesMeasured);
    QVERIFY(!mBranch->measurementStopped);

    // Two sets and the check round, the check round with the calibration loaded and the LUT restored after.
    QCOMPARE(sets.count(), 3);
    // Each spy entry's first argument is the patch list that set returned, so its size is the
    // set's patch count.
    const int first = int(sets.at(0).at(0).value<QList<PatchInfo>>().size());
    const int second = int(sets.at(1).at(0).value<QList<PatchInfo>>().size());
    const int check = int(sets.at(2).at(0).value<QList<PatchInfo>>().size());
    QVERIFY(first > 0 && second > 0 && check > 0);
    QVERIFY(!checkLut.isEmpty());
    // During the check round the LUT is not linear, because the calibration is applied. After the
    // run it must be linear again.
    QVERIFY(!isLinear(checkLut));
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));

    // The CxF3 document holds both sets' targets and readings, not the check round's.
    QCOMPARE(colourCount(mBranch->getCxfIORef(), QStringLiteral("Targets"), kZqColorSpace_RGB),
             static_cast<unsigned long>(first + second));
    QCOMPARE(colourCount(mBranch->getCxfIORef(), QStringLiteral("Measurements"), kZqColorSpace_XYZ),
             static_cast<unsigned long>(first + second));

    // The estimate counts the check round: the first patch expects the whole run.
    QVERIFY(status.count() == first + second + check);
    QCOMPARE(status.first().at(0).toString(), QStringLiteral("Approximately 6 minutes remaining..."));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Under 1 minute remaining..."));
}

// This slot is connected after the window's own, and Qt calls slots in connection order. By the
// time it runs, the window should already show the colour: the painted PATCH_PROPERTY is compared
// with the emitted colour as a QRgb.
void tst_DisplayMeasurePatchesPage::patchIsOnScreenBeforeTheSettleWait()
{
    build();
    int checked = 0;
    int wrong = 0;
    // Runs after the window's own slot, right before the loop's settle wait.
    connect(mModel, &DisplayMeasurePatchesModel::sgDisplayColor, this,
            [this, &checked, &wrong](QColor colour) {
                ++checked;
                const QVariant painted = mView->property(ScreenPatchesPainter::PATCH_PROPERTY);
                if (!painted.isValid() || QRgb(painted.toUInt()) != colour.rgb())
                    ++wrong;
                // Cancel on the 12th colour. The page must then return to placement with exactly
                // 12 colours seen, so no colour is emitted after the click.
                if (checked == 12)
                    mView->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
            });
    showMeasuring();
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 30000);
    QCOMPARE(checked, 12);
    QCOMPARE(wrong, 0);
}

// Each row picks a set by index, with CHECK_SET passed as an int, and whether to cancel at that
// set's last patch or at its fifth.
void tst_DisplayMeasurePatchesPage::cancelSendsTheWizardBack_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<bool>("lastPatch");
    QTest::newRow("first set") << 0 << false;
    QTest::newRow("last patch of the first set") << 0 << true;
    QTest::newRow("second set") << 1 << false;
    QTest::newRow("last patch of the check round") << int(DisplayMeasurePatchesModel::CHECK_SET) << true;
}

void tst_DisplayMeasurePatchesPage::cancelSendsTheWizardBack()
{
    QFETCH(int, set);
    QFETCH(bool, lastPatch);
    build();
    QSignalSpy sets(mLoop.get(), &PatchesMeasurementModel::sgMeasurementsSuccessful);
    QSignalSpy done(mModel, &DisplayMeasurePatchesModel::sgMeasurementsDone);
    QSignalSpy completed(mModel, &DisplayMeasurePatchesModel::sgPageCompleted);
    int inSet = 0;
    int lastSet = -1;
    bool pressed = false;
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this,
            [this, set, lastPatch, &inSet, &lastSet, &pressed] {
                // inSet is reset whenever the model's patch set changes, so it counts patches
                // within the current set only.
                if (mModel->patchSet() != lastSet) {
                    lastSet = mModel->patchSet();
                    inSet = 0;
                }
                ++inSet;
                // After the press, and in every other set, the slot only keeps counting.
                if (pressed || mModel->patchSet() != set)
                    return;
                // The set's last patch: the loop hands it out from the set it was given.
                const bool atLast = lastPatch ? inSet == 20 || (set == 0 && inSet == 65) : inSet == 5;
                if (!atLast)
                    return;
                QPushButton* cancel = mView->cancelButtonWidget();
                // The button must be enabled before the click and disabled right after it.
                QVERIFY(cancel->isEnabled());
                cancel->click();
                pressed = true;
                QVERIFY(!cancel->isEnabled());
            });
    showMeasuring();
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 30000);
    QVERIFY(!mView->isVisible());
    QVERIFY(mBranch->measurementStopped);
    QVERIFY(mBranch->measurementAborted);
    QVERIFY(!mBranch->patchesMeasured);
    // Cancel emits no sgMeasurementsDone, only one sgPageCompleted, and leaves both the stopped
    // and aborted flags set.
    QCOMPARE(done.count(), 0);
    QCOMPARE(completed.count(), 1);
    // Nothing more was asked of the instrument, and the display left with a linear LUT.
    const int answered = int(sets.count());
    QVERIFY(!sets.wait(200));
    QCOMPARE(sets.count(), answered);
    QVERIFY(!mLoop->isRunning());
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
}

void tst_DisplayMeasurePatchesPage::instrumentFailureShowsTheErrorAndGoesBack_data()
{
    // Two ways to fail the instrument mid-run; both rows expect the same message and the same
    // return to placement.
    QTest::addColumn<bool>("unplug");
    QTest::newRow("error code") << false;
    QTest::newRow("unplugged while measuring") << true;
}

void tst_DisplayMeasurePatchesPage::instrumentFailureShowsTheErrorAndGoesBack()
{
    QFETCH(bool, unplug);
    build();
    QSignalSpy done(mModel, &DisplayMeasurePatchesModel::sgMeasurementsDone);
    QSignalSpy completed(mModel, &DisplayMeasurePatchesModel::sgPageCompleted);
    int patches = 0;
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [this, &patches, unplug] {
        // The fault is injected at the 70th colour of the run, counted across sets.
        if (++patches != 70)
            return;
        if (unplug)
            mInstrument->lab->injectUnplugDuringMeasurement();
        else
            mInstrument->lab->injectErrorCode(7);
    });
    QString boxText;
    // Records the text if the modal is a QMessageBox, then closes any modal so the run is not left
    // blocked on it.
    answerNextModal([&boxText](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            boxText = box->text();
        modal->close();
    });
    showMeasuring();
    QTRY_COMPARE_WITH_TIMEOUT(boxText, QStringLiteral("Tandrel detected an error in measurements."), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 10000);
    QVERIFY(!mView->isVisible());
    // Unlike cancel, a failure reports sgMeasurementsDone once, with false, plus one
    // sgPageCompleted.
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).toBool(), false);
    QCOMPARE(completed.count(), 1);
    QVERIFY(mBranch->measurementStopped);
    QVERIFY(mBranch->measurementAborted);
    QVERIFY(!mLoop->isRunning());
}

void tst_DisplayMeasurePatchesPage::refusedReadingsStopTheRun()
{
    // The model gets the loop that returns readings without XYZ. mLoop is still built by init()
    // but is not given to this model.
    mBadLoop = std::make_unique<ReadingsWithoutXyz>();
    build(mBadLoop.get());
    QSignalSpy done(mModel, &DisplayMeasurePatchesModel::sgMeasurementsDone);
    bool boxSeen = false;
    answerNextModal([&boxSeen](QWidget* modal) {
        boxSeen = true;
        modal->close();
    });
    showMeasuring();
    // Any modal counts here; its text is not checked.
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 10000);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).toBool(), false);
    QVERIFY(!mBranch->patchesMeasured);
}

void tst_DisplayMeasurePatchesPage::powerEventsWhilePatchesShow_data()
{
    // The event code goes into the PowerEvent, and status is the laptopSensorStatus expected
    // afterwards. Codes 0 and 4 expect status 0 and a run that carries on.
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("status");
    QTest::newRow("power lost (1)") << 1 << int(KELM2_AC_POWER_INTERRUPTED);
    QTest::newRow("power lost (2)") << 2 << int(KELM2_AC_POWER_INTERRUPTED);
    QTest::newRow("suspend") << 3 << int(KELM2_SUSPENDED_DURING_CALIBRATION);
    QTest::newRow("status 0 ignored") << 0 << 0;
    QTest::newRow("status 4 ignored") << 4 << 0;
}

void tst_DisplayMeasurePatchesPage::powerEventsWhilePatchesShow()
{
    QFETCH(int, event);
    QFETCH(int, status);
    build();
    QSignalSpy done(mModel, &DisplayMeasurePatchesModel::sgMeasurementsDone);
    QSignalSpy completed(mModel, &DisplayMeasurePatchesModel::sgPageCompleted);
    int patches = 0;
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [&patches, event] {
        // The system posts its power events to the application, not to the window.
        if (++patches == 5)
            QCoreApplication::postEvent(qApp, new PowerEvent(event));
    });
    showMeasuring();
    // A recognised event returns the wizard to placement with PagePrevious, sets the expected
    // status and the stopped flag, and emits no sgMeasurementsDone.
    if (status != 0) {
        QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 30000);
        QVERIFY(!mView->isVisible());
        QCOMPARE(mBranch->laptopSensorStatus, status);
        QVERIFY(mBranch->measurementStopped);
        QVERIFY(!mBranch->patchesMeasured);
        QCOMPARE(done.count(), 0);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).value<PageAction>(), PagePrevious);
        QTRY_VERIFY(!mLoop->isRunning());
        // The window no longer listens once it is gone.
        QCoreApplication::postEvent(qApp, new PowerEvent(event));
        WizardTestDriver::settle();
        QCOMPARE(completed.count(), 1);
        return;
    }
    // Any other status: the run goes on.
    QTRY_VERIFY_WITH_TIMEOUT(patches >= 10, 30000);
    QVERIFY(mView->isVisible());
    QCOMPARE(mBranch->laptopSensorStatus, 0);
    QCOMPARE(completed.count(), 0);
    mView->cancelButtonWidget()->click();
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 30000);
}

void tst_DisplayMeasurePatchesPage::escapeCancels()
{
    build();
    QSignalSpy completed(mModel, &DisplayMeasurePatchesModel::sgPageCompleted);
    int patches = 0;
    connect(mLoop.get(), &PatchesMeasurementModel::sgDisplayColor, this, [this, &patches] {
        // Pressed on the window's one control; the window takes it from there.
        if (++patches == 3)
            QTest::keyClick(mView->cancelButtonWidget(), Qt::Key_Escape);
    });
    showMeasuring();
    QTRY_COMPARE_WITH_TIMEOUT(mWizard->pageName(), PlacementPage, 30000);
    QCOMPARE(patches, 3);
    QVERIFY(!mView->isVisible());
    QVERIFY(mBranch->measurementStopped);
    QVERIFY(!mBranch->patchesMeasured);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).value<PageAction>(), PagePrevious);
}

int main(int argc, char** argv)
{
    // The page and its patch window are widgets, so a QApplication is needed. The organization and
    // application names set here decide which settings store cleanup() clears.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayMeasurePatchesPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayMeasurePatchesPage.moc"
