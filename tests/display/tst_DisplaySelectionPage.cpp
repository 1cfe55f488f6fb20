// The display selection page on the virtual lab with two displays: the page lists the lab's displays by
// name, the chosen display reaches the branch data and the main window moves onto it, and taking another
// display's profile fills the targets from that profile.
#include "SelectionPageFixture.h"

#include "DisplayMonitorNameWidget.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "DisplayUtility.h"
#include "IProfileDataExtraction.h"
#include "NoProfiling.h"
#include "ProfileCreateThread.h"
#include "ProfileFileUtility.h"
#include "VirtualLab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every test that builds the page on the two-screen lab expects this name on screen 0's tile and
// in the branch data. It is also the prefix of the default profile file name "Atelier
// Display_D65.icc".
const QString FirstName = QStringLiteral("Atelier Display");
// The name of screen 1. It is expected on the second tile, in the matchable list, and in the file
// name "Side Panel_D65.icc" once that screen is chosen.
const QString SecondName = QStringLiteral("Side Panel");

// A listing of made-up displays, for name rules the headless screens cannot show.
class FixedDisplayList : public ProfileMonitorSDKWrapper
{
public:
    // Passes the shared Utilities instance to the base and keeps only the name pairs. The records
    // and logger pointers must outlive the object, which the tests ensure by declaring them before
    // the fixture.
    FixedDisplayList(IDeviceProfileRecordManager* records, IMeasurementLogger* logger,
                     const QList<QPair<QString, QString>>& names)
        : ProfileMonitorSDKWrapper(records, Utilities::getInstance(), logger), mNames(names)
    {
    }

    // Builds one fresh MonitorInfo per pair, in list order, for a listing the offscreen screens
    // cannot produce. Each entry's display id equals its position and only entry 0 is the main
    // screen, so the first pair becomes the default choice. Each call allocates new objects.
    QList<MonitorInfo*> getDisplayListInfo() override
    {
        QList<MonitorInfo*> list;
        for (int i = 0; i < mNames.size(); ++i) {
            auto* info = new MonitorInfo;
            info->monitorName = mNames.at(i).first;
            info->monitorDisplayName = mNames.at(i).second;
            info->monitorType = MONITOR_TYPE_LCD;
            info->monitorDisplayId = quint32(i);
            info->isMainScreen = i == 0;
            list.append(info);
        }
        return list;
    }
    // Reports no active profile for any index, so these listings never offer a display to match
    // against.
    QString getActiveDisplayProfileForIndex(int, QString const&) override { return QString(); }

private:
    QList<QPair<QString, QString>> mNames;
};

// Collects the tiles in the order the view's button group returns them. qobject_cast yields null
// for any button that is not a DisplayMonitorNameWidget, so callers rely on the group holding
// tiles only.
QList<DisplayMonitorNameWidget*> tilesOf(const SelectionPageFixture& page)
{
    QList<DisplayMonitorNameWidget*> tiles;
    for (QAbstractButton* button : page.view->tiles()->buttons())
        tiles.append(qobject_cast<DisplayMonitorNameWidget*>(button));
    return tiles;
}

// Finds the tile's radio child by object name and returns null when the tile has no child with
// that name.
QRadioButton* radioOf(DisplayMonitorNameWidget* tile)
{
    return tile->findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
}

} // namespace

class tst_DisplaySelectionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsTheLabsDisplaysByName_data();
    void listsTheLabsDisplaysByName();
    void choosingADisplayReachesTheBranchAndMovesTheWindow();
    void backAndForthKeepsOneTilePerDisplay();
    void matchingTakesTheTargetsOfTheOtherDisplaysProfile();
    void matchThatCannotBeReadLeavesTheTargetsUnmatched();
    void projectorRunOffersNoMatch();
    void unknownDisplayLeavesTheBranchAlone();
    void equalNamesBecomeUnique();
    void unnamedDisplaysAreChosenOneByOne();
    void fourDisplaysFillTheFirstColumnFirst();

private:
    // Builds a display profile of the lab's display on a screen and makes it that screen's active profile.
    QString profileLabDisplay(int screen, bool flare, bool optimisation);

    // Holds the profiles built by profileLabDisplay for the whole run; QTemporaryDir deletes it
    // when the test object is destroyed.
    QTemporaryDir mScratch;
    // Created once in initTestCase and shared by every test. profileLabDisplay reads the true
    // colours of its displays.
    std::unique_ptr<VirtualLab> mLab;
};

void tst_DisplaySelectionPage::initTestCase()
{
    // The organisation and application names fix which QSettings store init clears. Setting them
    // before any settings access keeps each test on the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // The offscreen config loaded in main must yield exactly two screens, because the tests index
    // screen 1 and move the window onto it.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(mScratch.isValid());
    mLab = std::make_unique<VirtualLab>(LabDescription::defaults());
}

void tst_DisplaySelectionPage::init()
{
    // Each test starts without records and without active profiles.
    QSettings().clear();
    // Deletes the installed profiles as well, so a profile activated by an earlier test cannot
    // make a display matchable in a later one.
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

void tst_DisplaySelectionPage::listsTheLabsDisplaysByName_data()
{
    // The run type selects the title, the suffix on the primary display's tile and the default
    // profile name. For example, the projector row expects the tile "Atelier Display (Primary)"
    // but the file "Atelier Projector_D65.icc".
    QTest::addColumn<int>("runType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("primaryMark");
    QTest::addColumn<QString>("profileFileName");
    QTest::newRow("display") << int(MONITOR_TYPE_LCD) << QStringLiteral("Choose Display")
                             << QStringLiteral("(Primary Display)")
                             << QStringLiteral("Atelier Display_D65.icc");
    QTest::newRow("projector") << int(MONITOR_TYPE_PROJECTOR) << QStringLiteral("Choose Projector")
                               << QStringLiteral("(Primary)") << QStringLiteral("Atelier Projector_D65.icc");
}

void tst_DisplaySelectionPage::listsTheLabsDisplaysByName()
{
    QFETCH(int, runType);
    QFETCH(QString, title);
    QFETCH(QString, primaryMark);
    QFETCH(QString, profileFileName);

    // The fixture builds the page for the given run type and shows it, so the checks below run
    // against the visible page.
    SelectionPageFixture page{MonitorType(runType)};
    QCOMPARE(page.driver.pageOnScreen(), page.view);
    QCOMPARE(page.view->form().lblPageTitle->text(), title);
    QVERIFY(page.view->form().multipleDisplaysWidget->isVisible());

    const QList<DisplayMonitorNameWidget*> tiles = tilesOf(page);
    QCOMPARE(tiles.size(), 2);
    // Only the main screen's tile carries the mark, with a space before it, e.g. "Atelier Display
    // (Primary Display)"; the second tile keeps the bare name.
    QCOMPARE(tiles.at(0)->getMonitorName(), FirstName + QLatin1Char(' ') + primaryMark);
    QCOMPARE(tiles.at(1)->getMonitorName(), SecondName);
    QVERIFY(tiles.at(0)->isVisible() && tiles.at(1)->isVisible());
    // The tiles show the names the user reads, with the main screen chosen until another is picked.
    QTRY_COMPARE(radioOf(tiles.at(1))->text(), SecondName);
    // The first tile is checked without a click, matching the branch data below that already names
    // screen 0.
    QVERIFY(radioOf(tiles.at(0))->isChecked());
    QVERIFY(!radioOf(tiles.at(1))->isChecked());

    QCOMPARE(page.branch.deviceName, FirstName);
    QCOMPARE(page.branch.monitorIndex(), 0);
    QCOMPARE(page.branch.monitorType, MonitorType(runType));
    QCOMPARE(page.branch.profileFileName, profileFileName);
    // The path is the profile base path with the file name appended directly.
    QCOMPARE(page.branch.profilePath, ProfileFileUtility::getProfileBasePath() + profileFileName);
    // The match controls never show in this edition.
    QVERIFY(!page.view->form().displayMatchWidget->isVisible());
}

void tst_DisplaySelectionPage::choosingADisplayReachesTheBranchAndMovesTheWindow()
{
    SelectionPageFixture page;
    // Waits until the window is active so the synthetic click below reaches the radio button.
    QVERIFY(QTest::qWaitForWindowActive(&page.driver.window()));
    const QList<DisplayMonitorNameWidget*> tiles = tilesOf(page);
    QCOMPARE(tiles.size(), 2);

    QRadioButton* second = radioOf(tiles.at(1));
    // Clicks 8 pixels in from the left, at half the button's height.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
    // Accepts either the radio's own state or the tile's report of it.
    QVERIFY(radioOf(tiles.at(1))->isChecked() || tiles.at(1)->isRadioChecked());
    QVERIFY(!tiles.at(0)->isRadioChecked());
    QCOMPARE(page.branch.deviceName, SecondName);
    QCOMPARE(page.branch.monitorIndex(), 1);
    QCOMPARE(page.branch.getActiveMonitorInfo()->monitorDisplayName, SecondName);
    QCOMPARE(page.branch.profileFileName, QStringLiteral("Side Panel_D65.icc"));

    const QRect secondScreen = QGuiApplication::screens().at(1)->availableGeometry();
    // Before moving on, the window lies wholly off screen 1. The move happens only when the page
    // is left with next().
    QVERIFY(!secondScreen.intersects(page.driver.window().geometry()));
    QVERIFY(page.driver.next());
    // The page that follows is identified by its name.
    QCOMPARE(WizardTestDriver::nameOf(page.driver.pageOnScreen()), QStringLiteral("SettingsStandIn"));
    QVERIFY2(secondScreen.contains(page.driver.window().geometry()),
             qPrintable(QStringLiteral("window at %1,%2")
                            .arg(page.driver.window().geometry().x())
                            .arg(page.driver.window().geometry().y())));
    // The logged text must match character for character, spelling included, or contains() fails.
    QVERIFY(page.logger.lines.contains(QStringLiteral(
        "Before DisplayMultipleMonitorAndOrDevicesPageModel::setWindowPosition() for devieName "
        "Side Panel")));
}

void tst_DisplaySelectionPage::backAndForthKeepsOneTilePerDisplay()
{
    SelectionPageFixture page;
    QRadioButton* second = radioOf(tilesOf(page).at(1));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
    // Leaves and re-enters the page. The tile count below shows that showing the page again does
    // not add a second set of tiles.
    QVERIFY(page.driver.next());
    QVERIFY(page.driver.back());
    QCOMPARE(page.driver.pageOnScreen(), page.view);
    const QList<DisplayMonitorNameWidget*> tiles = tilesOf(page);
    QCOMPARE(tiles.size(), 2);
    // The choice made before stays.
    QVERIFY(tiles.at(1)->isRadioChecked());
    QCOMPARE(page.branch.monitorIndex(), 1);
}

QString tst_DisplaySelectionPage::profileLabDisplay(int screen, bool flare, bool optimisation)
{
    // The profile aims at the target luminance, as the user set it.
    BrondoSettings::getInstance()->isTargetLuminosityEnabled();
    // Turning the target luminance on makes run.setTargetLuminance(110.0) the white the profile
    // aims at. Matching later reads about 110 cd/m2 back from the profile.
    BrondoSettings::getInstance()->setTargetLuminosity(true);
    BrondoSettings::getInstance()->setGamma(GAMMA_22);
    // A branch of its own, separate from any fixture's, drives one complete profiling run on the
    // given screen.
    DisplayBranchData run(BrondoSettings::getInstance(), Utilities::getInstance());
    run.setMonitorIndex(screen);
    run.getDisplayPresetList();
    run.setDisplayPreset(QStringLiteral("ADVANCED"));
    run.setWhitePoint(WHITE_POINT_D65);
    run.setTargetLuminance(110.0);
    run.setFlareCorrection(flare);
    run.setPrintSimulation(optimisation);
    run.ambientLux = 160.0;
    // The profile object must exist before the target loop below asks it for patches.
    run.initDisplayProfileObject();

    VirtualDisplay& display = mLab->display(screen);
    QList<PatchInfo> targets;
    // Each call hands out the next batch of patches and returns false once none remain. Every
    // patch is "measured" with the lab display's exact XYZ, so the profile describes the virtual
    // display without noise.
    while (DisplayProfileWrapper::getNextDisplayTarget(run.getDisplayProfileObject(), targets)) {
        for (PatchInfo& patch : targets) {
            const CieXyz xyz = display.trueXyz(patch.color.rgb());
            PatchMeasurementData reading;
            reading.X = xyz.X;
            reading.Y = xyz.Y;
            reading.Z = xyz.Z;
            patch.setMeasuredColor(reading);
        }
        // A rejected batch ends the run with an empty path, which the callers check with QVERIFY.
        if (!DisplayProfileWrapper::setDisplayMeasurements(run.getDisplayProfileObject(), run.getCxfIORef(),
                                                           run.getProfileParamsRef(), targets))
            return QString();
        // Cleared so the next call starts from an empty list rather than appending to the measured
        // batch.
        targets.clear();
    }
    // Written to the scratch directory, e.g. "Lab screen 1.icc" for screen 1.
    run.profilePath = mScratch.filePath(QStringLiteral("Lab screen %1.icc").arg(screen));
    ProfileCreateThread worker(nullptr, nullptr);
    // The spy is attached before the thread starts, so a completion emitted during
    // waitForThreadStop is still recorded.
    QSignalSpy done(&worker, &ProfileCreateThread::sgProfileCreationComplete);
    worker.startCreateDisplayProfileThread(run);
    worker.waitForThreadStop();
    // Waits up to 30 seconds only when the completion signal has not already arrived.
    if (done.isEmpty() && !done.wait(30000))
        return QString();
    // The first signal argument is the creation result. False means no usable profile.
    if (!done.at(0).at(0).toBool())
        return QString();
    QString error;
    // Installing and activating on that screen is what lets the selection page find the profile as
    // the display's active one.
    if (!DisplayProfileUtil::installAndActivateProfile(run.profilePath, screen, error))
        return QString();
    return run.profilePath;
}

void tst_DisplaySelectionPage::matchingTakesTheTargetsOfTheOtherDisplaysProfile()
{
    // Screen 1 gets a profile with flare correction and the optimisation flag on. The match checks
    // below expect both back.
    const QString profile = profileLabDisplay(1, true, true);
    QVERIFY(!profile.isEmpty());

    SelectionPageFixture page;
    // Attached before onPageShown so its single emission is caught.
    QSignalSpy matchable(page.model, &SelectionPageFixture::Model::sgMatchableDisplays);
    // Shown again: the display with the program's profile is offered, the other is not.
    page.model->onPageShown(PageNext);
    QCOMPARE(matchable.size(), 1);
    // Only screen 1 carries an active profile made by the program, so only its name is offered.
    QCOMPARE(matchable.at(0).at(0).toStringList(), QStringList{SecondName});
    // This edition keeps the match controls hidden even so.
    QVERIFY(!page.view->form().displayMatchWidget->isVisible());
    QVERIFY(!page.view->form().chkMatchDisplay->isEnabled());

    // The match controls of the editions that show them end in the model's match.
    QSignalSpy white(page.model, &SelectionPageFixture::Model::sgMatchInfoWhitePoint);
    QSignalSpy luminance(page.model, &SelectionPageFixture::Model::sgMatchInfoTargetLuminance);
    QSignalSpy flare(page.model, &SelectionPageFixture::Model::sgMatchInfoFlareCorrect);
    QSignalSpy optimisation(page.model, &SelectionPageFixture::Model::sgMatchInfoAmbientMonitoring);
    QSignalSpy ambient(page.model, &SelectionPageFixture::Model::sgMatchInfoMeasuredAmbient);
    // Reading screen 1's profile copies its targets onto the run for screen 0 and reports each
    // value through the spies above.
    page.model->onMatchDisplay(SecondName);

    QVERIFY(page.branch.settingsMatched);
    QVERIFY(!page.branch.showSettingsPages);
    // The white is taken over as measured XYZ rather than as a named white point.
    QCOMPARE(page.branch.whitePoint(), WHITE_POINT_XYZ);
    QVERIFY(!page.branch.isNativeLuminance());
    PatchMeasurementData target;
    QVERIFY(page.branch.whitePointValue(target));
    // The profile's white is the lab display calibrated to D65 at 110 cd/m2.
    QVERIFY2(qAbs(target.Y - 110.0) < 5.5, qPrintable(QString::number(target.Y)));
    const double sum = target.X + target.Y + target.Z;
    // Chromaticity is X/sum and Y/sum. For D65 with Y = 110, X is about 104.6 and Z about 119.8,
    // giving x = 0.3127 and y = 0.3290, each allowed 0.01 of error. The luminance check above
    // allows 5 percent of 110.
    QVERIFY2(qAbs(target.X / sum - 0.3127) < 0.01 && qAbs(target.Y / sum - 0.3290) < 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(target.X / sum).arg(target.Y / sum)));
    QCOMPARE(page.branch.targetLuminance(), target.Y);
    QVERIFY(page.branch.doFlareCorrection());
    QVERIFY(page.branch.printSimulation());

    QCOMPARE(white.size(), 1);
    // Each component is cut to an integer by the qint64 conversion, e.g. X = 104.6, Y = 110.0, Z =
    // 119.8 gives "104, 110, 119 (XYZ)".
    QCOMPARE(
        white.at(0).at(0).toString(),
        QStringLiteral("%1, %2, %3 (XYZ)").arg(qint64(target.X)).arg(qint64(target.Y)).arg(qint64(target.Z)));
    QCOMPARE(luminance.at(0).at(0).toDouble(), target.Y);
    QCOMPARE(flare.at(0).at(0).toBool(), true);
    QCOMPARE(optimisation.at(0).at(0).toBool(), true);
    QCOMPARE(ambient.at(0).at(0).toDouble(), page.branch.ambientLux);
    // Ambient counts as measured exactly when the copied lux is positive.
    QCOMPARE(page.branch.ambientMeasured, page.branch.ambientLux > 0.0);
    // The profile of the display being calibrated is named after it, by the final naming rule.
    QVERIFY2(page.branch.profileFileName.startsWith(FirstName + QLatin1Char('_')),
             qPrintable(page.branch.profileFileName));
    QVERIFY(page.branch.profileFileName.endsWith(QLatin1String(".icc")));
    QCOMPARE(page.branch.profilePath, ProfileFileUtility::profileFilePath(page.branch.profileFileName));

    // Switching matching off gives the display back its own, fresh run.
    page.model->onMatchDisplay(QString());
    QVERIFY(!page.branch.settingsMatched);
    QVERIFY(page.branch.showSettingsPages);
    QVERIFY(!page.branch.ambientMeasured);
    QCOMPARE(page.branch.deviceName, FirstName);
    QCOMPARE(page.branch.monitorIndex(), 0);
    QCOMPARE(page.branch.profileFileName, QStringLiteral("Atelier Display_D65.icc"));
    // Both displays are still listed after unmatching, so the page can offer them again.
    QCOMPARE(page.branch.monitors.size(), 2);
}

void tst_DisplaySelectionPage::matchThatCannotBeReadLeavesTheTargetsUnmatched()
{
    // No profile is built here, so neither display has anything to match against.
    SelectionPageFixture page;
    QSignalSpy white(page.model, &SelectionPageFixture::Model::sgMatchInfoWhitePoint);
    QSignalSpy summary(page.model, &SelectionPageFixture::Model::sgMatchInfo);
    // No profile is active on either display.
    page.model->onMatchDisplay(SecondName);
    QVERIFY(!page.branch.settingsMatched);
    QVERIFY(page.branch.showSettingsPages);
    // The white-point signal still fires once, with an empty string, so a shown field is cleared
    // rather than left stale.
    QCOMPARE(white.size(), 1);
    QVERIFY(white.at(0).at(0).toString().isEmpty());
    QVERIFY(summary.at(0).at(0).toString().contains(QLatin1String("Error retrieving data")));
    // A name absent from the display list also leaves the run unmatched.
    page.model->onMatchDisplay(QStringLiteral("Nowhere"));
    QVERIFY(!page.branch.settingsMatched);
}

void tst_DisplaySelectionPage::projectorRunOffersNoMatch()
{
    // Screen 1 has an active profile, yet a projector run must offer nothing. The list signal
    // still fires once, with an empty list.
    QVERIFY(!profileLabDisplay(1, false, false).isEmpty());
    SelectionPageFixture page{MONITOR_TYPE_PROJECTOR};
    QSignalSpy matchable(page.model, &SelectionPageFixture::Model::sgMatchableDisplays);
    page.model->onPageShown(PageNext);
    QCOMPARE(matchable.size(), 1);
    QVERIFY(matchable.at(0).at(0).toStringList().isEmpty());
}

void tst_DisplaySelectionPage::unknownDisplayLeavesTheBranchAlone()
{
    SelectionPageFixture page;
    QSignalSpy recalculations(page.model, &SelectionPageFixture::Model::sgRecalculatePageNumbers);
    // A name that no entry in the monitor list carries is logged as an error. Deviceme, index,
    // file name and page numbering all stay as they were.
    page.model->onDisplaySelected(QStringLiteral("Unplugged Display"));
    QVERIFY(page.logger.lines.contains(
        QStringLiteral("ERROR Selected Monitor could not be found in MonitorInfo list")));
    QCOMPARE(page.branch.deviceName, FirstName);
    QCOMPARE(page.branch.monitorIndex(), 0);
    QCOMPARE(page.branch.profileFileName, QStringLiteral("Atelier Display_D65.icc"));
    QCOMPARE(recalculations.size(), 0);
}

// Duplicate names are made unique in the model's monitor list.
void tst_DisplaySelectionPage::equalNamesBecomeUnique()
{
    CapturingLogger logger;
    DeviceProfileRecordManager records;
    // The records and logger are declared before the fixture, so the fixture is destroyed first
    // and never sees them gone.
    auto* list = new FixedDisplayList(&records, &logger,
                                      {{QStringLiteral("A"), QStringLiteral("A")},
                                       {QStringLiteral("A"), QStringLiteral("A")},
                                       {QStringLiteral("B"), QStringLiteral("B")},
                                       {QStringLiteral("Other"), QStringLiteral("B")}});
    SelectionPageFixture page{MONITOR_TYPE_LCD, list};
    QStringList shown;
    QStringList names;
    for (const MonitorInfo* info : page.model->monitorList()) {
        shown << info->monitorDisplayName;
        names << info->monitorName;
    }
    // Expected display names for the four entries, in order: the second "A" and the second "B"
    // each get a suffix, "(2)" and "(3)" respectively.
    QCOMPARE(shown, (QStringList{"A", "A(2)", "B", "B(3)"}));
    // A suffix reaches the name only where the names were equal too.
    QCOMPARE(names, (QStringList{"A", "A(2)", "B", "Other"}));
    QCOMPARE(tilesOf(page).size(), 4);
}

void tst_DisplaySelectionPage::unnamedDisplaysAreChosenOneByOne()
{
    CapturingLogger logger;
    DeviceProfileRecordManager records;
    // The internal names are empty, so only the display names tell the two entries apart.
    auto* list = new FixedDisplayList(
        &records, &logger,
        {{QString(), QStringLiteral("Display 1")}, {QString(), QStringLiteral("Display 2")}});
    SelectionPageFixture page{MONITOR_TYPE_LCD, list};
    const QList<DisplayMonitorNameWidget*> tiles = tilesOf(page);
    QCOMPARE(tiles.size(), 2);
    QRadioButton* second = radioOf(tiles.at(1));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
    // The click picks the entry by the shown name "Display 2", and the branch takes that name and
    // index 1.
    QCOMPARE(page.branch.deviceName, QStringLiteral("Display 2"));
    QCOMPARE(page.branch.monitorIndex(), 1);
    QVERIFY(tiles.at(1)->isRadioChecked());
}

void tst_DisplaySelectionPage::fourDisplaysFillTheFirstColumnFirst()
{
    CapturingLogger logger;
    DeviceProfileRecordManager records;
    auto* list = new FixedDisplayList(
        &records, &logger, {{"North", "North"}, {"East", "East"}, {"South", "South"}, {"West", "West"}});
    SelectionPageFixture page{MONITOR_TYPE_LCD, list};
    const QList<DisplayMonitorNameWidget*> tiles = tilesOf(page);
    QCOMPARE(tiles.size(), 4);
    auto* layout = qobject_cast<QGridLayout*>(page.view->form().deviceListPanel->layout());
    QVERIFY(layout);
    // Expected cells as (row, column): the first three tiles fill column 0 downwards, and the
    // fourth starts column 1 at row 0.
    const QList<QPair<int, int>> cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    for (int i = 0; i < tiles.size(); ++i) {
        // The -1 starting values match no expected cell, so any position left unset fails the
        // comparison.
        int row = -1;
        int column = -1;
        int rowSpan = 0;
        int columnSpan = 0;
        layout->getItemPosition(layout->indexOf(tiles.at(i)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(qMakePair(row, column), cells.at(i));
    }
}

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, because the platform plugin is chosen then.
    // The config file supplies the two offscreen screens initTestCase requires, and the path is
    // built from the TANDREL_TEST_DATA_DIR macro.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-two-displays.json");
    QApplication app(argc, argv);
    tst_DisplaySelectionPage test;
    // qExec runs initTestCase once, then init before every test slot, and for the data-driven test
    // init runs before each row.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DisplaySelectionPage.moc"
