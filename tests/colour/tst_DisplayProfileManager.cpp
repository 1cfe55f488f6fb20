// Remembering a display's original and new profiles, activating them again, and the colour space of
// the display's current profile.
#include "DisplayTestDoubles.h"
#include "DisplayTestProfiles.h"

#include "DisplayProfileManager.h"
#include "DisplayServices.h"
#include "IDisplayUtility.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The display utility's display-id look-up: a fixed error code, or the display's id (its position plus
// one). Nothing else of the utility is used here.
class DisplayIdLookup : public IDisplayUtility
{
public:
    int getCMDisplayIDType(unsigned int* displayIds, int displayIndex) override
    {
        if (error != 0)
            return error;
        // Returning early when error is set leaves displayIds untouched.
        displayIds[0] = quint32(displayIndex + 1);
        return 0;
    }

    qmx::rgbColor calcRGBfromXYZ(qmx::XYZColor, QList<PatchInfo>) override { return {}; }
    qmx::XYZColor calcXYZfromRGB(qmx::rgbColor, QList<PatchInfo>) override { return {}; }
    void convertWhitePointToChar(WhitePoint const&, std::string&) override {}
    bool resetLUT(int) override { return false; }
    QVector<unsigned short> getLutForScreenID(int) override { return {}; }
    QVector<unsigned short> getCurrentLUTs(int) override { return {}; }
    void setLutForScreenID(QVector<unsigned short> const&, int) override {}
    bool installProfileAndSetDisplayLuts(QString, int, bool, QString&) override { return false; }
    QString getCurrentProfilePath(int) override { return {}; }
    QVector<unsigned short> extractAndSetLUT(QString const&, int) override { return {}; }
    QPixmap transformImage(QString, QString, QString) override { return {}; }

    // The tests set this, and it is never reset automatically, so each test that depends on the
    // look-up's outcome sets it itself.
    int error = 0;
};

} // namespace

// One manager serves every test function, so a profile activated for display 0 in one test is
// still active in the next. nothingRememberedAtFirst relies on running before any install.
class tst_DisplayProfileManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingRememberedAtFirst();
    void installChecksItsFile();
    void originalAndNewProfilesComeBack();
    void colourSpaceOfTheCurrentProfile();
    void colourSpaceFallsBackToSrgb_data();
    void colourSpaceFallsBackToSrgb();

private:
    // Saves an lcms profile handle as an ICC file in the scratch folder and returns its path, or
    // an empty string when the handle is null or saving fails. The handle is closed in both cases,
    // so callers must not use it again.
    QString profile(const QString& name, cmsHPROFILE handle);

    QTemporaryDir mScratch;
    CapturingLogger mLogger;
    DisplayIdLookup mLookup;
    // Members are destroyed in reverse order, so mManager goes before mProfiling, mLookup and
    // mLogger, which it refers to.
    std::unique_ptr<ProfileSDKWrapper> mProfiling;
    std::unique_ptr<DisplayProfileManager> mManager;
};

QString tst_DisplayProfileManager::profile(const QString& name, cmsHPROFILE handle)
{
    const QString path = mScratch.filePath(name);
    const bool saved = handle && cmsSaveProfileToFile(handle, path.toUtf8().constData());
    if (handle)
        cmsCloseProfile(handle);
    return saved ? path : QString();
}

// The manager is built only after the application names are set and the scratch folder exists. The
// qt_metacast checks confirm that its meta-object carries both the interface name and the class
// name, so casts to either succeed.
void tst_DisplayProfileManager::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QVERIFY(mScratch.isValid());
    mProfiling = std::make_unique<ProfileSDKWrapper>(&mLogger, Utilities::getInstance());
    mManager = std::make_unique<DisplayProfileManager>(mLookup, mProfiling.get(), &mLogger);
    QVERIFY(mManager->qt_metacast("IDisplayProfileManager"));
    QVERIFY(mManager->qt_metacast("DisplayProfileManager"));
}

void tst_DisplayProfileManager::nothingRememberedAtFirst()
{
    // Before any install, display 0 has no active profile. Saving the original therefore fails,
    // while restoring the original still reports success and restoring the new one does not.
    QVERIFY(mManager->GetActiveMonitorProfile(0).isEmpty());
    QVERIFY(!mManager->saveOriginalProfileInfo(0));
    QVERIFY(!mManager->isOriginalProfileStored());
    QVERIFY(mManager->getOriginalProfileName().isEmpty());
    QVERIFY(!mManager->isNewProfileStored());
    QVERIFY(mManager->restoreOriginalProfile(0, {}));
    QVERIFY(!mManager->restoreNewProfile(0, {}));
    QVERIFY(mManager->GetActiveMonitorProfile(0).isEmpty());

    // No current profile: device colours (sRGB), and the log tells why.
    mLogger.lines.clear();
    QCOMPARE(mManager->getCGColorSpaceFromCurrentProfile(0), QColorSpace(QColorSpace::SRgb));
    QCOMPARE(
        mLogger.lines,
        QStringList({QStringLiteral("ERROR Could not CMGetProfileByAVID. Error %1")
                         .arg(int(DisplayServices::NoProfile)),
                     QStringLiteral("There was a problem getting the current monitor Profile with ID 0")}));
}

void tst_DisplayProfileManager::installChecksItsFile()
{
    // An empty path is accepted as success. A path to a missing file is refused by both the member
    // and the static form, and nothing becomes active.
    QVERIFY(mManager->InstallActivateMonitorProfile(QString(), 0));
    QVERIFY(!mManager->InstallActivateMonitorProfile(mScratch.filePath(QStringLiteral("missing.icc")), 0));
    QVERIFY(!DisplayProfileManager::InstallActivateMonitorProfileS(
        mScratch.filePath(QStringLiteral("missing.icc")), 0));
    QVERIFY(mManager->GetActiveMonitorProfile(0).isEmpty());
}

void tst_DisplayProfileManager::originalAndNewProfilesComeBack()
{
    // Both files hold an sRGB profile; only their names differ.
    const QString before = profile(QStringLiteral("Before.icc"), cmsCreate_sRGBProfile());
    const QString after = profile(QStringLiteral("After.icc"), cmsCreate_sRGBProfile());
    QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(before, 0));
    // Installing copies the file under the profile base path with its own name, so the active
    // profile is that copy, not the scratch file.
    const QString installedBefore = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Before.icc");
    QCOMPARE(mManager->GetActiveMonitorProfile(0), installedBefore);

    // saveOriginalProfileInfo records the installed path that is active now. storeNewProfileByName
    // records the given scratch path, yet restoring it reactivates the installed After.icc copy.
    QVERIFY(mManager->saveOriginalProfileInfo(0));
    QCOMPARE(mManager->getOriginalProfileName(), installedBefore);
    QVERIFY(mManager->InstallActivateMonitorProfile(after, 0));
    mManager->storeNewProfileByName(after);
    QVERIFY(mManager->isNewProfileStored());
    QCOMPARE(mManager->GetActiveMonitorProfile(0),
             ProfileFileUtility::getProfileBasePath() + QStringLiteral("After.icc"));

    QVERIFY(mManager->restoreOriginalProfile(0, {}));
    QCOMPARE(mManager->GetActiveMonitorProfile(0), installedBefore);
    QVERIFY(mManager->restoreNewProfile(0, {}));
    QCOMPARE(mManager->GetActiveMonitorProfile(0),
             ProfileFileUtility::getProfileBasePath() + QStringLiteral("After.icc"));

    // storeOriginalProfileByName rejects an empty name and keeps a given name exactly as passed,
    // here the scratch path.
    QVERIFY(!mManager->storeOriginalProfileByName(QString()));
    QVERIFY(mManager->storeOriginalProfileByName(before));
    QCOMPARE(mManager->getOriginalProfileName(), before);
}

void tst_DisplayProfileManager::colourSpaceOfTheCurrentProfile()
{
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}};
    // One gamma 2.2 curve is shared by all three channels and is freed once the profile has been
    // created and saved.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const QString wide = profile(QStringLiteral("Wide.icc"), cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(wide, 0));
    // The error may still be set by an earlier test, and 0 lets the look-up succeed.
    mLookup.error = 0;
    mLogger.lines.clear();
    const QColorSpace space = mManager->getCGColorSpaceFromCurrentProfile(0);
    QVERIFY(space.isValid());
    QVERIFY(space != QColorSpace(QColorSpace::SRgb));
    // The primaries of the active profile: Display P3.
    QCOMPARE(space.primaries(), QColorSpace::Primaries::DciP3D65);
    // A successful conversion logs nothing.
    QVERIFY(mLogger.lines.isEmpty());
}

void tst_DisplayProfileManager::colourSpaceFallsBackToSrgb_data()
{
    // A failing id look-up with code 3 logs the id error and then the general one. An active Lab
    // profile gets past the look-up, and only the colour-space message is logged.
    QTest::addColumn<int>("lookupError");
    QTest::addColumn<bool>("labProfile");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no display id") << 3 << false
                                   << QStringList{
                                          QStringLiteral("ERROR Could not get display ID type. Error 3"),
                                          QStringLiteral("There was a problem getting the current monitor "
                                                         "Profile with ID 0")};
    QTest::newRow("profile Qt cannot use")
        << 0 << true
        << QStringList{QStringLiteral("There was a problem getting the color space for monitor ID 0")};
}

void tst_DisplayProfileManager::colourSpaceFallsBackToSrgb()
{
    QFETCH(int, lookupError);
    QFETCH(bool, labProfile);
    QFETCH(QStringList, lines);
    // The id-failure row installs nothing, so whichever profile earlier tests left active stays.
    // Its expected log shows the look-up failing before any profile is read.
    if (labProfile) {
        const QString lab = profile(QStringLiteral("Lab.icc"), cmsCreateLab4Profile(nullptr));
        QVERIFY(DisplayProfileManager::InstallActivateMonitorProfileS(lab, 0));
    }
    mLookup.error = lookupError;
    mLogger.lines.clear();
    // Either failure falls back to sRGB.
    QCOMPARE(mManager->getCGColorSpaceFromCurrentProfile(0), QColorSpace(QColorSpace::SRgb));
    QCOMPARE(mLogger.lines, lines);
}

QTEST_MAIN(tst_DisplayProfileManager)

#include "tst_DisplayProfileManager.moc"
