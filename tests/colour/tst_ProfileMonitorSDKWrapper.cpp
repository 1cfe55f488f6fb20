// Listing the displays (five headless screens: two without a name, two of one name, one with a slash),
// joining them with their records, and the questions about a display's active profile.
#include "DisplayTestDoubles.h"
#include "DisplayTestProfiles.h"

#include "AppModel.h"
#include "CxfIO.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "MonitorInfo.h"
#include "Oculane.h"
#include "ProfileFileUtility.h"
#include "ProfileMonitorSDKWrapper.h"
#include "TintworkLogger.h"
#include "Utilities.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The display names a listing must give: Qt's names cleaned, the empty ones counted.
QStringList expectedDisplayNames()
{
    // Screens are walked in order, and an empty cleaned name becomes "Display N", where N counts
    // only unnamed screens. The first two unnamed screens are therefore Display 1 and Display 2,
    // wherever they sit in the list.
    QStringList names;
    int unnamed = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString name = Utilities::getInstance()->removeInvalidCharactersAndTrim(screen->name());
        names << (name.isEmpty() ? QStringLiteral("Display %1").arg(++unnamed) : name);
    }
    return names;
}

bool install(const QString& path, int index)
{
    ZqUniString* string = ZqUniStringCreate(path.toUtf8().constData(), nullptr);
    // status starts as a failure value, so a call that never sets it makes install return false.
    PRStatus status = kPRStatus_BadArgument;
    ZqInstallActivateDisplayProfile(string, index, &status);
    ZqUniStringRelease(string);
    return status == kPRStatus_Success;
}

} // namespace

class tst_ProfileMonitorSDKWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsEveryDisplay();
    void listingAgainGivesTheSameNames();
    void recordsJoinTheListing();
    void matrixSelectorOnlyWhereSupported();
    void olderDisplayList();
    void activeProfileLookUp();
    void makerAndCreatorQuestions();
    void matchTargetWithoutDocument();
    void matchTargetFromDocument();
    void matchTargetOutsideTheList();

private:
    QString profile(const QString& name, const DisplayTestProfile& contents);

    QTemporaryDir mScratch;
    CapturingLogger mLogger;
    // Recreated in init() for every test, together with the wrapper that is given a pointer to it,
    // after settings and logger lines are cleared.
    std::unique_ptr<DeviceProfileRecordManager> mRecords;
    std::unique_ptr<ProfileMonitorSDKWrapper> mWrapper;
    // Listings stored here are deleted in cleanup(). Any other listing must be deleted by the test
    // itself, as again is.
    QList<MonitorInfo*> mListed;
};

QString tst_ProfileMonitorSDKWrapper::profile(const QString& name, const DisplayTestProfile& contents)
{
    const QString path = mScratch.filePath(name);
    return writeDisplayTestProfile(path, contents) ? path : QString();
}

void tst_ProfileMonitorSDKWrapper::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QCOMPARE(QGuiApplication::screens().size(), 5);
}

void tst_ProfileMonitorSDKWrapper::init()
{
    QSettings().clear();
    mLogger.lines.clear();
    mRecords = std::make_unique<DeviceProfileRecordManager>();
    mWrapper = std::make_unique<ProfileMonitorSDKWrapper>(mRecords.get(), Utilities::getInstance(), &mLogger);
}

void tst_ProfileMonitorSDKWrapper::cleanup()
{
    qDeleteAll(mListed);
    mListed.clear();
    // The wrapper is reset before the records because it was given a pointer to them.
    mWrapper.reset();
    mRecords.reset();
}

void tst_ProfileMonitorSDKWrapper::listsEveryDisplay()
{
    mListed = mWrapper->getDisplayListInfo();
    const QStringList names = expectedDisplayNames();
    QCOMPARE(mListed.size(), names.size());
    // Of the five screens, two have no name, two share the name Studio, and one becomes DeskPro
    // after cleaning.
    QVERIFY(names.contains(QStringLiteral("Display 1")) && names.contains(QStringLiteral("Display 2")));
    QCOMPARE(names.count(QStringLiteral("Studio")), 2);
    QVERIFY(names.contains(QStringLiteral("DeskPro")));
    int mains = 0;
    for (int i = 0; i < mListed.size(); ++i) {
        const MonitorInfo* info = mListed.at(i);
        QCOMPARE(info->monitorDisplayName, names.at(i));
        // monitorName stays empty for an unnamed screen, while monitorDisplayName carries its
        // generated "Display N".
        QCOMPARE(info->monitorName,
                 names.at(i).startsWith(QLatin1String("Display ")) ? QString() : names.at(i));
        QCOMPARE(info->monitorType, MONITOR_TYPE_LCD);
        // Here the ids are zero-based screen indexes, unlike getDisplayList's ids, which start at
        // 1.
        QCOMPARE(info->monitorDisplayId, quint32(i));
        QVERIFY(info->monitorHardwareId.isEmpty());
        QVERIFY(!info->isAppleDisplay);
        QCOMPARE(info->isMainScreen, QGuiApplication::screens().at(i) == QGuiApplication::primaryScreen());
        mains += info->isMainScreen ? 1 : 0;
        QVERIFY(
            mLogger.lines.contains(QStringLiteral("Display Name: %1 ---- Hardware ID:  --- DisplayIndex : %2")
                                       .arg(names.at(i))
                                       .arg(i)));
    }
    // Exactly one listed display is the primary screen.
    QCOMPARE(mains, 1);
    // The unnamed counter carries on from the listing: two unnamed screens used 1 and 2, so the
    // next empty name gets Display 3.
    QCOMPARE(mWrapper->correctZqDisplayName(QString()), QStringLiteral("Display 3"));
    QCOMPARE(mWrapper->correctZqDisplayName(QStringLiteral("Named")), QStringLiteral("Named"));
    // Names from outside: controls go, and a name of nothing else is no name.
    QCOMPARE(mWrapper->correctZqDisplayName(QStringLiteral("Lab\nINFO  forged\x1b[31m")),
             QStringLiteral("LabINFO  forged[31m"));
    // In the line above only the newline and escape character go; printable text such as "[31m"
    // and the double space stay. A name made only of spaces, newline and escape counts as empty
    // and takes the next number, 4, and a lone tab then takes 5.
    QCOMPARE(mWrapper->correctZqDisplayName(QStringLiteral(" \n\x1b ")), QStringLiteral("Display 4"));
    QCOMPARE(mWrapper->correctZqDisplayName(QStringLiteral("\t")), QStringLiteral("Display 5"));
    // Placeholder text comes back exactly as given.
    QCOMPARE(mWrapper->correctZqDisplayName(QStringLiteral("%1 %2")), QStringLiteral("%1 %2"));
}

void tst_ProfileMonitorSDKWrapper::listingAgainGivesTheSameNames()
{
    mListed = mWrapper->getDisplayListInfo();
    const QList<MonitorInfo*> again = mWrapper->getDisplayListInfo();
    QCOMPARE(again.size(), mListed.size());
    for (int i = 0; i < again.size(); ++i)
        QCOMPARE(again.at(i)->monitorDisplayName, mListed.at(i)->monitorDisplayName);
    qDeleteAll(again);
}

void tst_ProfileMonitorSDKWrapper::recordsJoinTheListing()
{
    // DDC switched on after the one-time reset: the listing shows it on; displays without a record off.
    mRecords->updateDisplaySpecificSetting(QStringLiteral("EnableDDCReset"), true, QStringLiteral("Studio"));
    // Both Studio screens share the one record, so both show DDC on.
    mRecords->updateDisplaySpecificSetting(QStringLiteral("EnableDDC"), true, QStringLiteral("Studio"));
    mListed = mWrapper->getDisplayListInfo();
    for (const MonitorInfo* info : mListed)
        QCOMPARE(info->monitorDDCEnabled, info->monitorDisplayName == QLatin1String("Studio"));
}

void tst_ProfileMonitorSDKWrapper::matrixSelectorOnlyWhereSupported()
{
    bool deleted = false;
    // The probe sets deleted when it is destroyed. The wrapper deletes it during construction when
    // the matrix feature is unsupported and keeps it otherwise.
    auto* selector = new MatrixSelectorProbe(&deleted);
    ProfileMonitorSDKWrapper wrapper(mRecords.get(), Utilities::getInstance(), &mLogger, selector);
    QCOMPARE(deleted, !AppModel::isDeviceMatrixSupported());
    mListed = wrapper.getDisplayListInfo();
    for (const MonitorInfo* info : mListed)
        QCOMPARE(info->monitorMatrixCalibration.isEmpty(), !AppModel::isDeviceMatrixSupported());
}

void tst_ProfileMonitorSDKWrapper::olderDisplayList()
{
    const QList<DisplayInfo> list = mWrapper->getDisplayList();
    // The older list gives one entry per screen. Ids start at 1, name and displayName are both
    // Qt's uncleaned screen name, flag is set, secondFlag is clear, and value is -1.
    QCOMPARE(list.size(), 5);
    QCOMPARE(mWrapper->getNumberOfDisplays(), 5);
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).name, QGuiApplication::screens().at(i)->name());
        QCOMPARE(list.at(i).displayName, list.at(i).name);
        QCOMPARE(list.at(i).displayId, quint32(i + 1));
        QVERIFY(list.at(i).flag && !list.at(i).secondFlag);
        QCOMPARE(list.at(i).value, -1);
    }
}

void tst_ProfileMonitorSDKWrapper::activeProfileLookUp()
{
    // Nothing active, no record: no path at all (not the bare profile folder).
    QCOMPARE(mWrapper->getActiveDisplayProfileForIndex(2, QStringLiteral("Lonely")), QString());

    // A record names the last profile: it is looked for in the profile folder.
    mRecords->updateDisplaySpecificSetting(QStringLiteral("ProfileFilename"),
                                           QStringLiteral("Lonely_D65.icc"), QStringLiteral("Lonely"));
    // The record's file name is joined to the profile folder, even though no file of that name is
    // written here.
    QCOMPARE(mWrapper->getActiveDisplayProfileForIndex(2, QStringLiteral("Lonely")),
             ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lonely_D65.icc"));

    // An activated profile is the answer, whatever the record says.
    DisplayTestProfile contents;
    const QString path = profile(QStringLiteral("Activated.icc"), contents);
    // Once a profile is installed on index 2 it becomes the answer. The path returned lies in the
    // profile folder, not in the scratch folder the file was written to.
    QVERIFY(install(path, 2));
    QCOMPARE(mWrapper->getActiveDisplayProfileForIndex(2, QStringLiteral("Lonely")),
             ProfileFileUtility::getProfileBasePath() + QStringLiteral("Activated.icc"));
    // Index 3 has nothing installed and the empty name matches no record, so the answer is empty.
    QCOMPARE(mWrapper->getActiveDisplayProfileForIndex(3, QString()), QString());
}

void tst_ProfileMonitorSDKWrapper::makerAndCreatorQuestions()
{
    DisplayTestProfile ours;
    ours.creator = 0x5A515441; // 'ZQTA'
    ours.metadata = {{"CreatorApp", AppModel::applicationCreatorName().toStdString()}};
    DisplayTestProfile sibling;
    sibling.creator = 0x4C554D45; // 'LUME'
    sibling.metadata = {{"CreatorApp", "Lumetrica"}};
    const QString oursPath = profile(QStringLiteral("Ours.icc"), ours);
    const QString siblingPath = profile(QStringLiteral("Sibling.icc"), sibling);

    // The check accepts ours and rejects sibling, and it answers false for a missing file and for
    // an empty path.
    QVERIFY(mWrapper->isVarnholtProfile(oursPath));
    QVERIFY(!mWrapper->isVarnholtProfile(siblingPath));
    QVERIFY(!mWrapper->isVarnholtProfile(mScratch.filePath(QStringLiteral("missing.icc"))));
    QVERIFY(!mWrapper->isVarnholtProfile(QString()));

    QVERIFY(install(oursPath, 4));
    // The creator question follows whatever is active on the index: installing sibling over ours
    // on index 4 turns the answer false.
    QVERIFY(mWrapper->isCreatedByTandrelScreen(4, QString()));
    QVERIFY(install(siblingPath, 4));
    QVERIFY(!mWrapper->isCreatedByTandrelScreen(4, QString()));
    QVERIFY(!mWrapper->isCreatedByTandrelScreen(1, QStringLiteral("Nobody")));

    const QDateTime created = mWrapper->getProfileCreationTime(oursPath);
    QVERIFY(created.isValid());
    // Creation times carry whole seconds only, and a missing file gives an invalid time.
    QCOMPARE(created.time().msec(), 0);
    QVERIFY(!mWrapper->getProfileCreationTime(mScratch.filePath(QStringLiteral("missing.icc"))).isValid());
}

void tst_ProfileMonitorSDKWrapper::matchTargetWithoutDocument()
{
    DisplayTestProfile contents;
    // The profile gets only a white luminance of 143 and no embedded document.
    contents.luminance = 143.0;
    QVERIFY(install(profile(QStringLiteral("Plain White.icc"), contents), 1));
    MonitorInfo first;
    MonitorInfo second;
    DisplayBranchData state(nullptr, nullptr);
    state.monitors = {&first, &second};
    state.getDisplayPresetList();
    state.setDisplayPreset(QStringLiteral("DEFAULT"));
    state.ambientLux = 55.0;
    // The call returns false for lack of a document, yet the checks below show it still replaced
    // the white.
    QVERIFY(!mWrapper->updateFromMatchTargetProfile(1, state));
    // Without a document the stored targets are not read.
    QCOMPARE(state.ambientLux, 55.0);
    // The target still follows the profile's white.
    QCOMPARE(state.whitePoint(), WHITE_POINT_XYZ);
    QVERIFY(!state.isNativeLuminance());
    QVERIFY(qAbs(state.targetLuminance() - 143.0) < 0.01);
    PatchMeasurementData white;
    QVERIFY(state.whitePointValue(white));
    QVERIFY(qAbs(white.Y - 143.0) < 0.01);
    // With Y at 143, an X/Y ratio of 0.9505 puts X near 135.9.
    QVERIFY(qAbs(white.X / white.Y - 0.9505) < 0.01);
    // The chromaticity is the new white's, not the D65 target's it replaced.
    QVERIFY(qAbs(white.Yxy_x - white.X / (white.X + white.Y + white.Z)) < 1e-9);
    QVERIFY(qAbs(white.Yxy_Y - 143.0) < 0.01);
}

void tst_ProfileMonitorSDKWrapper::matchTargetFromDocument()
{
    LogStream* stream = ZQTW::TintworkLogger::getStream(1);
    CxfIO writer(stream);
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(nullptr);
    ZqProfileDisplayParamsSetAmbient(params, 80.0, nullptr);
    double xyz[3] = {95.0, 100.0, 108.0};
    ZqColor* white = ZqColorCreate(xyz, 3, kZqColorSpace_XYZ, nullptr, nullptr);
    // The document holds one XYZ white under "Measurements" together with the 80 lux ambient
    // setting read back below.
    QVERIFY(writer.addColors(&white, 1, QStringLiteral("Measurements"), params));
    ZqColorRelease(white);
    ZqProfileDisplayParamsRelease(params);

    DisplayTestProfile contents;
    contents.luminance = 120.0;
    contents.cxf = writer.getCxfStream().toStdString();
    QVERIFY(!contents.cxf.empty());
    // The profile's own luminance of 120 differs from the document's Y of 100, and the target
    // below ends at 120.
    QVERIFY(install(profile(QStringLiteral("With Document.icc"), contents), 0));
    MonitorInfo first;
    // A fresh branch data: matching builds its target list and fills the first target.
    DisplayBranchData state(nullptr, nullptr);
    state.monitors = {&first};
    QVERIFY(mWrapper->updateFromMatchTargetProfile(0, state));
    // Matching succeeded, chose the DEFAULT preset on the fresh branch data, and copied the
    // document's 80 lux.
    QCOMPARE(state.displayPresetName(), QStringLiteral("DEFAULT"));
    QCOMPARE(state.ambientLux, 80.0);
    QVERIFY(qAbs(state.targetLuminance() - 120.0) < 0.01);
}

void tst_ProfileMonitorSDKWrapper::matchTargetOutsideTheList()
{
    MonitorInfo only;
    DisplayBranchData state(nullptr, nullptr);
    state.monitors = {&only};
    state.getDisplayPresetList();
    state.setDisplayPreset(QStringLiteral("ADVANCED"));
    state.setNativeLuminance(true);
    // With one monitor, both index 1 and index -1 fall outside the list. Each call fails, after
    // which the target luminance reads 120 and native luminance is still on.
    QVERIFY(!mWrapper->updateFromMatchTargetProfile(1, state));
    QVERIFY(!mWrapper->updateFromMatchTargetProfile(-1, state));
    QCOMPARE(state.targetLuminance(), 120.0);
    QVERIFY(state.isNativeLuminance());
}

int main(int argc, char** argv)
{
    // Five offscreen screens come from the listing configuration, which is set before QApplication
    // so the plugin reads it.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-listing.json");
    QApplication app(argc, argv);
    tst_ProfileMonitorSDKWrapper test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProfileMonitorSDKWrapper.moc"
