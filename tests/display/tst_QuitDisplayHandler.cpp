// Quitting leaves the display in a defined state: the profile made in the run, else the original one when a
// run had changed it, else nothing touched; keep-awake and the display-sleep assertion released every time.
#include "../colour/support/DisplayTestProfiles.h"

#include "ActiveDisplayProfiles.h"
#include "DisplayBranchData.h"
#include "DisplayProfileManager.h"
#include "DisplayServices.h"
#include "DisplayUtility.h"
#include "IProfileDataExtraction.h"
#include "IWizardPageLauncher.h"
#include "MeasurementLogger.h"
#include "NoProfiling.h"
#include "PowerAwareApplication.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "QuitDisplayHandler.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardLauncherFactory.h"
#include "WizardTestDriver.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QVector<double> OriginalCurves{1.0, 1.25, 0.8};
const QVector<double> NewCurves{0.9, 1.0, 1.1};

PowerAwareApplication* application()
{
    return static_cast<PowerAwareApplication*>(QCoreApplication::instance());
}

} // namespace

class tst_QuitDisplayHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void beforeAnyRunNothingChanges();
    void midRunRestoresTheOriginalProfile();
    void afterARunKeepsTheNewProfile();
    void aStoredProfileNeverActivatedGivesBackTheOriginal();
    void theLinearProfileIsNeverTheUsersOriginal();
    // Last: it runs the application's event loop to its end.
    void theApplicationsQuitReachesTheNewestTreesHandler();

private:
    QString installedProfile(const QString& name, const QVector<double>& curves);
    // "Original.icc" active, then as the placement page leaves it: remembered, the display linear.
    bool startRunOnTheOriginal();
    QString activeProfile() { return mUtility->getCurrentProfilePath(0); }
    void quit();

    QTemporaryDir mScratch;
    NoProfiling mExtraction;
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<DisplayUtility> mUtility;
    std::unique_ptr<ProfileSDKWrapper> mProfiling;
    std::unique_ptr<DisplayProfileManager> mManager;
    std::unique_ptr<DisplayBranchData> mBranch;
    std::unique_ptr<QuitDisplayHandler> mHandler;
};

QString tst_QuitDisplayHandler::installedProfile(const QString& name, const QVector<double>& curves)
{
    DisplayTestProfile contents;
    contents.vcgtGamma = curves;
    const QString path = mScratch.filePath(name);
    if (!writeDisplayTestProfile(path, contents))
        return {};
    return path;
}

bool tst_QuitDisplayHandler::startRunOnTheOriginal()
{
    QString error;
    const QString original = installedProfile(QStringLiteral("Original.icc"), OriginalCurves);
    if (!mUtility->installProfileAndSetDisplayLuts(original, 0, true, error))
        return false;
    if (!mManager->saveOriginalProfileInfo(0))
        return false;
    mBranch->originalProfilePath = mUtility->getCurrentProfilePath(0);
    return mUtility->resetLUT(0);
}

void tst_QuitDisplayHandler::initTestCase()
{
    QVERIFY(mScratch.isValid());
}

void tst_QuitDisplayHandler::init()
{
    mLab = std::make_unique<VirtualLab>(LabDescription::defaults());
    mUtility = std::make_unique<DisplayUtility>(mExtraction, nullptr);
    IMeasurementLogger* logger = MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
    mProfiling = std::make_unique<ProfileSDKWrapper>(logger, Utilities::getInstance());
    mManager = std::make_unique<DisplayProfileManager>(*mUtility, mProfiling.get(), logger);
    mBranch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    mBranch->setMonitorIndex(0);
    mHandler = std::make_unique<QuitDisplayHandler>(mBranch.get(), mManager.get(), mUtility.get());

    // The program runs: the display is kept awake and may not sleep.
    application()->disableSleep();
    Utilities::getInstance()->deactivateScreenSaver();
    QVERIFY(application()->isSleepDisabled());
    QVERIFY(Utilities::getInstance()->isKeepAwakeTimerRunning());
}

void tst_QuitDisplayHandler::cleanup()
{
    // Sleep is allowed again whatever the run did.
    QVERIFY(!application()->isSleepDisabled());
    QVERIFY(!Utilities::getInstance()->isKeepAwakeTimerRunning());
    mHandler.reset();
    mBranch.reset();
    mManager.reset();
    mProfiling.reset();
    mUtility.reset();
    mLab.reset();
}

void tst_QuitDisplayHandler::quit()
{
    mHandler->aboutToQuit();
}

void tst_QuitDisplayHandler::beforeAnyRunNothingChanges()
{
    QString error;
    const QString before = installedProfile(QStringLiteral("Before.icc"), OriginalCurves);
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(before, 0, true, error));
    const QString active = activeProfile();
    const QVector<unsigned short> lut = mUtility->getCurrentLUTs(0);
    // Even a stale path in the branch data is not used while nothing was stored.
    mBranch->originalProfilePath = mScratch.filePath(QStringLiteral("Never.icc"));
    quit();
    QCOMPARE(activeProfile(), active);
    QCOMPARE(mUtility->getCurrentLUTs(0), lut);
}

void tst_QuitDisplayHandler::midRunRestoresTheOriginalProfile()
{
    QVERIFY(startRunOnTheOriginal());
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Varnholt_LinearProfile.icc"));

    quit();
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Original.icc"));
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(OriginalCurves));
}

void tst_QuitDisplayHandler::afterARunKeepsTheNewProfile()
{
    QVERIFY(startRunOnTheOriginal());

    // The save page stores the new profile and activates it; something else is active when the program quits.
    const QString made = installedProfile(QStringLiteral("Made In The Run.icc"), NewCurves);
    mManager->storeNewProfileByName(made);
    QVERIFY(mManager->InstallActivateMonitorProfile(made, 0));
    QVERIFY(mManager->isNewProfileActivated());
    const QString installed = mUtility->getCurrentProfilePath(0);
    QVERIFY(mUtility->resetLUT(0));

    quit();
    QCOMPARE(activeProfile(), installed);
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(NewCurves));
}

// A profile named for the before/after comparison but never activated (the build or the activation
// failed) does not replace the user's own at quit.
void tst_QuitDisplayHandler::aStoredProfileNeverActivatedGivesBackTheOriginal()
{
    QVERIFY(startRunOnTheOriginal());
    mManager->storeNewProfileByName(installedProfile(QStringLiteral("Not Activated.icc"), NewCurves));
    QVERIFY(!mManager->isNewProfileActivated());

    quit();
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Original.icc"));
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(OriginalCurves));
}

// A run that died left the display on the linear profile with nothing on record: the next run does not
// take it for the user's own, and what comes back is no profile, not the linear one.
void tst_QuitDisplayHandler::theLinearProfileIsNeverTheUsersOriginal()
{
    QVERIFY(mUtility->resetLUT(0));
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Varnholt_LinearProfile.icc"));
    QVERIFY(!mManager->saveOriginalProfileInfo(0));
    QVERIFY(mManager->getOriginalProfileName().isEmpty());

    quit();
    QVERIFY(activeProfile().isEmpty());
    QVERIFY(ActiveDisplayProfiles::profile(DisplayServices::displays(nullptr).at(0).key()).isEmpty());
}

// The handler the tree builder makes with its newest display tree is reached by the application's own
// quit, not only by a direct call.
void tst_QuitDisplayHandler::theApplicationsQuitReachesTheNewestTreesHandler()
{
    QString error;
    const QString original = installedProfile(QStringLiteral("Original.icc"), OriginalCurves);
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(original, 0, true, error));

    WizardTestDriver wizard;
    WizardLauncherFactory builder(wizard.areas(), nullptr);
    std::unique_ptr<IWizardPageLauncher> replaced(builder.buildDisplayBranchLaunchers(*mBranch));
    std::unique_ptr<IWizardPageLauncher> tree(builder.buildDisplayBranchLaunchers(*mBranch));
    // Mid-run, as the placement page leaves it.
    builder.displayProfileKeeper().setOriginalProfile(activeProfile());
    mBranch->originalProfilePath = activeProfile();
    QVERIFY(mUtility->resetLUT(0));
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Varnholt_LinearProfile.icc"));

    int quits = 0;
    const QMetaObject::Connection counting =
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [&quits] { ++quits; });
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    const int status = QCoreApplication::exec();
    disconnect(counting);
    QCOMPARE(status, 0);
    QCOMPARE(quits, 1);
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Original.icc"));
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(OriginalCurves));
}

int main(int argc, char** argv)
{
    PowerAwareApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_QuitDisplayHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QuitDisplayHandler.moc"
