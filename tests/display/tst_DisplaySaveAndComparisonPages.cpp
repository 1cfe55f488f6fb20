// The save page and the before-and-after page as the user meets them, after the measurement, in the
// display branch's tree in the main window, with the virtual lab's display: name rules, the build on the
// worker, the record, installation and activation of the new profile, the failure paths with the display's
// original profile put back (also on a full disk, in a child process under a file-size limit), and Before /
// After switching the display's profile, with the new profile on record while Before shows.
#include "../colour/support/DisplayTestProfiles.h"
#include "../colour/support/LabDisplayReadings.h"
#include "LogFile.h"
#include "ModalAnswer.h"
#include "ProfileNotSaved.h"
#include "ShortWrite.h"

#include "ActiveDisplayProfiles.h"
#include "AtomicFile.h"
#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBeforeAndAfterPageModel.h"
#include "DisplayBeforeAndAfterPageView.h"
#include "DisplayBranchData.h"
#include "DisplayProfileManager.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "DisplayRecovery.h"
#include "DisplayRecoveryRecord.h"
#include "DisplaySavePageModel.h"
#include "DisplaySavePagePresenter.h"
#include "DisplaySavePageView.h"
#include "DisplayServices.h"
#include "DisplayTestSupport.h"
#include "DisplayUtility.h"
#include "IProfileCreateThread.h"
#include "MeasurementLogger.h"
#include "MonitorInfo.h"
#include "NoExtraction.h"
#include "ParentHome.h"
#include "ProfileCreateThread.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "QuitDisplayHandler.h"
#include "ShortWrite.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VideoLutSinkRegistry.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// A profile worker that builds nothing: it answers when the test says so.
class ScriptedWorker : public QObject, public IProfileCreateThread
{
    Q_OBJECT

public:
    void waitForThreadStop() override {}
    void startCreateProfileThread(PrinterType, QList<PatchInfo>, QString const&) override {}
    void startCreateOptimizedProfileThread(PrinterBranchData&) override {}
    void startCreateDisplayProfileThread(DisplayBranchData& data) override { starts << data.profilePath; }
    void finish(bool ok) { emit sgProfileCreationComplete(ok); }

    QStringList starts;

signals:
    void sgProfileCreationComplete(bool ok);
};

const QString MeasurePage = QStringLiteral("MeasureStandIn");
const QString SavePage = QStringLiteral("DisplaySavePage");
const QString ComparisonPage = QStringLiteral("DisplayBeforeAndAfterPage");
const QString DonePage = QStringLiteral("DoneStandIn");

bool isLinear(const QVector<unsigned short>& lut)
{
    if (lut.size() != 768)
        return false;
    for (int i = 0; i < 768; ++i) {
        if (qAbs(lut.at(i) - 257 * (i % 256)) > 257)
            return false;
    }
    return true;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString displayKey()
{
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    return displays.isEmpty() ? QString() : displays.first().key();
}

// Every message box that comes up while it lives: its text kept, the box accepted.
class MessageBoxes
{
public:
    MessageBoxes()
    {
        mPoll.setInterval(10);
        QObject::connect(&mPoll, &QTimer::timeout, &mPoll, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        mPoll.start();
    }

    QStringList texts;

private:
    QTimer mPoll;
};

// Passes every LUT on to the sink it stands in front of, and reads the recovery record at each moment the
// display is about to be made linear.
class RecordWhenLinear : public IVideoLutSink
{
public:
    explicit RecordWhenLinear(std::shared_ptr<IVideoLutSink> next) : mNext(std::move(next)) {}

    bool setVideoLut(int screen, const QVector<quint16>& red, const QVector<quint16>& green,
                     const QVector<quint16>& blue) override
    {
        if (isLinear(red + green + blue))
            records << DisplayRecoveryRecord::read();
        return mNext->setVideoLut(screen, red, green, blue);
    }
    bool videoLut(int screen, QVector<quint16>& red, QVector<quint16>& green, QVector<quint16>& blue) override
    {
        return mNext->videoLut(screen, red, green, blue);
    }
    bool resetVideoLut(int screen) override
    {
        records << DisplayRecoveryRecord::read();
        return mNext->resetVideoLut(screen);
    }

    QList<QList<DisplayRecoveryRecord::Entry>> records;

private:
    std::shared_ptr<IVideoLutSink> mNext;
};

// The child of the full-disk test runs the test function again under a file-size limit, in the parent's home.
const char* const FullDiskChild = "TANDREL_FULL_DISK_CHILD";

} // namespace

class tst_DisplaySaveAndComparisonPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void profileName_data();
    void profileName();
    void existingProfileIsNeverOverwrittenSilently();
    void builtProfileIsRecordedInstalledAndCompared();
    void failureReinstallsTheOriginal_data();
    void failureReinstallsTheOriginal();
    void fullDiskPutsTheOriginalBackWithOneMessage();
    void comparisonFollowsTheButtons_data();
    void comparisonFollowsTheButtons();
    void profileThatCannotBeSavedSaysWhy_data();
    void profileThatCannotBeSavedSaysWhy();
    void buildOverTheOriginalRescuesItPrivately();
    void failedBuildsOverTheOriginalKeepTheRescuedCopy();
    void skippedGenerationInstallsNothing();
    void percentSignsInNamesLeaveLogLinesIntact();

private:
    void build(IProfileCreateThread& worker);
    void measureRun();
    void showSave();
    // Types the name and presses Save, answering the questions that come up (Yes or No in turn).
    QStringList save(const QString& name, const QList<bool>& answers = {});
    QString installOriginal(const QString& path);
    const Ui_DisplaySavePage& form() const { return mSaveView->form(); }

    QTemporaryDir mScratch;
    LabDescription mDescription;
    std::unique_ptr<VirtualLab> mLab;
    NoExtraction mExtraction;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<ProfileSDKWrapper> mProfiling;
    std::unique_ptr<DisplayProfileManager> mManager;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<MonitorInfo> mMonitor;
    std::unique_ptr<ProfileCreateThread> mWorker;
    ScriptedWorker mScripted;
    std::unique_ptr<WizardTestDriver> mWizard;
    DisplaySavePageView* mSaveView = nullptr;
    DisplaySavePageModel* mSaveModel = nullptr;
    DisplayBeforeAndAfterPageView* mCompareView = nullptr;
    DisplayBeforeAndAfterPageModel* mCompareModel = nullptr;
};

void tst_DisplaySaveAndComparisonPages::init()
{
    QVERIFY(mScratch.isValid());
    QSettings().remove(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY));
    // Nothing on record from an earlier test; the full-disk child finds what its parent left.
    if (!qEnvironmentVariableIsSet(FullDiskChild))
        QVERIFY(DisplayRecoveryRecord::write({}));
    mScripted.starts.clear();
    mDescription = LabDescription::defaults();
    mDescription.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(mDescription);
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
    mUtility->resetLUT(0);
    IMeasurementLogger* logger = MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
    mProfiling = std::make_unique<ProfileSDKWrapper>(logger, Utilities::getInstance());
    mManager = std::make_unique<DisplayProfileManager>(*mUtility, mProfiling.get(), logger);
    mBranch = std::make_unique<DisplayBranchData>(BrondoSettings::getInstance(), Utilities::getInstance());
    mMonitor = std::make_unique<MonitorInfo>();
    mMonitor->monitorDisplayName = QStringLiteral("Lab LCD");
    mBranch->monitors << mMonitor.get();
    mBranch->setMonitorIndex(0);
    mBranch->deviceSupported = DEVICE_TANDREL;
    mBranch->deviceName = QStringLiteral("Lab LCD");
    mBranch->profileFileName = QStringLiteral("Lab LCD_D65_202612141700.icc");
    mBranch->selected = true;
    mBranch->getDisplayPresetList();
    mBranch->setDisplayPreset(QStringLiteral("ADVANCED"));
    mBranch->setWhitePoint(WHITE_POINT_D65);
    mBranch->setTargetLuminance(120.0);
    mWorker = std::make_unique<ProfileCreateThread>(nullptr, nullptr);
}

void tst_DisplaySaveAndComparisonPages::cleanup()
{
    mWizard.reset();
    mSaveView = nullptr;
    mSaveModel = nullptr;
    mCompareView = nullptr;
    mCompareModel = nullptr;
    mWorker.reset();
    if (mBranch)
        mBranch->monitors.clear();
    mBranch.reset();
    mMonitor.reset();
    mManager.reset();
    mProfiling.reset();
    mUtility.reset();
    mLab.reset();
    // A profile folder replaced by a link is taken away before anything is removed below it.
    unlinkProfileFolder();
    // The full-disk child leaves the profiles to its parent, which checks them.
    if (!qEnvironmentVariableIsSet(FullDiskChild))
        QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
    QSettings().remove(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY));
}

void tst_DisplaySaveAndComparisonPages::measureRun()
{
    LabDisplayReadings readings;
    mBranch->initDisplayProfileObject();
    QList<PatchInfo> targets;
    while (DisplayProfileWrapper::getNextDisplayTarget(mBranch->getDisplayProfileObject(), targets)) {
        readings.measure(targets);
        QVERIFY(DisplayProfileWrapper::setDisplayMeasurements(mBranch->getDisplayProfileObject(),
                                                              mBranch->getCxfIORef(),
                                                              mBranch->getProfileParamsRef(), targets));
        targets.clear();
    }
    mBranch->patchesMeasured = true;
}

void tst_DisplaySaveAndComparisonPages::build(IProfileCreateThread& worker)
{
    mWizard = std::make_unique<WizardTestDriver>();
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, *mBranch);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Measure"), MeasurePage).node);

    auto* base = new BaseWizardPageModel(*mBranch);
    mSaveView = new DisplaySavePageView(areas, *mBranch);
    auto* basePresenter = new BaseWizardPagePresenter(base, mSaveView);
    mSaveModel = new DisplaySavePageModel(
        base, *mBranch, worker, BrondoSettings::getInstance(), mManager.get(), mUtility.get(),
        *DeviceProfileRecordManager::getInstance(), Utilities::getInstance(), nullptr, nullptr,
        MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")));
    auto* presenter = new DisplaySavePagePresenter(mSaveModel, mSaveView);
    auto* save = new WizardPageLauncher(presenter, mSaveModel, mSaveView, *mBranch);
    save->keepWithPage(basePresenter);
    save->keepWithPage(base);
    root->addChildAfter(save);

    auto* compareBase = new BaseWizardPageModel(*mBranch);
    mCompareModel = new DisplayBeforeAndAfterPageModel(*mBranch, mUtility.get(), mManager.get(),
                                                       Utilities::getInstance());
    mCompareView = new DisplayBeforeAndAfterPageView(compareBase, mCompareModel, areas);
    auto* compare = new WizardPageLauncher(mCompareModel, mCompareView, *mBranch);
    compare->keepWithPage(compareBase);
    root->addChildAfter(compare);
    root->addChildAfter(makeTestPage(areas, *mBranch, QStringLiteral("Done"), DonePage).node);
    mWizard->start(root, *mBranch);
    QCOMPARE(mWizard->pageName(), MeasurePage);
}

void tst_DisplaySaveAndComparisonPages::showSave()
{
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), SavePage);
}

QStringList tst_DisplaySaveAndComparisonPages::save(const QString& name, const QList<bool>& answers)
{
    QStringList questions;
    QList<bool> pending = answers;
    auto* poll = new QTimer;
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [&questions, &pending] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        questions << box->text();
        const bool yes = pending.isEmpty() ? false : pending.takeFirst();
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    poll->start();
    QLineEdit* field = form().txtProfileName;
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, name);
    if (form().btnSave->isEnabled())
        QTest::mouseClick(form().btnSave, Qt::LeftButton);
    delete poll;
    return questions;
}

QString tst_DisplaySaveAndComparisonPages::installOriginal(const QString& path)
{
    DisplayTestProfile original;
    original.vcgtGamma = {1.0, 1.2, 0.9};
    if (!writeDisplayTestProfile(path, original))
        return {};
    QString error;
    if (!mUtility->installProfileAndSetDisplayLuts(path, 0, true, error))
        return {};
    const QString active = mUtility->getCurrentProfilePath(0);
    mManager->storeOriginalProfileByName(active);
    mBranch->originalProfilePath = active;
    return active;
}

void tst_DisplaySaveAndComparisonPages::profileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("saved");

    QTest::newRow("no extension") << QStringLiteral("Studio Desk") << QList<bool>{} << 0
                                  << QStringLiteral("Studio Desk.icc");
    QTest::newRow("ICM in capitals") << QStringLiteral("Studio.ICM") << QList<bool>{} << 0
                                     << QStringLiteral("Studio.icm");
    QTest::newRow("invalid characters, yes")
        << QStringLiteral("Desk/Left:2") << QList<bool>{true} << 1 << QStringLiteral("DeskLeft2.icc");
    QTest::newRow("invalid characters, no")
        << QStringLiteral("Desk/Left:2") << QList<bool>{false} << 1 << QString();
}

void tst_DisplaySaveAndComparisonPages::profileName()
{
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(QString, saved);
    build(mScripted);
    showSave();
    // An empty name: Save is off and the hint shows; any character takes it away.
    form().txtProfileName->clear();
    QVERIFY(!form().btnSave->isEnabled());
    QVERIFY(form().lblProfileNameErrorMsg->isVisible());
    QTest::keyClicks(form().txtProfileName, QStringLiteral("x"));
    QVERIFY(form().btnSave->isEnabled());
    QVERIFY(!form().lblProfileNameErrorMsg->isVisible());

    const QStringList asked = save(typed, answers);
    QCOMPARE(asked.size(), questions);
    if (saved.isEmpty()) {
        QVERIFY(mScripted.starts.isEmpty());
        QVERIFY(form().btnSave->isEnabled());
        return;
    }
    QCOMPARE(mScripted.starts, QStringList{ProfileFileUtility::getProfileBasePath() + saved});
    // Building: the busy indicator, Save and the name off, Back and Next off until the build ends.
    QVERIFY(form().pbCalculatingProfile->isVisible());
    QVERIFY(!form().btnSave->isEnabled());
    QVERIFY(!mWizard->footer()->nextButton()->isEnabled());
}

void tst_DisplaySaveAndComparisonPages::existingProfileIsNeverOverwrittenSilently()
{
    build(mScripted);
    showSave();
    const QString existing = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Studio.icc");
    QVERIFY(QDir().mkpath(ProfileFileUtility::getProfileBasePath()));
    QVERIFY(writeDisplayTestProfile(existing, DisplayTestProfile{}));
    QStringList asked = save(QStringLiteral("Studio"), {false});
    QCOMPARE(asked, QStringList{QStringLiteral("<Studio.icc> already exists. Overwrite?")});
    QVERIFY(mScripted.starts.isEmpty());
    asked = save(QStringLiteral("Studio"), {true});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(mScripted.starts, QStringList{existing});
}

void tst_DisplaySaveAndComparisonPages::builtProfileIsRecordedInstalledAndCompared()
{
    measureRun();
    build(*mWorker);
    showSave();
    // The display has no record yet: the reminder shows on, every week.
    QVERIFY(form().chkReminder->isChecked());
    QCOMPARE(form().cbReminder->currentIndex(), 0);
    save(QStringLiteral("Lab Studio"));
    const QString path = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Studio.icc");
    // The build runs on the worker while the page keeps answering.
    QTRY_VERIFY_WITH_TIMEOUT(form().lblProfileSuccessful->isVisible(), 120000);
    QCOMPARE(form().saveProfileStackedWidget->currentIndex(), 0);
    QVERIFY(form().displayText->isVisible());
    QVERIFY(QFile::exists(path));
    QCOMPARE(mBranch->profilePath, path);
    QVERIFY(!mBranch->profileActivationFailed);
    // Installed and active for the display, its LUT in the display, remembered as the run's new profile.
    QCOMPARE(QFileInfo(mUtility->getCurrentProfilePath(0)).fileName(), QStringLiteral("Lab Studio.icc"));
    const QVector<unsigned short> profileLut = mUtility->getCurrentLUTs(0);
    QVERIFY(!isLinear(profileLut));
    QVERIFY(mManager->isNewProfileStored());
    // The display's record names the profile and keeps the reminder.
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString());
    QCOMPARE(record.profileFileName, QStringLiteral("Lab Studio.icc"));
    QCOMPARE(record.reminderDays, 7);
    form().cbReminder->setCurrentIndex(2);
    QCOMPARE(DeviceProfileRecordManager::getInstance()
                 ->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, QStringLiteral("Lab LCD"), QString())
                 .reminderDays,
             21);

    // On to the comparison: After first, a sample picture shown, the new profile active.
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), ComparisonPage);
    const Ui_DisplayBeforeAndAfterPage& compare = mCompareView->form();
    QVERIFY(compare.btnAfter->isChecked());
    QVERIFY(!compare.lblBeforeAndAfterPicture->pixmap().isNull());
    QVERIFY(!mWizard->footer()->previousButton()->isEnabled());
    QTest::mouseClick(compare.btnBefore, Qt::LeftButton);
    QVERIFY(compare.btnBefore->isChecked());
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
    QTest::mouseClick(compare.btnAfter, Qt::LeftButton);
    QCOMPARE(mUtility->getCurrentLUTs(0), profileLut);
    // Leaving from Before leaves the new profile active.
    QTest::mouseClick(compare.btnBefore, Qt::LeftButton);
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), DonePage);
    QCOMPARE(QFileInfo(mUtility->getCurrentProfilePath(0)).fileName(), QStringLiteral("Lab Studio.icc"));
    QCOMPARE(mUtility->getCurrentLUTs(0), profileLut);
}

void tst_DisplaySaveAndComparisonPages::failureReinstallsTheOriginal_data()
{
    QTest::addColumn<bool>("buildFails");
    // What the display ran before: "own" profile, "none", or its own profile whose file is "gone" by the
    // time the build ends.
    QTest::addColumn<QString>("before");
    QTest::newRow("build fails") << true << QStringLiteral("own");
    QTest::newRow("activation fails") << false << QStringLiteral("own");
    QTest::newRow("build fails, no profile before") << true << QStringLiteral("none");
    QTest::newRow("activation fails, no profile before") << false << QStringLiteral("none");
    QTest::newRow("build fails, the original's file gone") << true << QStringLiteral("gone");
    QTest::newRow("activation fails, the original's file gone") << false << QStringLiteral("gone");
}

void tst_DisplaySaveAndComparisonPages::failureReinstallsTheOriginal()
{
    QFETCH(bool, buildFails);
    QFETCH(QString, before);
    const bool gone = before == QLatin1String("gone");
    QString original;
    if (before == QLatin1String("none")) {
        QCOMPARE(DisplayServices::removeProfile(0), DisplayServices::Success);
        mManager->saveOriginalProfileInfo(0);
        mBranch->originalProfilePath = mManager->getOriginalProfileName();
    } else {
        original = installOriginal(mScratch.filePath(QStringLiteral("Factory.icc")));
        QVERIFY(!original.isEmpty());
    }
    const QVector<unsigned short> originalLut = mUtility->getCurrentLUTs(0);
    build(mScripted);
    showSave();
    save(QStringLiteral("Broken"));
    QCOMPARE(mScripted.starts.size(), 1);
    // The display went linear for the run; the worker answers (an activation fails on a missing file).
    mUtility->resetLUT(0);
    const QString goneLine =
        QStringLiteral("The original profile %1 of display index 0 is gone").arg(original);
    const qsizetype saidBefore = logLinesContaining(QStringLiteral("DisplayLogger.txt"), goneLine).size();
    if (gone)
        QVERIFY(QFile::remove(original));
    MessageBoxes boxes;
    mScripted.finish(buildFails ? false : true);
    WizardTestDriver::settle();
    QCOMPARE(form().saveProfileStackedWidget->currentIndex(), 1);
    QCOMPARE(form().lblErrorMsg->text(),
             buildFails
                 ? QStringLiteral("Error encountered while calculating the profile.")
                 : QStringLiteral("Your profile has been successfully created, however there was a problem "
                                  "activating your profile with the system."));
    QVERIFY(form().lblErrorInfo->isVisible());
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(mBranch->profileActivationFailed);
    QVERIFY(!mWizard->footer()->nextButton()->isEnabled());
    // The display as it was: its own profile, or none at all (not the linear one); one whose file is gone
    // gets none and the identity LUT, as at a start, and the log says so once.
    if (gone) {
        QVERIFY(mUtility->getCurrentProfilePath(0).isEmpty());
        QVERIFY(ActiveDisplayProfiles::profile(displayKey()).isEmpty());
        QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
        QCOMPARE(logLinesContaining(QStringLiteral("DisplayLogger.txt"), goneLine).size(), saidBefore + 1);
    } else {
        QCOMPARE(mUtility->getCurrentProfilePath(0), original);
        QCOMPARE(ActiveDisplayProfiles::profile(displayKey()), original);
        QCOMPARE(mUtility->getCurrentLUTs(0), originalLut);
    }
    // Try Again goes back a page.
    QTest::mouseClick(form().errorRetry, Qt::LeftButton);
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), MeasurePage);
}

// The disk fills during the run (every file of the child process is cut short): the page says the profile
// could not be saved and nothing else, and the screen gets the original back although the remembered
// profiles cannot be written; the record keeps the display, so the next start writes it.
void tst_DisplaySaveAndComparisonPages::fullDiskPutsTheOriginalBackWithOneMessage()
{
    if (!qEnvironmentVariableIsSet(FullDiskChild)) {
        const QString original = installOriginal(QDir::home().filePath(QStringLiteral("Factory.icc")));
        QVERIFY(!original.isEmpty());
        // Measuring: the display linear, the record naming its original.
        QVERIFY(mUtility->resetLUT(0));
        const QByteArray storeBefore = contents(ActiveDisplayProfiles::storeFile());
        QCOMPARE(DisplayRecoveryRecord::read().size(), 1);
        QCOMPARE(ShortWrite::run(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("fullDiskPutsTheOriginalBackWithOneMessage")},
                                 {QString::fromLatin1(FullDiskChild) + QLatin1Char('=') + QDir::homePath()},
                                 64, 240000),
                 0);
        QCOMPARE(contents(ActiveDisplayProfiles::storeFile()), storeBefore);
        const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
        QCOMPARE(record.size(), 1);
        QCOMPARE(record.first().originalProfile, original);
        QCOMPARE(DisplayRecovery::restoreLeftBehind(), 1);
        QCOMPARE(ActiveDisplayProfiles::profile(displayKey()), original);
        return;
    }
    // The child: the run as the parent left it, measured again here.
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    const QString original = record.first().originalProfile;
    // The record is the parent's: written here, it would be cut short.
    mBranch->originalProfilePath = original;
    QVector<unsigned short> originalLut;
    QVERIFY(DisplayProfileUtil::extractDisplayLuts(original, originalLut));
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
    measureRun();
    build(*mWorker);
    showSave();
    MessageBoxes boxes;
    save(QStringLiteral("Lab Studio"));
    QTRY_COMPARE_WITH_TIMEOUT(form().saveProfileStackedWidget->currentIndex(), 1, 120000);
    WizardTestDriver::settle();
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY2(form().lblErrorMsg->text().startsWith(QStringLiteral("The profile could not be saved")),
             qPrintable(form().lblErrorMsg->text()));
    for (const QLabel* hint : {form().lblErrorInfo, form().lblErrorInfo_Q9, form().lblPellanErrorInfo,
                               form().lblProjectorErrorInfo, form().lblKelm2ErrorInfo})
        QVERIFY2(!hint->isVisible(), qPrintable(hint->objectName()));
    QCOMPARE(mUtility->getCurrentLUTs(0), originalLut);
}

void tst_DisplaySaveAndComparisonPages::profileThatCannotBeSavedSaysWhy_data()
{
    addProfileNotSavedRows();
}

void tst_DisplaySaveAndComparisonPages::profileThatCannotBeSavedSaysWhy()
{
    QFETCH(QString, condition);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // The nearly full disk is made real in a child process, whose writes are cut short at the save.
    if (condition == QLatin1String("full") && !qEnvironmentVariableIsSet(SHORT_WRITE_CHILD)) {
        QCOMPARE(ShortWrite::runThisTest(SHORT_WRITE_CHILD, QStringLiteral("1"), ShortWrite::NoLimit, 600000),
                 0);
        return;
    }
    std::unique_ptr<ShortWrite::Limit> shortWrites;
    // The display's profile of before the run, in the data folder's remembered-profile store.
    const QString original = installOriginal(mScratch.filePath(QStringLiteral("Factory.icc")));
    QVERIFY(!original.isEmpty());
    const QString store = ActiveDisplayProfiles::storeFile();
    const QByteArray storeBefore = contents(store);
    QVERIFY(!storeBefore.isEmpty());
    const QByteArray originalBefore = contents(original);
    measureRun();
    build(*mWorker);
    showSave();
    // Asking for the folder makes it: its name is taken before it is moved away.
    const QString folder = profileFolderLink();
    if (condition != QLatin1String("full")) {
        QVERIFY(QFile::rename(folder, mScratch.filePath(QStringLiteral("icc"))));
        QVERIFY2(::symlink("/sys", QFile::encodeName(folder).constData()) == 0,
                 qPrintable(folder + QLatin1Char(' ') + QString::fromLocal8Bit(strerror(errno))));
    }
    const int before = int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), logged).size());
    if (condition == QLatin1String("full"))
        shortWrites = std::make_unique<ShortWrite::Limit>(fileSizeLimitAboveLogs());
    // Putting the original back may fail as well on the full disk; that says so in a box of its own.
    QStringList boxes;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    answer.start();

    save(QStringLiteral("Lab Studio"));
    QTRY_COMPARE_WITH_TIMEOUT(form().saveProfileStackedWidget->currentIndex(), 1, 120000);
    answer.stop();
    shortWrites.reset();
    if (condition != QLatin1String("full")) {
        unlinkProfileFolder();
        QVERIFY(QFile::rename(mScratch.filePath(QStringLiteral("icc")), folder));
    }
    QCOMPARE(form().lblErrorMsg->text(), message);
    QCOMPARE(int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), logged).size()), before + 1);
    QVERIFY(!mWizard->footer()->nextButton()->isEnabled());
    // No new profile, and the files that were there are as they were, not emptied.
    QVERIFY(!QFile::exists(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Studio.icc")));
    QCOMPARE(contents(store), storeBefore);
    QCOMPARE(contents(original), originalBefore);
}

void tst_DisplaySaveAndComparisonPages::buildOverTheOriginalRescuesItPrivately()
{
    // The display's own profile lies in the profile folder under the name the user then chooses.
    QVERIFY(QDir().mkpath(ProfileFileUtility::getProfileBasePath()));
    const QString original =
        installOriginal(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Desk.icc"));
    QVERIFY(!original.isEmpty());
    const QByteArray originalBytes = contents(original);
    build(mScripted);
    showSave();
    save(QStringLiteral("Desk"), {true});
    QCOMPARE(mScripted.starts.size(), 1);
    // The copy is in the user's own folder, readable by the user alone, and is the original from now on.
    const QString rescued = mSaveModel->rescuedOriginalPath();
    QVERIFY(!rescued.isEmpty());
    QVERIFY(!rescued.startsWith(QDir::tempPath()));
    QCOMPARE(QFileInfo(QFileInfo(rescued).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(contents(rescued), originalBytes);
    QCOMPARE(mManager->getOriginalProfileName(), rescued);

    // The failed run overwrote the file; the original put back is the rescued one.
    QFile overwritten(original);
    QVERIFY(overwritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    overwritten.write("not a profile");
    overwritten.close();
    mScripted.finish(false);
    WizardTestDriver::settle();
    QCOMPARE(contents(mUtility->getCurrentProfilePath(0)), originalBytes);
}

// Saved over the display's own profile file again after Try Again, each build writing the file and then
// failing: the rescued copy comes back after each failure and when the run ends, and it is what a run killed
// meanwhile gets back at the next start.
void tst_DisplaySaveAndComparisonPages::failedBuildsOverTheOriginalKeepTheRescuedCopy()
{
    QVERIFY(QDir().mkpath(ProfileFileUtility::getProfileBasePath()));
    const QString original =
        installOriginal(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Desk.icc"));
    QVERIFY(!original.isEmpty());
    const QByteArray originalBytes = contents(original);
    const QVector<unsigned short> originalLut = mUtility->getCurrentLUTs(0);
    DisplayTestProfile built;
    built.vcgtGamma = {0.7, 0.7, 0.7};
    build(mScripted);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        showSave();
        QVERIFY(mUtility->resetLUT(0));
        save(QStringLiteral("Desk"), {true});
        QCOMPARE(mScripted.starts.size(), attempt);
        QVERIFY(writeDisplayTestProfile(original, built));
        mScripted.finish(false);
        WizardTestDriver::settle();
        QCOMPARE(form().saveProfileStackedWidget->currentIndex(), 1);
        QCOMPARE(contents(mUtility->getCurrentProfilePath(0)), originalBytes);
        QCOMPARE(mUtility->getCurrentLUTs(0), originalLut);
        const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
        QCOMPARE(record.size(), 1);
        QCOMPARE(contents(record.first().originalProfile), originalBytes);
        QTest::mouseClick(form().errorRetry, Qt::LeftButton);
        WizardTestDriver::settle();
        QCOMPARE(mWizard->pageName(), MeasurePage);
    }

    // The run ends (Home, quit) while the display is linear for measuring again.
    QVERIFY(mUtility->resetLUT(0));
    QuitDisplayHandler handler(mBranch.get(), mManager.get(), mUtility.get());
    QVERIFY(handler.restoreDisplayProfile());
    QCOMPARE(contents(mUtility->getCurrentProfilePath(0)), originalBytes);
    QCOMPARE(mUtility->getCurrentLUTs(0), originalLut);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

void tst_DisplaySaveAndComparisonPages::skippedGenerationInstallsNothing()
{
    const QString original = installOriginal(mScratch.filePath(QStringLiteral("Factory.icc")));
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY), true);
    build(mScripted);
    showSave();
    save(QStringLiteral("Never Built"));
    WizardTestDriver::settle();
    QVERIFY(mScripted.starts.isEmpty());
    QVERIFY(form().lblProfileSuccessful->isVisible());
    QCOMPARE(mUtility->getCurrentProfilePath(0), original);
    QVERIFY(!mManager->isNewProfileStored());
    QVERIFY(!QFile::exists(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Never Built.icc")));
    // The comparison page does not install it either.
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), ComparisonPage);
    QCOMPARE(mUtility->getCurrentProfilePath(0), original);
}

void tst_DisplaySaveAndComparisonPages::percentSignsInNamesLeaveLogLinesIntact()
{
    // A lab display whose name carries argument markers; the profile is named after it.
    DisplayDescription display;
    display.name = QStringLiteral("%1 Studio %2");
    mDescription.displays = {display};
    mLab = std::make_unique<VirtualLab>(mDescription);
    mMonitor->monitorDisplayName = display.name;
    mBranch->deviceName = display.name;
    measureRun();
    build(*mWorker);
    showSave();
    MainLog log;
    save(display.name);
    QTRY_VERIFY_WITH_TIMEOUT(form().lblProfileSuccessful->isVisible(), 120000);
    const QString path = ProfileFileUtility::getProfileBasePath() + display.name + QStringLiteral(".icc");
    QCOMPARE(mBranch->profilePath, path);
    QCOMPARE(log.count(QStringLiteral("Try to activate %1 profile on Display index 0.").arg(path)), 1);
}

void tst_DisplaySaveAndComparisonPages::comparisonFollowsTheButtons_data()
{
    QTest::addColumn<bool>("accessible");
    QTest::newRow("mouse") << false;
    QTest::newRow("accessibility toggle") << true;
}

// Before and After show what their state says, however they are pressed; while Before shows the display
// uncorrected, the record names the new profile for it, and leaving the page leaves that profile active.
void tst_DisplaySaveAndComparisonPages::comparisonFollowsTheButtons()
{
    QFETCH(bool, accessible);
    const auto press = [accessible](QAbstractButton* button) {
        if (!accessible) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face && face->actionInterface());
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    measureRun();
    build(*mWorker);
    showSave();
    save(QStringLiteral("Lab Studio"));
    QTRY_VERIFY_WITH_TIMEOUT(form().lblProfileSuccessful->isVisible(), 120000);
    const QString path = mBranch->profilePath;
    const QVector<unsigned short> profileLut = mUtility->getCurrentLUTs(0);
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), ComparisonPage);
    const Ui_DisplayBeforeAndAfterPage& compare = mCompareView->form();
    QSignalSpy shown(mCompareModel, &DisplayBeforeAndAfterPageModel::sgXFormedImage);
    // The record is checked at the moment the display turns linear, not only once it is.
    const std::shared_ptr<IVideoLutSink> labSink = VideoLutSinkRegistry::sink();
    QVERIFY(labSink);
    const auto watch = std::make_shared<RecordWhenLinear>(labSink);
    VideoLutSinkRegistry::registerSink(watch);
    const auto putBack = qScopeGuard([labSink] { VideoLutSinkRegistry::registerSink(labSink); });

    for (int round = 0; round < 2; ++round) {
        watch->records.clear();
        press(compare.btnBefore);
        QVERIFY(compare.btnBefore->isChecked());
        QVERIFY(!compare.btnAfter->isChecked());
        QCOMPARE(shown.size(), 2 * round + 1);
        QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
        QVERIFY(!watch->records.isEmpty());
        for (const QList<DisplayRecoveryRecord::Entry>& record : std::as_const(watch->records)) {
            QCOMPARE(record.size(), 1);
            QCOMPARE(record.first().displayKey, displayKey());
            QCOMPARE(record.first().originalProfile, path);
        }
        QCOMPARE(DisplayRecoveryRecord::read().size(), 1);

        press(compare.btnAfter);
        QVERIFY(compare.btnAfter->isChecked());
        QVERIFY(!compare.btnBefore->isChecked());
        QCOMPARE(shown.size(), 2 * round + 2);
        QCOMPARE(mUtility->getCurrentLUTs(0), profileLut);
        QVERIFY(DisplayRecoveryRecord::read().isEmpty());
    }

    // Next while Before shows: the new profile stays, and nothing is left on record.
    press(compare.btnBefore);
    QVERIFY(isLinear(mUtility->getCurrentLUTs(0)));
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), DonePage);
    QCOMPARE(mUtility->getCurrentLUTs(0), profileLut);
    QCOMPARE(QFileInfo(mUtility->getCurrentProfilePath(0)).fileName(), QStringLiteral("Lab Studio.icc"));
    QVERIFY(DisplayRecoveryRecord::read().isEmpty());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(FullDiskChild))
        useParentHome(qgetenv(FullDiskChild));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplaySaveAndComparisonPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplaySaveAndComparisonPages.moc"
