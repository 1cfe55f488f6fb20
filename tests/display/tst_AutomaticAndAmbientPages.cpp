// The DDC failure notice and the ambient monitoring pages where a user meets them: in a branch tree in the
// wizard's main window, the frame's buttons pressed. The switch stores mode and period per display; the
// hand-over page follows the lab's instrument (unplugged, diffuser not over the lens, ready).
#include "LabInstrument.h"

#include "BaseWizardPageModel.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "DeviceDialPosition.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayDDCFailedPageModel.h"
#include "DisplayDDCFailedPageView.h"
#include "DisplayDialModel.h"
#include "DisplayEnableAmbientMonitoringPageModel.h"
#include "DisplayEnableAmbientMonitoringPageView.h"
#include "DisplayMonitorAmbientPageModel.h"
#include "DisplayMonitorAmbientPageView.h"
#include "MonitorInfo.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Record-store key for a display's ambient monitoring mode. The tests write it straight into the
// store to set up the state that the pages then read back through getAmbientMonitoringMode.
const QString ModeKey = QStringLiteral("AmbientMonitoringMode");
// Key for the stored monitoring period. It is set up the same way and read back through
// getAmbientMonitoringPeriod.
const QString PeriodKey = QStringLiteral("PerformAmbientLightPeriod");
} // namespace

// Each test gets a fresh branch and wizard from init, and cleanup drops them. The record store is
// a shared singleton, so device names are made unique per test (and per data row) to keep one
// test's stored choices out of another's.
class tst_AutomaticAndAmbientPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failureNoticeFollowsTheOutcome_data();
    void failureNoticeFollowsTheOutcome();
    void switchShowsTheStoredChoices_data();
    void switchShowsTheStoredChoices();
    void switchStoresEveryChange();
    void switchWithoutDisplayStoresNothing();
    void handOverFollowsTheInstrument();
    void handOverWithoutInstrument();

private:
    // The branch root with `page` after it, started: the root passes on to the page.
    void start(WizardPageLauncher* page);
    // Builds the ambient monitoring switch page as a launcher node and sets mSwitch and
    // mSwitchView as a side effect. The returned node is still the caller's to start or delete.
    WizardPageLauncher* switchPage();

    // Recreated for every test in init and destroyed first in cleanup, because its pages hold
    // references into the branch.
    std::unique_ptr<WizardTestDriver> mWizard;
    std::unique_ptr<DisplayBranchData> mBranch;
    // Reused across tests; start rewrites every field it relies on before each run.
    BaseWizardBranchData mRoot;
    // The branch keeps this monitor's address in its monitor list, so it must outlive the branch.
    MonitorInfo mMonitor;
    // Non-owning pointer, valid only after switchPage has run; the node built there holds the
    // model.
    DisplayEnableAmbientMonitoringPageModel* mSwitch = nullptr;
    DisplayEnableAmbientMonitoringPageView* mSwitchView = nullptr;
};

void tst_AutomaticAndAmbientPages::init()
{
    mWizard = std::make_unique<WizardTestDriver>();
    // The preset list is read before a preset is chosen from it by its default key name.
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    // The switch is offered for a luminance taken from the room, not a fixed one.
    mBranch->setManualLuminance(false);
    mBranch->branchName = QStringLiteral("Profile My Display");
    // The test function name makes the device name, and so the device's record in the shared
    // store, distinct per test.
    mBranch->deviceName = QStringLiteral("Desk LCD %1").arg(QTest::currentTestFunction());
    mBranch->deviceSupported = DEVICE_TANDREL;
    // The monitor's display name matches the device name, and index 0 makes this monitor the
    // active one.
    mMonitor.monitorDisplayName = mBranch->deviceName;
    mBranch->monitors = {&mMonitor};
    mBranch->setMonitorIndex(0);
}

void tst_AutomaticAndAmbientPages::cleanup()
{
    mWizard.reset();
    // The wizard is torn down first, and settle runs whatever that teardown queued while the
    // branch its pages refer to still exists; only then is the branch freed.
    WizardTestDriver::settle();
    mBranch.reset();
}

void tst_AutomaticAndAmbientPages::start(WizardPageLauncher* page)
{
    // A root that is selected and is both the first and last branch lets the selector hand control
    // straight to its child.
    mRoot.selected = true;
    mRoot.branchName = mBranch->branchName;
    mRoot.firstBranch = true;
    mRoot.lastBranch = true;
    auto* selector = new BranchSelectorPageModel(mRoot, true);
    auto* tree =
        new WizardPageLauncher(selector, new BranchSelectorPageView(mWizard->areas(), selector), mRoot);
    // The tested page is placed right after the selector, so once the pass-through happens it is
    // the page on screen.
    tree->addChildAfter(page);
    mWizard->start(tree, mRoot);
    // Settling here lets the hand-over finish before callers check pageOnScreen.
    WizardTestDriver::settle();
}

WizardPageLauncher* tst_AutomaticAndAmbientPages::switchPage()
{
    // Neither the model nor the view is given the base model to own, so it is handed to
    // keepWithPage on the node below.
    auto* base = new BaseWizardPageModel(*mBranch);
    mSwitch = new DisplayEnableAmbientMonitoringPageModel(
        base, *mBranch, *DeviceProfileRecordManager::getInstance(), Utilities::getInstance(), nullptr);
    mSwitchView = new DisplayEnableAmbientMonitoringPageView(base, mSwitch, mWizard->areas(), *mBranch);
    auto* node = new WizardPageLauncher(mSwitch, mSwitchView, *mBranch);
    node->keepWithPage(base);
    return node;
}

void tst_AutomaticAndAmbientPages::failureNoticeFollowsTheOutcome_data()
{
    QTest::addColumn<bool>("adjusted");
    QTest::addColumn<int>("action");
    // Four rows cross the DDC outcome with the direction of travel.
    QTest::newRow("not adjusted, forwards") << false << int(PageNext);
    QTest::newRow("not adjusted, backwards") << false << int(PagePrevious);
    QTest::newRow("adjusted, forwards") << true << int(PageNext);
    QTest::newRow("adjusted, backwards") << true << int(PagePrevious);
}

// The notice must be wanted exactly when the automatic adjustment did not succeed, in either
// direction. For example, adjusted=false with PageNext gives shouldShowPage true. Only that row is
// then driven through a real wizard.
void tst_AutomaticAndAmbientPages::failureNoticeFollowsTheOutcome()
{
    QFETCH(bool, adjusted);
    QFETCH(int, action);
    mBranch->ddcCalibrated = adjusted;
    DisplayDDCFailedPageModel model(*mBranch);
    QCOMPARE(model.shouldShowPage(PageAction(action)), !adjusted);
    // The other three rows end after the shouldShowPage check.
    if (adjusted || action != PageNext)
        return;
    auto* base = new BaseWizardPageModel(*mBranch);
    auto* notice = new DisplayDDCFailedPageModel(*mBranch);
    auto* view = new DisplayDDCFailedPageView(base, notice, mWizard->areas());
    auto* node = new WizardPageLauncher(notice, view, *mBranch);
    node->keepWithPage(base);
    start(node);
    QCOMPARE(mWizard->pageOnScreen(), view);
    // The text is matched verbatim, including the spacing around the button name.
    QVERIFY(view->form().lblDDCFailNotice->text().contains(QStringLiteral("\"Next\" button  and")));
    QCOMPARE(view->helpPage(), QStringLiteral("DDC_Failed.htm"));
}

void tst_AutomaticAndAmbientPages::switchShowsTheStoredChoices_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedPeriod");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("period");
    // A display met for the first time: the record store answers (and keeps) mode 1, period 1.
    QTest::newRow("first time") << -1 << -1 << true << true << QStringLiteral("5 minutes");
    // Stored mode 2 shows the box checked with "notify" selected; stored period 3 shows as "30
    // minutes".
    QTest::newRow("notify every 30") << 2 << 3 << true << false << QStringLiteral("30 minutes");
    // Mode 0 leaves the box unchecked while the "auto" radio stays selected.
    QTest::newRow("off") << 0 << 4 << false << true << QStringLiteral("60 minutes");
    // A stored period with no matching entry leaves the combo with empty current text while it
    // keeps its four entries.
    QTest::newRow("period without a label") << 1 << 7 << true << true << QString();
}

void tst_AutomaticAndAmbientPages::switchShowsTheStoredChoices()
{
    QFETCH(int, storedMode);
    QFETCH(int, storedPeriod);
    QFETCH(bool, checked);
    QFETCH(bool, automatic);
    QFETCH(QString, period);
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    // The data tag gives each row its own device record, so the "first time" row finds nothing
    // stored.
    mBranch->deviceName += QString::fromLatin1(QTest::currentDataTag());
    // A negative stored mode means nothing is written, which leaves the store to supply its
    // first-time answer.
    if (storedMode >= 0) {
        records.updateDisplaySpecificSetting(ModeKey, storedMode, mBranch->deviceName);
        records.updateDisplaySpecificSetting(PeriodKey, storedPeriod, mBranch->deviceName);
    }
    start(switchPage());
    QCOMPARE(mWizard->pageOnScreen(), mSwitchView);
    const Ui_DisplayEnableAmbientMonitoringPage& form = mSwitchView->form();
    QCOMPARE(form.chkAmbientMonitoring->isChecked(), checked);
    QCOMPARE(form.rbAmbientAuto->isChecked(), automatic);
    QCOMPARE(form.rbAmbientNotify->isChecked(), !automatic);
    // The period combo is enabled only while monitoring is checked.
    QCOMPARE(form.cboTargetDisplay_2->isEnabled(), checked);
    QCOMPARE(form.cboTargetDisplay_2->currentText(), period);
    QCOMPARE(form.cboTargetDisplay_2->count(), 4);
    QCOMPARE(mSwitchView->helpPage(), QStringLiteral("Ambient_Monitoring.htm"));
}

void tst_AutomaticAndAmbientPages::switchStoresEveryChange()
{
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    start(switchPage());
    QCOMPARE(mWizard->pageOnScreen(), mSwitchView);
    const Ui_DisplayEnableAmbientMonitoringPage& form = mSwitchView->form();
    // The spy is created before the clicks so that it counts the emissions they cause.
    QSignalSpy recalculated(mSwitch, &DisplayEnableAmbientMonitoringPageModel::sgRecalculatePageNumbers);

    // Notify instead of correcting: stored at once.
    form.rbAmbientNotify->click();
    QCOMPARE(int(records.getAmbientMonitoringMode(mBranch->deviceName)), int(AMBIENT_MONITORING_NOTIFY));
    // Monitoring off: stored at once, the choices greyed, the page numbers recalculated.
    form.chkAmbientMonitoring->click();
    QCOMPARE(int(records.getAmbientMonitoringMode(mBranch->deviceName)), int(AMBIENT_MONITORING_OFF));
    QVERIFY(!form.rbAmbientAuto->isEnabled());
    QVERIFY(!form.cboTargetDisplay_2->isEnabled());
    // Two mode changes have happened by this point, so at least two emissions are required; more
    // are tolerated.
    QVERIFY(recalculated.count() >= 2);
    // Back on, a new period: the period is written when the page is left.
    form.chkAmbientMonitoring->click();
    form.cboTargetDisplay_2->setCurrentIndex(form.cboTargetDisplay_2->findText(QStringLiteral("60 minutes")));
    // Picking a period alone writes nothing: the record still holds the 5-minute period from the
    // first-time answer.
    QCOMPARE(int(records.getAmbientMonitoringPeriod(mBranch->deviceName)), int(AMBIENT_PERIOD_5_MINUTES));
    // On the last page finish is tried first, and next only if finish fails.
    QVERIFY(mWizard->finish() || mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(int(records.getAmbientMonitoringPeriod(mBranch->deviceName)), int(AMBIENT_PERIOD_60_MINUTES));
    // Checking the box again brings back the earlier "notify" choice rather than switching to
    // automatic.
    QCOMPARE(int(records.getAmbientMonitoringMode(mBranch->deviceName)), int(AMBIENT_MONITORING_NOTIFY));
}

// With no active monitor (index -1), a mode change still triggers exactly one page-number
// recalculation. The stored mode 2, which reads back as "notify", stays untouched.
void tst_AutomaticAndAmbientPages::switchWithoutDisplayStoresNothing()
{
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    records.updateDisplaySpecificSetting(ModeKey, 2, mBranch->deviceName);
    mBranch->setMonitorIndex(-1);
    // The page is built but never started, so no wizard takes the node, and it is deleted by hand
    // at the end.
    auto* node = switchPage();
    QSignalSpy recalculated(mSwitch, &DisplayEnableAmbientMonitoringPageModel::sgRecalculatePageNumbers);
    mSwitch->onSetAmbientMonitoringMode(AMBIENT_MONITORING_OFF);
    QCOMPARE(recalculated.count(), 1);
    QCOMPARE(int(records.getAmbientMonitoringMode(mBranch->deviceName)), int(AMBIENT_MONITORING_NOTIFY));
    delete node;
}

void tst_AutomaticAndAmbientPages::handOverFollowsTheInstrument()
{
    LabInstrument instrument;
    // The instrument must be calibrated first, so that the page's first reading concerns the
    // diffuser and not calibration.
    QVERIFY(instrument.calibrate());
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    // Mode "correct" is stored so that the hand-over page is wanted on Next, which is checked
    // before the page is started.
    records.updateDisplaySpecificSetting(ModeKey, int(AMBIENT_MONITORING_CORRECT), mBranch->deviceName);
    DisplayDialModel dial(*mBranch);
    auto* base = new BaseWizardPageModel(*mBranch);
    auto* model =
        new DisplayMonitorAmbientPageModel(*mBranch, *instrument.driver, nullptr, records, dial, nullptr);
    auto* view = new DisplayMonitorAmbientPageView(base, model, mWizard->areas());
    auto* node = new WizardPageLauncher(model, view, *mBranch);
    node->keepWithPage(base);
    QVERIFY(model->shouldShowPage(PageNext));
    start(node);
    QCOMPARE(mWizard->pageOnScreen(), view);
    const Ui_DisplayMonitorAmbientPage& form = view->form();

    // Calibrated, measuring position: the diffuser is not over the lens.
    QTRY_VERIFY_WITH_TIMEOUT(form.lblDiffuserErrorMode->isVisible(), 10000);
    QVERIFY(!form.lblReady->isVisible());
    // Comparing cache keys checks that the view shows the very pixmap returned for the wrong
    // position, not merely a similar one.
    QCOMPARE(view->currentPicture().cacheKey(), view->wrongPositionPicture().cacheKey());
    // Neither finish nor next succeeds while the diffuser is wrong.
    QVERIFY(!mWizard->finish() && !mWizard->next());
    // The user turns the diffuser: ready, Next.
    instrument.lab->setDial(DIAL_POSITION_AMBIENT);
    QTRY_VERIFY_WITH_TIMEOUT(form.lblReady->isVisible(), 10000);
    QVERIFY(!form.lblDiffuserErrorMode->isVisible());
    QCOMPARE(view->currentPicture().cacheKey(), view->readyPicture().cacheKey());
    // Next hands over (the tray companion is absent here) and the page stops listening.
    QVERIFY(mWizard->finish() || mWizard->next());
    WizardTestDriver::settle();
    QVERIFY(!view->isVisible());
    // The spies are created after the page is left, so they see only emissions that come later.
    QSignalSpy ready(model, &DisplayMonitorAmbientPageModel::sgReady);
    QSignalSpy mode(model, &DisplayMonitorAmbientPageModel::sgErrorDeviceMode);
    QSignalSpy notConnected(model, &DisplayMonitorAmbientPageModel::sgErrorDeviceNotConnected);
    // The driver's own state signal shows that the unplug was noticed, so a zero count below means
    // the model ignored it rather than never hearing of it.
    QSignalSpy deviceState(instrument.driver.get(), SIGNAL(sgDeviceState()));
    instrument.lab->unplug();
    // The signal may already have fired during unplug, so a nonzero count is accepted without
    // waiting.
    QVERIFY(deviceState.count() > 0 || deviceState.wait(10000));
    WizardTestDriver::settle();
    QCOMPARE(ready.count() + mode.count() + notConnected.count(), 0);
    // The wizard goes before the instrument and dial leave scope, since the model was built with
    // references to both.
    mWizard.reset();
}

void tst_AutomaticAndAmbientPages::handOverWithoutInstrument()
{
    LabInstrument instrument;
    // The instrument is unplugged before the page exists, so the first state the page sees is "not
    // connected".
    instrument.lab->unplug();
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    records.updateDisplaySpecificSetting(ModeKey, int(AMBIENT_MONITORING_NOTIFY), mBranch->deviceName);
    DisplayDialModel dial(*mBranch);
    auto* base = new BaseWizardPageModel(*mBranch);
    auto* model =
        new DisplayMonitorAmbientPageModel(*mBranch, *instrument.driver, nullptr, records, dial, nullptr);
    auto* view = new DisplayMonitorAmbientPageView(base, model, mWizard->areas());
    auto* node = new WizardPageLauncher(model, view, *mBranch);
    node->keepWithPage(base);
    start(node);
    QCOMPARE(mWizard->pageOnScreen(), view);
    const Ui_DisplayMonitorAmbientPage& form = view->form();
    QTRY_VERIFY_WITH_TIMEOUT(form.lblStatus->isVisible(), 10000);
    QVERIFY(form.lblWarningIcon->isVisible());
    QVERIFY(!form.lblReady->isVisible());
    QCOMPARE(form.lblStatus->text(), QStringLiteral("Tandrel Screen not connected. Please connect now."));
    QCOMPARE(view->currentPicture().cacheKey(), view->notConnectedPicture().cacheKey());
    QVERIFY(!mWizard->finish() && !mWizard->next());
    // A projector, or monitoring switched off, gets no hand-over page.
    mBranch->monitorType = MONITOR_TYPE_PROJECTOR;
    // shouldShowPage reads the branch's monitor type and the stored mode on each call, so the same
    // model gives new answers after they change.
    QVERIFY(!model->shouldShowPage(PageNext));
    mBranch->monitorType = MONITOR_TYPE_LCD;
    records.updateDisplaySpecificSetting(ModeKey, int(AMBIENT_MONITORING_OFF), mBranch->deviceName);
    QVERIFY(!model->shouldShowPage(PageNext));
    mWizard.reset();
}

QTEST_MAIN(tst_AutomaticAndAmbientPages)
#include "tst_AutomaticAndAmbientPages.moc"
