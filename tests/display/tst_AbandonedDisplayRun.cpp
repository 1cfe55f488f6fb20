// Display runs the user leaves after a display went linear for measuring, in the program's own trees in the
// main window over the lab with two displays: Cancel while measuring and Home, a second display chosen after
// the first was measured, and quit. Every display the run changed ends with what the user had before: the
// own profile and its video LUT, or no profile at all and an identity LUT.
#include "../colour/support/DisplayTestProfiles.h"
#include "DisplayRunFixture.h"
#include "ParentHome.h"

#include "ActiveDisplayProfiles.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplayMultipleMonitorAndOrDevicesPageView.h"
#include "DisplayProfileKeeper.h"
#include "DisplayProfileManager.h"
#include "DisplayRecovery.h"
#include "DisplayRecoveryNotice.h"
#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"
#include "IccProfileFolder.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "ReadOnlyFolder.h"
#include "ShortWrite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString PhotoMenuPage = QStringLiteral("PhotoMenuPageView");
const QString SelectionPage = QStringLiteral("DisplayMultipleMonitorAndOrDevicesPageView");
const QString CalibrationPage = QStringLiteral("DeviceCalibrationPageView");
const QString PlacementPage = QStringLiteral("DisplayDevicePositionPageView");
const QString PatchWindow = QStringLiteral("DisplayMeasurePatchesPage");

const QVector<double> OwnCurves[2] = {{1.0, 1.25, 0.8}, {0.9, 1.0, 1.1}};

// Set in the copy of this test that runs under a file-size limit.
const char* const ShortWriteChild = "TANDREL_TEST_RECORD_SHORT_WRITE";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString linearProfile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/") +
           QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME);
}

QString className(const QObject* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}

QWidget* patchWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == PatchWindow)
            return window;
    }
    return nullptr;
}

// Desktop colour managers offer every profile of the ICC folder: the one for measuring stays only while a
// display runs it.
bool linearCopyInstalled()
{
    return QFileInfo::exists(IccProfileFolder::path() +
                             QString::fromLatin1(DisplayServices::LINEAR_PROFILE_NAME));
}

QWidget* findTopLevel(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String(name))
            return window;
    }
    return nullptr;
}

QString keyOf(int display)
{
    return DisplayServices::displays(nullptr).at(display).key();
}

QVector<quint16> lutOf(int display)
{
    QVector<quint16> values;
    DisplayServices::videoLut(display, values);
    return values;
}

// Each channel an identity ramp, within a step of the 8-bit scale.
bool isIdentity(const QVector<quint16>& lut)
{
    if (lut.size() < 6 || lut.size() % 3 != 0)
        return false;
    const qsizetype size = lut.size() / 3;
    for (qsizetype channel = 0; channel < 3; ++channel) {
        for (qsizetype i = 0; i < size; ++i) {
            if (qAbs(lut.at(channel * size + i) - 65535.0 * double(i) / double(size - 1)) > 257.0)
                return false;
        }
    }
    return true;
}

} // namespace

class tst_AbandonedDisplayRun : public DisplayRunFixture
{
    Q_OBJECT

public:
    // The child under the file-size limit: to the placement page and Next; 0 when the page stayed with the
    // display untouched and named the cause.
    int nextWithTheRecordCutShort();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cancelledAndHomeGivesTheDisplayBack_data();
    void cancelledAndHomeGivesTheDisplayBack();
    void twoDisplaysBothComeBackAtHome_data();
    void twoDisplaysBothComeBackAtHome();
    void homeWithTheDataFolderReadOnlyTellsWhy_data();
    void homeWithTheDataFolderReadOnlyTellsWhy();
    void aLinearCopyLeftBehindGoesAtTheNextStart();
    void aRecordThatCannotBeWrittenKeepsTheDisplay();
    void aRecordCutShortKeepsTheOldOne();
    void anUnreadableRecordIsToldOnceOnThePhotoMenu();
    void aFolderInTheRecordsPlaceIsToldOnce();
    // Last: it runs the application's event loop to its end.
    void twoDisplaysBothComeBackAtQuit();

private:
    QString page() const { return className(mWizard->pageOnScreen()); }
    // The user's own profile with its curves on the display, or none at all.
    void setUsersProfile(int display, bool own);
    void verifyAsFound(int display, bool own);
    // From the photo menu or the display choice to the placement page, and on to the patch window measuring
    // the display.
    void walkToPlacement(int display);
    void walkToMeasuring(int display);
    // Cancel in the patch window: the placement page again, the display still linear.
    void cancelMeasuring(int display);
    void backToTheDisplayChoice();
    void home();
    // The recovery notice over the page on screen; null when none shows.
    QMessageBox* recoveryNotice() const;
    // Display 0, then display 1, each cancelled while measuring.
    void measureBothDisplays(bool ownFirst, bool ownSecond);

    QTemporaryDir mScratch;
    QString mInstalled[2];
    bool mCalibrated = false;
};

void tst_AbandonedDisplayRun::initTestCase()
{
    QVERIFY(mScratch.isValid());
    QCOMPARE(DisplayServices::displays(nullptr).size(), 2);
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
}

void tst_AbandonedDisplayRun::init()
{
    makeQuickLab();
    for (int display = 0; display < 2; ++display)
        QCOMPARE(DisplayServices::removeProfile(display), DisplayServices::Success);
    if (QFileInfo(DisplayRecoveryRecord::storeFile()).isDir())
        QDir(DisplayRecoveryRecord::storeFile()).removeRecursively();
    QVERIFY(DisplayRecoveryRecord::write({}));
    mCalibrated = false;
    QVERIFY(buildController());
    // As the launcher does: Home starts the photo menu's tree again.
    connect(mController, &WizardController::sgBranchHome, this, [this] {
        mDisplay->deviceSupported = Utilities::getInstance()->getDeviceSupported();
        mController->startDisplayAndPrinterBranch(*mDisplay, *mPrinter);
    });
}

void tst_AbandonedDisplayRun::cleanup()
{
    tearDownRun();
}

void tst_AbandonedDisplayRun::setUsersProfile(int display, bool own)
{
    mInstalled[display].clear();
    if (!own)
        return;
    DisplayTestProfile contents;
    contents.vcgtGamma = OwnCurves[display];
    const QString path = mScratch.filePath(QStringLiteral("Own %1.icc").arg(display));
    QVERIFY(writeDisplayTestProfile(path, contents));
    // An earlier test's copy has other bytes: installing never writes over it.
    QFile::remove(IccProfileFolder::path() + QFileInfo(path).fileName());
    QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(path, display));
    mInstalled[display] = DisplayServices::activeProfilePath(display, nullptr);
    QCOMPARE(QFileInfo(mInstalled[display]).fileName(), QFileInfo(path).fileName());
}

void tst_AbandonedDisplayRun::verifyAsFound(int display, bool own)
{
    QCOMPARE(ActiveDisplayProfiles::profile(keyOf(display)), mInstalled[display]);
    QCOMPARE(DisplayServices::activeProfilePath(display, nullptr), mInstalled[display]);
    if (own)
        QCOMPARE(lutOf(display), QVector<quint16>(gammaRamps(OwnCurves[display])));
    else
        QVERIFY(isIdentity(lutOf(display)));
}

void tst_AbandonedDisplayRun::walkToMeasuring(int display)
{
    walkToPlacement(display);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(mWizard->next());
    QTRY_VERIFY_WITH_TIMEOUT(patchWindow(), 60000);
    QCOMPARE(QFileInfo(ActiveDisplayProfiles::profile(keyOf(display))).fileName(),
             QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME));
}

void tst_AbandonedDisplayRun::walkToPlacement(int display)
{
    if (page() == PhotoMenuPage) {
        QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen())->displayChoice(),
                          Qt::LeftButton);
        WizardTestDriver::settle();
    }
    for (int step = 0; step < 12 && page() != PlacementPage; ++step) {
        if (page() == SelectionPage) {
            auto* view = qobject_cast<DisplayMultipleMonitorAndOrDevicesPageView*>(mWizard->pageOnScreen());
            const QList<QAbstractButton*> tiles = view->tiles()->buttons();
            QCOMPARE(tiles.size(), 2);
            auto* radio = tiles.at(display)->findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
            QCOMPARE(mDisplay->monitorIndex(), display);
        }
        if (page() == CalibrationPage && !mCalibrated) {
            QVERIFY(calibrateOnThePage());
            mCalibrated = true;
        }
        QVERIFY2(mWizard->next(), qPrintable(page()));
        WizardTestDriver::settle();
    }
    QCOMPARE(page(), PlacementPage);
}

void tst_AbandonedDisplayRun::cancelMeasuring(int display)
{
    QWidget* window = patchWindow();
    QVERIFY(window);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page(), PlacementPage, 60000);
    QVERIFY(!patchWindow());
    QCOMPARE(QFileInfo(ActiveDisplayProfiles::profile(keyOf(display))).fileName(),
             QString::fromLatin1(DisplayProfileKeeper::LINEAR_PROFILE_NAME));
}

void tst_AbandonedDisplayRun::backToTheDisplayChoice()
{
    for (int step = 0; step < 12 && page() != SelectionPage; ++step) {
        QVERIFY2(mWizard->back(), qPrintable(page()));
        WizardTestDriver::settle();
    }
    QCOMPARE(page(), SelectionPage);
}

void tst_AbandonedDisplayRun::home()
{
    QVERIFY(mWizard->home());
    QTRY_VERIFY(mWizard->openConfirmation());
    QVERIFY(mWizard->confirmHome());
    WizardTestDriver::settle();
    QTRY_COMPARE(page(), PhotoMenuPage);
}

void tst_AbandonedDisplayRun::measureBothDisplays(bool ownFirst, bool ownSecond)
{
    setUsersProfile(0, ownFirst);
    setUsersProfile(1, ownSecond);
    startBranches();
    QCOMPARE(page(), PhotoMenuPage);
    walkToMeasuring(0);
    cancelMeasuring(0);
    backToTheDisplayChoice();
    walkToMeasuring(1);
    cancelMeasuring(1);
    // Both displays wait for their own in the recovery record.
    QCOMPARE(DisplayRecoveryRecord::read().size(), 2);
}

void tst_AbandonedDisplayRun::cancelledAndHomeGivesTheDisplayBack_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("the user's own profile") << true;
    QTest::newRow("no profile before") << false;
}

void tst_AbandonedDisplayRun::cancelledAndHomeGivesTheDisplayBack()
{
    QFETCH(bool, own);
    setUsersProfile(0, own);
    startBranches();
    walkToMeasuring(0);
    cancelMeasuring(0);
    QVERIFY(linearCopyInstalled());
    home();
    verifyAsFound(0, own);
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));
    QVERIFY(!linearCopyInstalled());

    // The next run takes the user's own again, never the linear profile, as the original.
    walkToMeasuring(0);
    const QList<DisplayRecoveryRecord::Entry> record = DisplayRecoveryRecord::read();
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().originalProfile, mInstalled[0]);
    cancelMeasuring(0);
    home();
    verifyAsFound(0, own);
}

void tst_AbandonedDisplayRun::twoDisplaysBothComeBackAtHome_data()
{
    QTest::addColumn<bool>("ownFirst");
    QTest::addColumn<bool>("ownSecond");
    QTest::newRow("both with their own profiles") << true << true;
    QTest::newRow("the first without a profile") << false << true;
}

void tst_AbandonedDisplayRun::twoDisplaysBothComeBackAtHome()
{
    QFETCH(bool, ownFirst);
    QFETCH(bool, ownSecond);
    measureBothDisplays(ownFirst, ownSecond);
    home();
    verifyAsFound(0, ownFirst);
    verifyAsFound(1, ownSecond);
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));
    QVERIFY(!linearCopyInstalled());
}

// The data folder turns read-only while the display is linear: Home gives the screen its own back all the
// same, and the user is told that this could not be saved, and why; a later start finishes it.
void tst_AbandonedDisplayRun::homeWithTheDataFolderReadOnlyTellsWhy_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("the user's own profile") << true;
    QTest::newRow("no profile before") << false;
}

void tst_AbandonedDisplayRun::homeWithTheDataFolderReadOnlyTellsWhy()
{
    QFETCH(bool, own);
    setUsersProfile(0, own);
    startBranches();
    walkToMeasuring(0);
    cancelMeasuring(0);
    const QString folder = QFileInfo(ActiveDisplayProfiles::storeFile()).absolutePath();
    {
        ReadOnlyFolder dataFolder(folder);
        if (!dataFolder.holds())
            QSKIP("This file system lets the data folder take files whatever its mode.");
        home();
        if (own)
            QCOMPARE(lutOf(0), QVector<quint16>(gammaRamps(OwnCurves[0])));
        else
            QVERIFY(isIdentity(lutOf(0)));
        QMessageBox* notice = nullptr;
        QTRY_VERIFY((notice = qobject_cast<QMessageBox*>(findTopLevel("profilesNotRememberedNotice"))) &&
                    notice->isVisible());
        QVERIFY2(notice->text().contains(QStringLiteral("because the folder %1 cannot be written")
                                             .arg(QDir::toNativeSeparators(folder))),
                 qPrintable(notice->text()));
        QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!findTopLevel("profilesNotRememberedNotice"));
    }
    DisplayRecovery::restoreLeftBehind();
    verifyAsFound(0, own);
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));
}

// An older run left the linear profile in the ICC folder: the next start takes it away, as no display
// runs it; the shipped one stays.
void tst_AbandonedDisplayRun::aLinearCopyLeftBehindGoesAtTheNextStart()
{
    setUsersProfile(0, true);
    QString copy;
    QVERIFY(IccProfileFolder::install(linearProfile(), copy));
    QVERIFY(linearCopyInstalled());
    DisplayRecovery::restoreLeftBehind();
    QVERIFY(!linearCopyInstalled());
    QVERIFY(QFileInfo::exists(linearProfile()));
    verifyAsFound(0, true);
}

// A folder in the record's place: Next on the placement page leaves the display as the user has it and
// says why on the page; once the record can be written, the run measures and still gives the display back.
void tst_AbandonedDisplayRun::aRecordThatCannotBeWrittenKeepsTheDisplay()
{
    const QString record = DisplayRecoveryRecord::storeFile();
    QVERIFY(QDir().mkpath(record));
    setUsersProfile(0, true);
    startBranches();
    walkToPlacement(0);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(mWizard->next());
    WizardTestDriver::settle();
    QCOMPARE(page(), PlacementPage);
    QVERIFY(!patchWindow());
    verifyAsFound(0, true);
    auto* status = mWizard->pageOnScreen()->findChild<QLabel*>(QStringLiteral("lblRecordProblem"));
    QVERIFY(status);
    QVERIFY(status->isVisible());
    QVERIFY2(status->text().contains(record), qPrintable(status->text()));

    QVERIFY(QDir(record).removeRecursively());
    QVERIFY(mWizard->next());
    QTRY_VERIFY_WITH_TIMEOUT(patchWindow(), 60000);
    QCOMPARE(DisplayRecoveryRecord::read().size(), 1);
    cancelMeasuring(0);
    home();
    verifyAsFound(0, true);
}

// A disk that fills while the record is written (a file-size limit in a child): the old record stays
// whole, and the page and the log name the cause.
void tst_AbandonedDisplayRun::aRecordCutShortKeepsTheOldOne()
{
    // What an earlier run left for a display unplugged since, large enough that the limit lets the walk
    // write everything else.
    const DisplayRecoveryRecord::Entry unplugged{QStringLiteral("edid-00unplugged00"), 3,
                                                 QStringLiteral("/nowhere/Away.icc"), QStringLiteral("DP-9"),
                                                 QByteArray(96 * 1024, 'p')};
    QVERIFY(DisplayRecoveryRecord::write({unplugged}));
    const QByteArray before = contents(DisplayRecoveryRecord::storeFile());
    const QString log = QDir::homePath() + QStringLiteral("/.local/state/Varnholt/Logs/DisplayLogger.txt");
    QCOMPARE(ShortWrite::run(QCoreApplication::applicationFilePath(), {},
                             {QString::fromLatin1(ShortWriteChild) + QLatin1Char('=') + QDir::homePath()},
                             before.size() + 64, 180000),
             0);
    QCOMPARE(contents(DisplayRecoveryRecord::storeFile()), before);
    QVERIFY(QString::fromUtf8(contents(log)).contains(QStringLiteral("File too large")));
    QVERIFY(ActiveDisplayProfiles::profile(keyOf(0)).isEmpty());
}

int tst_AbandonedDisplayRun::nextWithTheRecordCutShort()
{
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    makeQuickLab();
    if (!buildController())
        return 2;
    startBranches();
    if (page() != PhotoMenuPage)
        return 3;
    QTest::mouseClick(qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen())->displayChoice(),
                      Qt::LeftButton);
    WizardTestDriver::settle();
    for (int step = 0; step < 12 && page() != PlacementPage; ++step) {
        if (page() == CalibrationPage && !calibrateOnThePage())
            return 4;
        if (!mWizard->next())
            return 5;
        WizardTestDriver::settle();
    }
    if (page() != PlacementPage || !mWizard->next())
        return 6;
    WizardTestDriver::settle();
    if (page() != PlacementPage || patchWindow())
        return 7;
    if (!ActiveDisplayProfiles::profile(keyOf(0)).isEmpty())
        return 8;
    auto* status = mWizard->pageOnScreen()->findChild<QLabel*>(QStringLiteral("lblRecordProblem"));
    if (!status || !status->isVisible() || !status->text().contains(QStringLiteral("File too large")))
        return 9;
    tearDownRun();
    return 0;
}

// The record of a run killed while measuring was cut short: the start gives the linear display no profile
// and the photo menu tells the user, once.
void tst_AbandonedDisplayRun::anUnreadableRecordIsToldOnceOnThePhotoMenu()
{
    setUsersProfile(0, true);
    setUsersProfile(1, true);
    QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(linearProfile(), 0));
    {
        QFile record(DisplayRecoveryRecord::storeFile());
        QVERIFY(record.open(QIODevice::WriteOnly));
        QVERIFY(record.write("{\n    \"displays\": [\n        {\n            \"connec") > 0);
    }
    DisplayRecovery::restoreLeftBehind();
    QVERIFY(ActiveDisplayProfiles::profile(keyOf(0)).isEmpty());
    QVERIFY(isIdentity(lutOf(0)));
    verifyAsFound(1, true);
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));

    startBranches();
    QCOMPARE(page(), PhotoMenuPage);
    QMessageBox* notice = nullptr;
    QTRY_VERIFY((notice = recoveryNotice()) != nullptr);
    QVERIFY2(notice->text().contains(DisplayServices::displays(nullptr).at(0).name),
             qPrintable(notice->text()));
    QVERIFY(!notice->text().contains(DisplayServices::displays(nullptr).at(1).name));
    QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!recoveryNotice());

    walkToPlacement(0);
    home();
    WizardTestDriver::settle();
    QVERIFY(!recoveryNotice());
}

// A folder in the record's place, which no start moves: the first start that finds it tells the user where
// it is, on the photo menu; later starts with it still there say nothing. One put there again after it
// went is told again.
void tst_AbandonedDisplayRun::aFolderInTheRecordsPlaceIsToldOnce()
{
    const QString record = DisplayRecoveryRecord::storeFile();
    QVERIFY(QDir().mkpath(record));
    DisplayRecovery::restoreLeftBehind();
    startBranches();
    QCOMPARE(page(), PhotoMenuPage);
    QMessageBox* notice = nullptr;
    QTRY_VERIFY((notice = recoveryNotice()) != nullptr);
    QVERIFY2(notice->text().contains(record), qPrintable(notice->text()));
    QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!recoveryNotice());

    // The next start, the folder still there.
    DisplayRecovery::restoreLeftBehind();
    walkToPlacement(0);
    home();
    WizardTestDriver::settle();
    QVERIFY(!recoveryNotice());
    QVERIFY(QFileInfo(record).isDir());

    QVERIFY(QDir(record).removeRecursively());
    DisplayRecovery::restoreLeftBehind();
    QVERIFY(!DisplayRecoveryNotice::take().found);
    QVERIFY(QDir().mkpath(record));
    DisplayRecovery::restoreLeftBehind();
    QCOMPARE(DisplayRecoveryNotice::take().folderInRecordsPlace, record);
}

QMessageBox* tst_AbandonedDisplayRun::recoveryNotice() const
{
    auto* notice =
        mWizard->pageOnScreen()->window()->findChild<QMessageBox*>(QStringLiteral("recoveryNotice"));
    return notice && notice->isVisible() ? notice : nullptr;
}

void tst_AbandonedDisplayRun::twoDisplaysBothComeBackAtQuit()
{
    measureBothDisplays(true, false);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCOMPARE(QCoreApplication::exec(), 0);
    verifyAsFound(0, true);
    verifyAsFound(1, false);
    QVERIFY(!QFileInfo::exists(DisplayRecoveryRecord::storeFile()));
    QVERIFY(!linearCopyInstalled());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ShortWriteChild))
        useParentHome(qgetenv(ShortWriteChild));
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-two-displays.json");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_AbandonedDisplayRun test;
    if (qEnvironmentVariableIsSet(ShortWriteChild))
        return test.nextWithTheRecordCutShort();
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AbandonedDisplayRun.moc"
