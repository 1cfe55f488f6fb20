// A whole display run on the virtual lab through the branch data: the user changes the target after its
// parameters were built (back to the settings page), and the profile the worker saves calibrates the
// display to the target on screen when measuring started.
#include "../colour/support/LabDisplayReadings.h"

#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayProfileWrapper.h"
#include "DisplayUtility.h"
#include "IProfileDataExtraction.h"
#include "NoProfiling.h"
#include "ProfileCreateThread.h"
#include "Utilities.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class tst_DisplayProfileRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void targetChangedAfterItsParametersReachesTheProfile_data();
    void targetChangedAfterItsParametersReachesTheProfile();

private:
    QTemporaryDir mScratch;
};

void tst_DisplayProfileRun::initTestCase()
{
    QVERIFY(mScratch.isValid());
    // The first read of the switch resets it once; the user then switches it on.
    BrondoSettings::getInstance()->isTargetLuminosityEnabled();
    BrondoSettings::getInstance()->setTargetLuminosity(true);
    BrondoSettings::getInstance()->setGamma(GAMMA_22);
}

void tst_DisplayProfileRun::targetChangedAfterItsParametersReachesTheProfile_data()
{
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<double>("luminance");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("D50 at 100") << int(WHITE_POINT_D50) << 100.0 << 0.34567 << 0.3585;
    QTest::newRow("D65 at 90") << int(WHITE_POINT_D65) << 90.0 << 0.31271 << 0.32902;
}

void tst_DisplayProfileRun::targetChangedAfterItsParametersReachesTheProfile()
{
    QFETCH(int, whitePoint);
    QFETCH(double, luminance);
    QFETCH(double, x);
    QFETCH(double, y);

    DisplayBranchData branch(BrondoSettings::getInstance(), Utilities::getInstance());
    branch.setMonitorIndex(0);
    branch.getDisplayPresetList();
    branch.setDisplayPreset(QStringLiteral("ADVANCED"));
    branch.setWhitePoint(WHITE_POINT_D75);
    branch.setTargetLuminance(120.0);
    // A first pass over the pages built the parameters and the display-profile object for D75 at 120.
    QVERIFY(branch.getDisplayProfileObject());

    // Back on the settings page the user picks another target.
    branch.setWhitePoint(WhitePoint(whitePoint));
    branch.setTargetLuminance(luminance);

    // The measuring page starts the run and measures every set on the lab's display.
    LabDisplayReadings lab;
    branch.initDisplayProfileObject();
    QList<PatchInfo> targets;
    while (DisplayProfileWrapper::getNextDisplayTarget(branch.getDisplayProfileObject(), targets)) {
        lab.measure(targets);
        QVERIFY(DisplayProfileWrapper::setDisplayMeasurements(
            branch.getDisplayProfileObject(), branch.getCxfIORef(), branch.getProfileParamsRef(), targets));
        targets.clear();
    }

    // The save page hands the branch data to the profile worker.
    branch.profilePath = mScratch.filePath(QStringLiteral("%1.icc").arg(QTest::currentDataTag()));
    ProfileCreateThread worker(nullptr, nullptr);
    QSignalSpy done(&worker, &ProfileCreateThread::sgProfileCreationComplete);
    worker.startCreateDisplayProfileThread(branch);
    worker.waitForThreadStop();
    QTRY_COMPARE(done.count(), 1);
    QVERIFY(done.at(0).at(0).toBool());

    // The profile's video LUT takes the display to the target chosen last.
    NoProfiling extraction;
    DisplayUtility utility(extraction, nullptr);
    const QVector<unsigned short> lut = utility.extractAndSetLUT(branch.profilePath, 0);
    QCOMPARE(lut.size(), 768);
    QVERIFY(lab.display().setVideoLut(lut.mid(0, 256), lut.mid(256, 256), lut.mid(512, 256)));
    const CieXyz white = lab.display().trueXyz(qRgb(255, 255, 255));
    const double sum = white.X + white.Y + white.Z;
    QVERIFY2(std::hypot(white.X / sum - x, white.Y / sum - y) < 0.003,
             qPrintable(QStringLiteral("x %1 y %2").arg(white.X / sum).arg(white.Y / sum)));
    QVERIFY2(std::fabs(white.Y - luminance) < 0.02 * luminance, qPrintable(QString::number(white.Y)));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    tst_DisplayProfileRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplayProfileRun.moc"
