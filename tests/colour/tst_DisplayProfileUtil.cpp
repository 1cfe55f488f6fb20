// Video LUTs and profile activation on the virtual lab's screen: the LUT a profile carries (768 values)
// is what the lab display uses once the profile is active; without the lab nothing can take a LUT, and
// activation still succeeds.
#include "DisplayTestProfiles.h"

#include "DisplayProfileUtil.h"
#include "Oculane.h"
#include "ProfileFileUtility.h"
#include "ProfilesDirectory.h"
#include "VirtualLab.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Reads display 0's red, green and blue video ramps and joins them in that order into one vector.
// This is the same flat layout that DisplayProfileUtil takes and returns, so a display with 256
// entries per ramp gives 768 values.
QVector<unsigned short> labLut(VirtualLab& lab)
{
    const std::array<QVector<quint16>, 3> ramps = lab.display(0).videoLut();
    return ramps[0] + ramps[1] + ramps[2];
}

// Builds the LUT a fresh lab display is expected to hold: 256 steps per channel for three
// channels. Each step is i * 257, which spreads 0..255 over the full 16-bit range; for example i =
// 128 gives 32896 and i = 255 gives 65535.
QVector<unsigned short> identity()
{
    QVector<unsigned short> values;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i)
            values.append(static_cast<unsigned short>(i * 257));
    }
    return values;
}

// Asks the colour library for the active profile path of display `index`. It returns an empty
// QString when the library gives no path, so callers can compare the result directly against an
// expected path.
QString activePath(int index)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = ZqDisplayProfileGetPathByIndex(index, &status);
    const QString text = path ? QString::fromUtf8(ZqUniStringToUtf8(path, nullptr)) : QString();
    ZqUniStringRelease(path);
    return text;
}

// Gamma values shared by the profile writer and gammaRamps. Because every test builds its expected
// LUT from these same values, a match shows that the profile's curves, not the identity LUT,
// reached the display.
const QVector<double> Curves{1.0, 1.25, 0.8};

} // namespace

// init gives each test a fresh lab and cleanup destroys it, so no LUT carries over between tests.
// Profiles from every test land in one scratch directory, which is why each test uses its own file
// names.
class tst_DisplayProfileUtil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void profileLutsAreExactly768_data();
    void profileLutsAreExactly768();
    void setLutsNeeds768();
    void activationLoadsTheProfilesLut();
    void activationErrors();
    void lutsOfTheSiblingApplication_data();
    void lutsOfTheSiblingApplication();
    void linearLuts();
    void withoutTheLabNothingTakesTheLut();

private:
    // Writes a test profile named `name` into the scratch directory and returns its path. It
    // returns an empty QString if writing fails.
    QString profile(const QString& name, const DisplayTestProfile& contents);

    // Lives for the whole test case. Files written by earlier tests stay in it, so names must not
    // collide across tests or data rows.
    QTemporaryDir mScratch;
    // Null only after withoutTheLabNothingTakesTheLut resets it, which is how that test models a
    // missing lab.
    std::unique_ptr<VirtualLab> mLab;
};

QString tst_DisplayProfileUtil::profile(const QString& name, const DisplayTestProfile& contents)
{
    const QString path = mScratch.filePath(name);
    return writeDisplayTestProfile(path, contents) ? path : QString();
}

void tst_DisplayProfileUtil::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // profile() writes into this directory, so nothing later can work if it was not created.
    QVERIFY(mScratch.isValid());
}

void tst_DisplayProfileUtil::init()
{
    // Built from the default description, so display 0 starts with the identity LUT;
    // setLutsNeeds768 and lutsOfTheSiblingApplication compare against that state.
    mLab = std::make_unique<VirtualLab>(LabDescription::defaults());
}

void tst_DisplayProfileUtil::cleanup()
{
    mLab.reset();
}

// Only a profile carrying the three curves yields LUTs. Raw tables of 255 or 257 entries are
// rejected, and so is a profile with no video card gamma.
void tst_DisplayProfileUtil::profileLutsAreExactly768_data()
{
    QTest::addColumn<QVector<double>>("gamma");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("three curves") << Curves << QByteArray() << true;
    QTest::newRow("255 entries") << QVector<double>() << rawVcgtTable(255) << false;
    QTest::newRow("257 entries") << QVector<double>() << rawVcgtTable(257) << false;
    QTest::newRow("no video card gamma") << QVector<double>() << QByteArray() << false;
}

void tst_DisplayProfileUtil::profileLutsAreExactly768()
{
    QFETCH(QVector<double>, gamma);
    QFETCH(QByteArray, raw);
    QFETCH(bool, accepted);
    DisplayTestProfile contents;
    contents.vcgtGamma = gamma;
    contents.rawVcgt = raw;
    // The file is named after the data tag, so each row writes its own profile.
    const QString path = profile(QStringLiteral("%1.icc").arg(QTest::currentDataTag()), contents);

    // A sentinel LUT. On rejection both outputs must still hold these three values, which shows
    // the functions leave their output untouched rather than clearing it.
    const QVector<unsigned short> before{1, 2, 3};
    QVector<unsigned short> video = before;
    QVector<unsigned short> display = before;
    QCOMPARE(DisplayProfileUtil::extractVideoLuts(path, video), accepted);
    QCOMPARE(DisplayProfileUtil::extractDisplayLuts(path, display), accepted);
    if (accepted) {
        QCOMPARE(video.size(), 768);
        // The accepted LUT must equal what gammaRamps computes from the same gamma values, and the
        // display extraction must give the same vector.
        QCOMPARE(video, gammaRamps(gamma));
        QCOMPARE(display, video);
    } else {
        QCOMPARE(video, before);
        QCOMPARE(display, before);
    }
    // A path with no file is refused by both extractors.
    QVERIFY(!DisplayProfileUtil::extractVideoLuts(mScratch.filePath(QStringLiteral("missing.icc")), video));
    QVERIFY(
        !DisplayProfileUtil::extractDisplayLuts(mScratch.filePath(QStringLiteral("missing.icc")), display));
}

void tst_DisplayProfileUtil::setLutsNeeds768()
{
    const QVector<unsigned short> curved = gammaRamps(Curves);
    // 767 values are one short of 768. The call must fail and leave the display at identity, so a
    // partial LUT never reaches the screen.
    QVERIFY(!DisplayProfileUtil::setLUTs(0, curved.mid(0, 767)));
    QCOMPARE(labLut(*mLab), identity());
    QVERIFY(DisplayProfileUtil::setLUTs(0, curved));
    QCOMPARE(labLut(*mLab), curved);
    QCOMPARE(DisplayProfileUtil::getCurrentLUTs(0), curved);
    // Display index 3 is refused even with a correctly sized LUT.
    QVERIFY(!DisplayProfileUtil::setLUTs(3, curved));
}

void tst_DisplayProfileUtil::activationLoadsTheProfilesLut()
{
    DisplayTestProfile contents;
    contents.vcgtGamma = Curves;
    const QString path = profile(QStringLiteral("Lab LCD_D65_202401011200.icc"), contents);
    // Preset to a non-empty value so the next check proves that success clears the error string.
    QString error = QStringLiteral("stale");
    QVERIFY(DisplayProfileUtil::installAndActivateProfile(path, 0, error));
    QVERIFY(error.isEmpty());

    // Installed in the user's profile folder and the display's active profile from now on.
    const QString installed =
        ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab LCD_D65_202401011200.icc");
    // The profile is copied into the profile base path under its own file name, and display 0's
    // active path points at that copy, not at the scratch original.
    QVERIFY(QFileInfo::exists(installed));
    QCOMPARE(activePath(0), installed);

    // The lab display uses the profile's LUT, 768 values.
    QVector<unsigned short> fromProfile;
    // Reading the LUT back from the installed copy ties what the display holds to the file now in
    // use.
    QVERIFY(DisplayProfileUtil::extractVideoLuts(installed, fromProfile));
    QCOMPARE(fromProfile.size(), 768);
    QCOMPARE(labLut(*mLab), fromProfile);
    QCOMPARE(DisplayProfileUtil::getCurrentLUTs(0), fromProfile);
    // And what the instrument would see changes with it: mid grey through the curves.
    QVERIFY(qAbs(mLab->trueDisplayXyz(0, qRgb(128, 128, 128)).Y -
                 mLab->trueDisplayXyz(0, qRgb(128, 128, 128), false).Y) > 0.01);
}

void tst_DisplayProfileUtil::activationErrors()
{
    // An empty path counts as nothing to install: the call succeeds and clears the error.
    QString error = QStringLiteral("stale");
    QVERIFY(DisplayProfileUtil::installAndActivateProfile(QString(), 0, error));
    QVERIFY(error.isEmpty());

    const QString missing = mScratch.filePath(QStringLiteral("missing.icc"));
    QVERIFY(!DisplayProfileUtil::installAndActivateProfile(missing, 0, error));
    // The missing-file message includes the full path that was given.
    QCOMPARE(error, QStringLiteral("Error trying to install profile %1. File does not exist.").arg(missing));

    const QString path = profile(QStringLiteral("Elsewhere.icc"), DisplayTestProfile());
    // A real profile on display index 5 fails. The message carries the path as %1 and the
    // library's bad-index status as %2.
    QVERIFY(!DisplayProfileUtil::installAndActivateProfile(path, 5, error));
    QCOMPARE(error, QStringLiteral("Failed to install profile: %1 on display index: 5. Error Code: %2")
                        .arg(path)
                        .arg(kZqDisplayStatus_BadIndex));
}

// The creator name is matched without regard to letter case. Another application's profile is
// accepted but loads nothing. A sibling profile with a 257-entry table fails and also leaves the
// display at identity.
void tst_DisplayProfileUtil::lutsOfTheSiblingApplication_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("sibling") << "Lumetrica" << QByteArray() << true << true;
    QTest::newRow("sibling, any letter case") << "LUMETRICA" << QByteArray() << true << true;
    QTest::newRow("another application") << "TandrelStudio" << QByteArray() << true << false;
    QTest::newRow("sibling with a wrong-sized LUT") << "Lumetrica" << rawVcgtTable(257) << false << false;
}

void tst_DisplayProfileUtil::lutsOfTheSiblingApplication()
{
    QFETCH(QString, creator);
    QFETCH(QByteArray, raw);
    QFETCH(bool, result);
    QFETCH(bool, loaded);
    DisplayTestProfile contents;
    contents.metadata = {{"CreatorApp", creator.toStdString()}};
    // When a raw table is given, the curves are left out, so that table is the profile's only
    // video card gamma.
    if (raw.isEmpty())
        contents.vcgtGamma = Curves;
    contents.rawVcgt = raw;
    const QString path = profile(QStringLiteral("%1.icc").arg(QTest::currentDataTag()), contents);
    QCOMPARE(DisplayProfileUtil::applyLutsFromProfile(path, 0), result);
    QCOMPARE(labLut(*mLab), loaded ? gammaRamps(Curves) : identity());
    // A file that is no profile needs nothing.
    QVERIFY(DisplayProfileUtil::applyLutsFromProfile(mScratch.filePath(QStringLiteral("missing.icc")), 0));
}

void tst_DisplayProfileUtil::linearLuts()
{
    QVERIFY(DisplayProfileUtil::setLUTs(0, gammaRamps(Curves)));
    // After curves are loaded, going linear must bring back the identity LUT and make the linear
    // display profile the active one. Only file names are compared, because the active copy sits
    // in a different directory.
    QVERIFY(DisplayProfileUtil::setLinearLUTs(0));
    QCOMPARE(labLut(*mLab), identity());
    QCOMPARE(QFileInfo(activePath(0)).fileName(),
             QFileInfo(ProfilesDirectory::getInstance()->getLinearDisplayProfilePath()).fileName());
}

void tst_DisplayProfileUtil::withoutTheLabNothingTakesTheLut()
{
    // With no lab, reading gives an empty LUT and setting fails. Installation and activation still
    // succeed, so activating a profile does not depend on a LUT being taken.
    mLab.reset();
    QVERIFY(DisplayProfileUtil::getCurrentLUTs(0).isEmpty());
    QVERIFY(!DisplayProfileUtil::setLUTs(0, gammaRamps(Curves)));
    DisplayTestProfile contents;
    contents.vcgtGamma = Curves;
    const QString path = profile(QStringLiteral("No Lab.icc"), contents);
    QString error;
    QVERIFY(DisplayProfileUtil::installAndActivateProfile(path, 0, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(activePath(0), ProfileFileUtility::getProfileBasePath() + QStringLiteral("No Lab.icc"));
}

QTEST_MAIN(tst_DisplayProfileUtil)

#include "tst_DisplayProfileUtil.moc"
