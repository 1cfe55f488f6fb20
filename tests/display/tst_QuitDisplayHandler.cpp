// Quitting leaves the display in a defined state: the profile made in the run, else the original one when a
// run had changed it, else nothing touched; keep-awake and the display-sleep assertion released every time.
#include "../colour/support/DisplayTestProfiles.h"

#include "DisplayBranchData.h"
#include "DisplayProfileManager.h"
#include "DisplayUtility.h"
#include "IProfileDataExtraction.h"
#include "MeasurementLogger.h"
#include "NoProfiling.h"
#include "PowerAwareApplication.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "QuitDisplayHandler.h"
#include "Utilities.h"
#include "VirtualLab.h"

#include <QFileInfo>
#include <QTemporaryDir>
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
    void connectsToTheApplicationsQuit();
    void beforeAnyRunNothingChanges();
    void midRunRestoresTheOriginalProfile();
    void afterARunKeepsTheNewProfile();

private:
    QString installedProfile(const QString& name, const QVector<double>& curves);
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

void tst_QuitDisplayHandler::connectsToTheApplicationsQuit()
{
    QVERIFY(QObject::connect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), mHandler.get(),
                             SLOT(aboutToQuit())));
    QObject::disconnect(QCoreApplication::instance(), nullptr, mHandler.get(), nullptr);
    quit();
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
    QString error;
    const QString original = installedProfile(QStringLiteral("Original.icc"), OriginalCurves);
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(original, 0, true, error));
    // The placement page remembers the original profile and gives the display a linear LUT.
    QVERIFY(mManager->saveOriginalProfileInfo(0));
    mBranch->originalProfilePath = mUtility->getCurrentProfilePath(0);
    QVERIFY(mUtility->resetLUT(0));
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Varnholt_LinearProfile.icc"));

    quit();
    QCOMPARE(QFileInfo(activeProfile()).fileName(), QStringLiteral("Original.icc"));
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(OriginalCurves));
}

void tst_QuitDisplayHandler::afterARunKeepsTheNewProfile()
{
    QString error;
    const QString original = installedProfile(QStringLiteral("Original.icc"), OriginalCurves);
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(original, 0, true, error));
    QVERIFY(mManager->saveOriginalProfileInfo(0));
    mBranch->originalProfilePath = mUtility->getCurrentProfilePath(0);
    QVERIFY(mUtility->resetLUT(0));

    // The save page stores the new profile; something else is active when the program quits.
    const QString made = installedProfile(QStringLiteral("Made In The Run.icc"), NewCurves);
    QVERIFY(mUtility->installProfileAndSetDisplayLuts(made, 0, true, error));
    const QString installed = mUtility->getCurrentProfilePath(0);
    mManager->storeNewProfileByName(installed);
    QVERIFY(mUtility->resetLUT(0));

    quit();
    QCOMPARE(activeProfile(), installed);
    QCOMPARE(mUtility->getCurrentLUTs(0), gammaRamps(NewCurves));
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
