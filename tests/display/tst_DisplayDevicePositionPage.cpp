// The instrument placement page as the user meets it: between the instrument's calibration and the
// measurement, in the display branch's tree in the main window, with the virtual lab's instrument and
// display. Ready, wrong dial and missing instrument states; going on remembers the display's own
// profile, makes the display linear and keeps it awake, also when the user comes back; on a full disk, where
// the display cannot be made linear, the page says so and measuring does not start; where the recovery
// record cannot be written, the page's advice follows the cause.
#include "../colour/support/DisplayTestProfiles.h"
#include "../os/support/PrivateSessionBus.h"
#include "PageTreeFixture.h"

#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageModel.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayProfileManager.h"
#include "DisplayRecoveryRecord.h"
#include "DisplayUtility.h"
#include "FakeScreenSaver.h"
#include "IProfileDataExtraction.h"
#include "IccProfileFolder.h"
#include "MeasurementLogger.h"
#include "ModalAnswer.h"
#include "NoProfiling.h"
#include "ProfileSDKWrapper.h"
#include "ReadOnlyFolder.h"
#include "ShortWrite.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QVector<double> OriginalCurves{1.0, 1.25, 0.8};
const QString LinearProfileName = QStringLiteral("Varnholt_LinearProfile.icc");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPage");
const QString CalibrationPage = QStringLiteral("CalibrateTandrelStandIn");
const QString MeasurePage = QStringLiteral("MeasureStandIn");
// The child of the full-disk test runs the test function again under a file-size limit, in the parent's home.

enum Dial
{
    DialMeasure = 1,
    DialCalibration = 2,
    DialProjector = 3,
    DialAmbient = 4
};

bool isLinear(const QVector<unsigned short>& lut)
{
    if (lut.isEmpty() || lut.size() % 3 != 0)
        return false;
    const int size = lut.size() / 3;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < size; ++i) {
            const double expected = 65535.0 * i / (size - 1);
            if (qAbs(lut.at(channel * size + i) - expected) > 257.0)
                return false;
        }
    }
    return true;
}

} // namespace

class tst_DisplayDevicePositionPage : public QObject
{
    Q_OBJECT

public:
    explicit tst_DisplayDevicePositionPage(const QString& busAddress) : mBusAddress(busAddress) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pictureExists_data();
    void pictureExists();
    void dialPosition_data();
    void dialPosition();
    void turningTheDialMakesThePageReady();
    void noInstrumentWalksBack();
    void unplugWhileShownWalksBack();
    void nextRemembersTheOriginalAndMakesTheDisplayLinear();
    void displayThatCannotBeMadeLinearStopsTheRun_data();
    void displayThatCannotBeMadeLinearStopsTheRun();
    void aRecordThatCannotBeWrittenAdvisesByItsCause_data();
    void aRecordThatCannotBeWrittenAdvisesByItsCause();
    void comingBackKeepsTheFirstOriginal();
    void walkingBackResetsTheLutAtShowing();
    void hintClosedByTheWindowStillHonoursTheBox();
    void unplugWhileTheHintIsOpenLeavesTheDisplayAlone();
    void noHintForProjectors();

private:
    void showPlacement();
    // Presses Next on the page on screen; answers the hint dialog when it opens (OK, or the window's
    // close button, optionally with its "don't show again" box checked). Counts the dialogs seen.
    bool nextAnsweringHint(bool dontShowAgain = false, bool closeWindow = false);
    QString installedProfile(const QString& name);
    QString activeProfile() { return mUtility->getCurrentProfilePath(0); }
    bool nextEnabled() const { return ::nextEnabled(*mWizard); }

    QString mBusAddress;
    QThread mServiceThread;
    FakeScreenSaver* mService = nullptr;
    QTemporaryDir mScratch;
    NoProfiling mExtraction;
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<ProfileSDKWrapper> mProfiling;
    std::unique_ptr<DisplayProfileManager> mManager;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<WizardTestDriver> mWizard;
    DisplayDevicePositionPageModel* mModel = nullptr;
    DisplayDevicePositionPageView* mView = nullptr;
    int mHintDialogs = 0;
};

void tst_DisplayDevicePositionPage::initTestCase()
{
    QVERIFY(mScratch.isValid());
    if (mBusAddress.isEmpty())
        return;
    QDBusConnection serviceBus = QDBusConnection::connectToBus(mBusAddress, QStringLiteral("service"));
    QVERIFY(serviceBus.isConnected());
    mService = new FakeScreenSaver;
    mService->moveToThread(&mServiceThread);
    mServiceThread.start();
    QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), mService,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
}

void tst_DisplayDevicePositionPage::cleanupTestCase()
{
    mServiceThread.quit();
    mServiceThread.wait();
    delete mService;
}

void tst_DisplayDevicePositionPage::init()
{
    // Every run starts with the hint dialog enabled and the display awake-keeping off.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), false);
    Utilities::getInstance()->activateScreenSaver();
    if (mService)
        mService->clear();
    mHintDialogs = 0;

    LabDescription lab = LabDescription::defaults();
    lab.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(lab);
    mDriver = std::make_unique<BrondoDriver>(
        new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    mDriver->initializeDriver(DEVICE_TANDREL);
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
    IMeasurementLogger* logger = MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
    mProfiling = std::make_unique<ProfileSDKWrapper>(logger, Utilities::getInstance());
    mManager = std::make_unique<DisplayProfileManager>(*mUtility, mProfiling.get(), logger);

    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->selected = true;

    mWizard = std::make_unique<WizardTestDriver>();
    startPageTree(*mWizard, *mBranch, {QStringLiteral("Calibrate Tandrel"), CalibrationPage},
                  [&](BaseWizardPageModel* common, BaseWizardPageComponentAreas& areas) -> PageUnderTest {
                      mModel = new DisplayDevicePositionPageModel(*mBranch, *mUtility, *mDriver, *mManager,
                                                                  Utilities::getInstance(), nullptr);
                      mView = new DisplayDevicePositionPageView(common, mModel, areas);
                      mView->setObjectName(PlacementPage);
                      return {mModel, mView};
                  },
                  {QStringLiteral("Measure"), MeasurePage});
    QCOMPARE(mWizard->pageName(), CalibrationPage);
}

void tst_DisplayDevicePositionPage::cleanup()
{
    mWizard.reset();
    mModel = nullptr;
    mView = nullptr;
    mBranch.reset();
    mManager.reset();
    mProfiling.reset();
    mUtility.reset();
    mDriver.reset();
    mLab.reset();
    Utilities::getInstance()->activateScreenSaver();
}

QString tst_DisplayDevicePositionPage::installedProfile(const QString& name)
{
    DisplayTestProfile contents;
    contents.vcgtGamma = OriginalCurves;
    const QString path = mScratch.filePath(name);
    if (!writeDisplayTestProfile(path, contents))
        return {};
    QString error;
    if (!mUtility->installProfileAndSetDisplayLuts(path, 0, true, error))
        return {};
    return activeProfile();
}

void tst_DisplayDevicePositionPage::showPlacement()
{
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
}

bool tst_DisplayDevicePositionPage::nextAnsweringHint(bool dontShowAgain, bool closeWindow)
{
    // The hint runs modally from the click: answer it from the event loop it runs.
    auto* poll = new QTimer;
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [this, poll, dontShowAgain, closeWindow] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        ++mHintDialogs;
        if (dontShowAgain)
            dialog->findChild<QCheckBox*>(QStringLiteral("cbDontShowAgain"))->setChecked(true);
        if (closeWindow)
            dialog->close();
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    poll->start();
    const bool pressed = mWizard->next();
    delete poll;
    WizardTestDriver::settle();
    return pressed;
}

void tst_DisplayDevicePositionPage::pictureExists_data()
{
    QTest::addColumn<QString>("name");
    // Every picture the page and its hint name, drawn by the picture generator; a missing one would
    // silently show nothing.
    for (const char* name :
         {"DisplayMeasureSmall", "DisplayMeasureTarget", "ProjectorAlignment", "PositionDevice", "No_Device",
          "MeasuringDiffuser", "rotateDiffuserProjector", "ProjectorHowTo", "deviceFlat", "warning",
          "Btn_MovieHelp", "Btn_MovieHelpDis", "Btn_MovieHelpHov", "Btn_MovieHelpPr"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_DisplayDevicePositionPage::pictureExists()
{
    QFETCH(QString, name);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
    const QImage single(folder + name + QStringLiteral(".png"));
    const QImage twice(folder + name + QStringLiteral("@2x.png"));
    QVERIFY(!single.isNull());
    QCOMPARE(twice.size(), single.size() * 2);
}

void tst_DisplayDevicePositionPage::dialPosition_data()
{
    QTest::addColumn<int>("monitorType");
    QTest::addColumn<int>("dial");
    QTest::addColumn<bool>("ready");

    QTest::newRow("display, measure") << int(MONITOR_TYPE_LCD) << int(DialMeasure) << true;
    QTest::newRow("display, calibration") << int(MONITOR_TYPE_LCD) << int(DialCalibration) << false;
    QTest::newRow("display, projector") << int(MONITOR_TYPE_LCD) << int(DialProjector) << false;
    QTest::newRow("display, ambient") << int(MONITOR_TYPE_LCD) << int(DialAmbient) << false;
    QTest::newRow("projector, projector") << int(MONITOR_TYPE_PROJECTOR) << int(DialProjector) << true;
    QTest::newRow("projector, measure") << int(MONITOR_TYPE_PROJECTOR) << int(DialMeasure) << false;
}

void tst_DisplayDevicePositionPage::dialPosition()
{
    QFETCH(int, monitorType);
    QFETCH(int, dial);
    QFETCH(bool, ready);
    mBranch->monitorType = MonitorType(monitorType);
    mBranch->measurementAborted = true;
    mBranch->clipTestPassed = true;
    QVERIFY(mLab->setDial(dial));
    QSignalSpy readySpy(mModel, &DisplayDevicePositionPageModel::sgReady);
    QSignalSpy wrongSpy(mModel, &DisplayDevicePositionPageModel::sgWrongMode);
    showPlacement();

    QCOMPARE(mWizard->pageName(), PlacementPage);
    const Ui_DisplayDevicePositionPage& form = mView->form();
    const bool projector = monitorType == MONITOR_TYPE_PROJECTOR;
    QCOMPARE(form.positionStackedWidget->currentIndex(), projector ? 3 : 0);
    QCOMPARE(mWizard->sidePanelTitles().contains(projector ? QStringLiteral("Align Tandrel")
                                                           : QStringLiteral("Place Tandrel on Display")),
             true);
    // Showing settles the run's flags and switches the instrument to screen measurement.
    QVERIFY(mBranch->deviceReady);
    QVERIFY(!mBranch->measurementAborted);
    QVERIFY(!mBranch->clipTestPassed);
    QCOMPARE(mDriver->ledPhase(), BrondoDriver::PHASE_MEASUREMENT);
    QCOMPARE(mDriver->isWrongPosition(), !ready);
    QCOMPARE(readySpy.isEmpty(), !ready);
    QCOMPARE(wrongSpy.isEmpty(), ready);
    if (ready) {
        QVERIFY(!mView->background().isNull());
        QVERIFY(form.lblStatus_2->isHidden());
        QVERIFY(nextEnabled());
    } else {
        // This edition names the wrong mode and leaves Next as it was.
        QCOMPARE(form.lblStatus_2->text(), QStringLiteral("Wrong Mode"));
        QVERIFY(nextEnabled());
    }
}

void tst_DisplayDevicePositionPage::turningTheDialMakesThePageReady()
{
    QVERIFY(mLab->setDial(DialCalibration));
    showPlacement();
    QVERIFY(mDriver->isWrongPosition());
    QVERIFY(mView->background().isNull());

    QSignalSpy readySpy(mModel, &DisplayDevicePositionPageModel::sgReady);
    QVERIFY(mLab->setDial(DialMeasure));
    QTRY_VERIFY(!readySpy.isEmpty());
    QVERIFY(!mDriver->isWrongPosition());
    QVERIFY(!mView->background().isNull());
    QCOMPARE(mView->textMargin(), DisplayDevicePositionPageView::STATE_TEXT_MARGIN);
    QCOMPARE(mWizard->pageName(), PlacementPage);
}

void tst_DisplayDevicePositionPage::noInstrumentWalksBack()
{
    mLab->unplug();
    QSignalSpy noDevice(mModel, &DisplayDevicePositionPageModel::sgNoDevice);
    showPlacement();
    // Without an instrument there is nothing to place: the user is back at the instrument's page,
    // and the placement page holds the missing-instrument state for when it comes back.
    QCOMPARE(mWizard->pageName(), CalibrationPage);
    QCOMPARE(noDevice.count(), 1);
    const Ui_DisplayDevicePositionPage& form = mView->form();
    QVERIFY(!form.label_2->isHidden());
    QCOMPARE(form.label_2->text(), QStringLiteral("Tandrel Screen not connected.  Please connect now."));
    QCOMPARE(form.lblStatus->text(), QStringLiteral("Tandrel Screen not connected. Please connect now."));
    QVERIFY(form.lblInstructions_q9d3->isHidden());
    QVERIFY(!mView->background().isNull());
    // Nothing of the run changed: the display was not touched on the way back.
    QVERIFY(!mManager->isOriginalProfileStored());
    QVERIFY(mBranch->originalProfilePath.isEmpty());
    QVERIFY(mDriver->ledPhase() != BrondoDriver::PHASE_MEASUREMENT);
}

void tst_DisplayDevicePositionPage::unplugWhileShownWalksBack()
{
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    mLab->unplug();
    QTRY_COMPARE(mWizard->pageName(), CalibrationPage);
    QVERIFY(mDriver->ledPhase() != BrondoDriver::PHASE_MEASUREMENT);
    // No longer listening: plugging in again does not pull the page back.
    mLab->plug();
    WizardTestDriver::settle();
    QVERIFY(!QTest::qWaitFor([this] { return mWizard->pageName() != CalibrationPage; }, 200));
}

void tst_DisplayDevicePositionPage::nextRemembersTheOriginalAndMakesTheDisplayLinear()
{
    const QString original = installedProfile(QStringLiteral("Users Own.icc"));
    QVERIFY(!original.isEmpty());
    QVERIFY(!isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    // Showing forwards for the first time leaves the display alone.
    QCOMPARE(activeProfile(), original);
    QVERIFY(!Utilities::getInstance()->isKeepAwakeTimerRunning());

    QVERIFY(nextAnsweringHint());
    QCOMPARE(mHintDialogs, 1);
    QCOMPARE(mWizard->pageName(), MeasurePage);
    QVERIFY(mManager->isOriginalProfileStored());
    QCOMPARE(mManager->getOriginalProfileName(), original);
    QCOMPARE(mBranch->originalProfilePath, original);
    QCOMPARE(QFileInfo(activeProfile()).fileName(), LinearProfileName);
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(mModel->isLutResetPending());
    QVERIFY(mDriver->ledPhase() != BrondoDriver::PHASE_MEASUREMENT);
    // The display is kept awake while it is measured.
    QVERIFY(Utilities::getInstance()->isKeepAwakeTimerRunning());
    if (mService)
        QTRY_VERIFY(mService->calls().contains(QStringLiteral("SimulateUserActivity")));
}

// The linear profile cannot be installed while the recovery record can be written: Next leaves the page on
// screen with the reason, the display still runs the user's own profile, and nothing is measured.
void tst_DisplayDevicePositionPage::displayThatCannotBeMadeLinearStopsTheRun_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("said");
    QTest::newRow("the ICC folder takes no files")
        << true
        << QStringLiteral("The display could not be made ready for measuring because the folder %1 cannot be "
                          "written. Make the folder writable, then click Next again.");
    QTest::newRow("a link to /dev/null in the ICC folder's place")
        << false
        << QStringLiteral(
               "The display could not be made ready for measuring because %1 is not a folder. Move "
               "what is in its place away, then click Next again.");
}

void tst_DisplayDevicePositionPage::displayThatCannotBeMadeLinearStopsTheRun()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, said);
    QVERIFY(!installedProfile(QStringLiteral("Users Own.icc")).isEmpty());
    const QString original = activeProfile();
    QVERIFY(!original.isEmpty());
    const QString folder = QDir::cleanPath(IccProfileFolder::path());
    QVERIFY(mLab->setDial(DialMeasure));
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    showPlacement();
    QString shown;
    answerNextModal([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text();
        modal->close();
    });
    {
        std::unique_ptr<ReadOnlyFolder> iccFolder;
        const QString aside = folder + QStringLiteral(".aside");
        if (readOnly) {
            iccFolder = std::make_unique<ReadOnlyFolder>(folder);
            if (!iccFolder->holds())
                QSKIP("This file system lets the ICC folder take files whatever its mode.");
        } else {
            QVERIFY(QDir().rename(folder, aside));
        }
        const auto putBack = qScopeGuard([&] {
            if (!readOnly && QFile::remove(folder))
                QDir().rename(aside, folder);
        });
        QVERIFY(readOnly || QFile::link(QStringLiteral("/dev/null"), folder));
        QVERIFY(mWizard->next());
        WizardTestDriver::settle();
    }
    QCOMPARE(shown, said.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(mView->isVisible());
    QVERIFY(nextEnabled());
    QCOMPARE(activeProfile(), original);
    QVERIFY(!Utilities::getInstance()->isKeepAwakeTimerRunning());
    QCOMPARE(mDriver->ledPhase(), BrondoDriver::PHASE_MEASUREMENT);
}

void tst_DisplayDevicePositionPage::aRecordThatCannotBeWrittenAdvisesByItsCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("advice");
    QTest::newRow("the disk fills") << QStringLiteral("full") << QStringLiteral("Free some disk space");
    QTest::newRow("the data folder takes no files")
        << QStringLiteral("read-only") << QStringLiteral("Make the folder writable");
    QTest::newRow("a folder in the record's place")
        << QStringLiteral("folder") << QStringLiteral("Check that folder");
    // The data folder takes no files and the program's folder in it is not there yet.
    QTest::newRow("a first start, the data folder read-only")
        << QStringLiteral("first start") << QStringLiteral("Make the folder writable");
}

// Next cannot put the display's original on record: the display stays as it is, and the page names the
// cause and gives the advice that fits it, never disk space for a folder that takes no files.
void tst_DisplayDevicePositionPage::aRecordThatCannotBeWrittenAdvisesByItsCause()
{
    QFETCH(QString, cause);
    QFETCH(QString, advice);
    const QString original = installedProfile(QStringLiteral("Users Own.icc"));
    QVERIFY(!original.isEmpty());
    const QString record = DisplayRecoveryRecord::storeFile();
    const QString folder = QFileInfo(record).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // A display unplugged since an earlier run, with an original of its own: the record is large enough
    // that the limit below cuts short only the record, not the logs written meanwhile.
    QVERIFY(DisplayRecoveryRecord::write({{QStringLiteral("edid-00unplugged00"), 3, QString(),
                                           QStringLiteral("DP-9"), QByteArray(1024 * 1024, 'p')}}));
    const qint64 recordSize = QFileInfo(record).size();
    const auto clearRecord = qScopeGuard([&] {
        if (QFileInfo(record).isDir())
            QDir(record).removeRecursively();
        DisplayRecoveryRecord::write({});
    });
    QVERIFY(mLab->setDial(DialMeasure));
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    showPlacement();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    {
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<ShortWrite::Limit> fullDisk;
        const QString away = folder + QStringLiteral(".away");
        const auto putBack = qScopeGuard([&] {
            readOnly.reset();
            if (QFileInfo::exists(away))
                QDir().rename(away, folder);
        });
        if (cause == QLatin1String("first start")) {
            QVERIFY(QDir().rename(folder, away));
            readOnly = std::make_unique<ReadOnlyFolder>(QFileInfo(folder).absolutePath());
            if (!readOnly->holds())
                QSKIP("This file system lets the data folder take files whatever its mode.");
        } else if (cause == QLatin1String("read-only")) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            if (!readOnly->holds())
                QSKIP("This file system lets the data folder take files whatever its mode.");
        } else if (cause == QLatin1String("full")) {
            fullDisk = std::make_unique<ShortWrite::Limit>(recordSize + 16);
        } else {
            QVERIFY(QFile::remove(record));
            QVERIFY(QDir().mkpath(record));
        }
        QVERIFY(mWizard->next());
        WizardTestDriver::settle();
    }
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(mView->isVisible());
    QCOMPARE(activeProfile(), original);
    auto* problem = mView->findChild<QLabel*>(QStringLiteral("lblRecordProblem"));
    QVERIFY(problem);
    QVERIFY(problem->isVisible());
    const QString text = problem->text();
    if (cause == QLatin1String("first start")) {
        // The folder that could not be made, and why.
        QVERIFY2(text.contains(QStringLiteral("The folder %1 could not be made, because %2 cannot be written")
                                   .arg(folder, QFileInfo(folder).absolutePath())),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("No such file or directory")), qPrintable(text));
    } else {
        QVERIFY2(text.contains(record), qPrintable(text));
    }
    QVERIFY2(text.endsWith(advice + QStringLiteral(", then click Next again.")), qPrintable(text));
    if (cause != QLatin1String("full"))
        QVERIFY2(!text.contains(QStringLiteral("disk space")), qPrintable(text));
}

void tst_DisplayDevicePositionPage::comingBackKeepsTheFirstOriginal()
{
    const QString original = installedProfile(QStringLiteral("Users Own.icc"));
    QVERIFY(!original.isEmpty());
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    QVERIFY(nextAnsweringHint(true));
    QCOMPARE(mWizard->pageName(), MeasurePage);

    // The measurement is stopped and the user comes back to place the instrument again.
    mBranch->measurementStopped = true;
    mBranch->measurementAborted = true;
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QCOMPARE(QFileInfo(activeProfile()).fileName(), LinearProfileName);

    QVERIFY(nextAnsweringHint());
    // The box was checked the first time: the hint does not come again.
    QCOMPARE(mHintDialogs, 1);
    QCOMPARE(mWizard->pageName(), MeasurePage);
    // The display runs the linear profile now, but what is restored later is the user's own.
    QCOMPARE(mManager->getOriginalProfileName(), original);
    QCOMPARE(mBranch->originalProfilePath, original);
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
}

void tst_DisplayDevicePositionPage::walkingBackResetsTheLutAtShowing()
{
    const QString original = installedProfile(QStringLiteral("Users Own.icc"));
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    QVERIFY(nextAnsweringHint());
    // Something else changed the display meanwhile; coming back makes it linear again at once.
    QString error;
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(original, 0, true, error));
    QVERIFY(!isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), PlacementPage);
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(!mModel->isLutResetPending());
}

void tst_DisplayDevicePositionPage::hintClosedByTheWindowStillHonoursTheBox()
{
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    QVERIFY(nextAnsweringHint(true, true));
    QCOMPARE(mHintDialogs, 1);
    QCOMPARE(mWizard->pageName(), MeasurePage);
    QVERIFY(BrondoSettings::getInstance()->getValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), false));
    QVERIFY(mWizard->back());
    WizardTestDriver::settle();
    QVERIFY(nextAnsweringHint());
    QCOMPARE(mHintDialogs, 1);
    QCOMPARE(mWizard->pageName(), MeasurePage);
}

// The instrument goes while the hint is open: the page walks back, and OK on the hint then does nothing.
// The display keeps the user's profile, nothing is remembered and the display may sleep.
void tst_DisplayDevicePositionPage::unplugWhileTheHintIsOpenLeavesTheDisplayAlone()
{
    const QString original = installedProfile(QStringLiteral("Users Own.icc"));
    QVERIFY(!original.isEmpty());
    QVERIFY(mLab->setDial(DialMeasure));
    showPlacement();
    QCOMPARE(mWizard->pageName(), PlacementPage);

    bool unplugged = false;
    bool answered = false;
    auto* poll = new QTimer;
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!unplugged) {
            if (!dialog)
                return;
            unplugged = true;
            mLab->unplug();
            return;
        }
        // Answered once the wizard has walked back (or the hint has gone with the page).
        if (mWizard->pageName() != CalibrationPage && dialog)
            return;
        poll->stop();
        answered = true;
        if (dialog)
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    poll->start();
    mWizard->next();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    delete poll;
    WizardTestDriver::settle();

    QCOMPARE(mWizard->pageName(), CalibrationPage);
    QCOMPARE(activeProfile(), original);
    QVERIFY(!isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(!mManager->isOriginalProfileStored());
    QVERIFY(mBranch->originalProfilePath.isEmpty());
    QVERIFY(!Utilities::getInstance()->isKeepAwakeTimerRunning());
}

void tst_DisplayDevicePositionPage::noHintForProjectors()
{
    mBranch->monitorType = MONITOR_TYPE_PROJECTOR;
    QVERIFY(mLab->setDial(DialProjector));
    showPlacement();
    QVERIFY(nextAnsweringHint());
    QCOMPARE(mHintDialogs, 0);
    QCOMPARE(mWizard->pageName(), MeasurePage);
}

int main(int argc, char** argv)
{
    int status = 0;
    PrivateSessionBus bus;
    if (!bus.address().isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        tst_DisplayDevicePositionPage test(bus.address());
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_DisplayDevicePositionPage.moc"
