/*
 * Tests for the printer profiling branch's data record and the small models built around it. A
 * helper fills a record with every field moved off its reset value. The tests then check the
 * default state, what a reset through the base class clears or keeps, and that copies and
 * assignments are independent. They also check that the profile worker copies its inputs before it
 * runs. Table-driven cases cover the page flavour chosen from spot mode and pass, the dial model's
 * exit positions, and the calibration page model in both passes.
 */
#include "IProfileCreation.h"
#include "PrintCalibrationPageModel.h"
#include "PrintPageFlavor.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "ProfileCreateThread.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps an RGB triple in a patch so chart and spot lists can be written inline; later checks
// compare patches through their color member.
PatchInfo patch(int red, int green, int blue)
{
    return PatchInfo(QColor(red, green, blue));
}

// A printer run's state as the pages leave it: everything set away from its reset value.
PrinterBranchData afterSpotRun()
{
    PrinterBranchData data;
    data.selected = true;
    data.firstBranch = true;
    data.lastBranch = true;
    data.branchActive = true;
    data.stepIndex = 4;
    data.stepCount = 9;
    data.deviceName = QStringLiteral("Proof_CMYK");
    data.profileFileName = QStringLiteral("Proof_CMYK_Matte.icc");
    data.profilePath = QStringLiteral("/profiles/Proof_CMYK_Matte.icc");
    data.profileCreationDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Set to 30 rather than the -1 default so the copy test can tell a copied value from a reset
    // one.
    data.reminderDays = 30;
    data.deviceSupported = 0;
    data.printerType = PRINTER_CMYK;
    data.paperType = QStringLiteral("Matte");
    data.patchesPerColumn = 12;
    // Two first-chart patches and one second-chart patch give different counts, 2 and 1, which the
    // copy and worker tests look for.
    data.firstChartPatches = {patch(1, 2, 3), patch(4, 5, 6)};
    data.referencePatches = {patch(1, 2, 3)};
    data.validationPassed = true;
    data.firstChartPrinted = true;
    data.secondChartPrinted = true;
    data.newProfile = false;
    data.spotMode = true;
    data.secondChartPatches = {patch(7, 8, 9)};
    // Three spot colours with the last one pure blue, so the reset test can check that both the
    // count and the order survive.
    data.spotColors = {patch(200, 0, 0), patch(0, 200, 0), patch(0, 0, 200)};
    data.profileNotes = QStringLiteral("Canson Baryta");
    return data;
}

// Records what a profile job was given, on the worker thread.
class CreationProbe : public IProfileCreation
{
public:
    // The other entry points return false and leave the probe's fields untouched, so a call to any
    // of them instead of the optimized CMYK one fails the count checks.
    bool createCMYKProfile(QList<PatchInfo>, QString const&) override { return false; }
    bool createRGBProfile(QList<PatchInfo>, QString const&) override { return false; }
    bool createOptimizedCMYKProfile(QList<PatchInfo> first, QList<PatchInfo> second,
                                    QString const& path) override
    {
        firstCount = first.size();
        secondCount = second.size();
        profilePath = path;
        return true;
    }
    bool createOptimizedRGBProfile(QList<PatchInfo>, QList<PatchInfo>, QString const&) override
    {
        return false;
    }

    // -1 means the optimized CMYK call never ran; any non-negative size shows it did.
    qsizetype firstCount = -1;
    qsizetype secondCount = -1;
    QString profilePath;
};

} // namespace

class tst_PrinterBranchData : public QObject
{
    Q_OBJECT

private slots:
    void newObjectIsReset()
    {
        const PrinterBranchData data;
        QCOMPARE(data.printerType, PRINTER_NONE);
        QCOMPARE(data.paperType, QString(""));
        QCOMPARE(data.patchesPerColumn, 10);
        QVERIFY(data.firstChartPatches.isEmpty());
        QVERIFY(data.referencePatches.isEmpty());
        QVERIFY(data.secondChartPatches.isEmpty());
        QVERIFY(data.spotColors.isEmpty());
        QVERIFY(data.newProfile);
        QVERIFY(!data.validationPassed);
        QVERIFY(!data.firstChartPrinted);
        QVERIFY(!data.secondChartPrinted);
        QVERIFY(!data.spotMode);
        QCOMPARE(data.branchName, QStringLiteral("Profile My Printer"));
        QCOMPARE(data.stepIndex, -1);
        QCOMPARE(data.reminderDays, -1);
        QVERIFY(!data.firstBranch);
        QVERIFY(!data.lastBranch);
    }

    // Reset through the base, as the photo menu does: the run is cleared, the spot colours and the
    // selection, position, creation time and instrument stay.
    void resetKeepsSpotColours()
    {
        PrinterBranchData data = afterSpotRun();
        // Reset is reached through a base-class reference; the checks below split the fields into
        // those cleared and those kept.
        static_cast<BaseWizardBranchData&>(data).reset();
        QCOMPARE(data.spotColors.size(), 3);
        QCOMPARE(data.spotColors.at(2).color, QColor(0, 0, 200));
        QCOMPARE(data.printerType, PRINTER_NONE);
        QCOMPARE(data.paperType, QString(""));
        QCOMPARE(data.patchesPerColumn, 10);
        QVERIFY(data.firstChartPatches.isEmpty());
        QVERIFY(data.referencePatches.isEmpty());
        QVERIFY(data.secondChartPatches.isEmpty());
        QVERIFY(!data.validationPassed);
        QVERIFY(!data.firstChartPrinted);
        QVERIFY(!data.secondChartPrinted);
        QVERIFY(data.newProfile);
        QVERIFY(!data.spotMode);
        QVERIFY(!data.branchActive);
        QCOMPARE(data.stepIndex, -1);
        QCOMPARE(data.stepCount, -1);
        QCOMPARE(data.reminderDays, -1);
        QVERIFY(data.deviceName.isEmpty());
        QVERIFY(data.profileFileName.isEmpty());
        QVERIFY(data.profilePath.isEmpty());
        QVERIFY(data.profileNotes.isEmpty());
        // Selection, first and last branch flags, creation date and deviceSupported keep the
        // values afterSpotRun gave them.
        QVERIFY(data.selected);
        QVERIFY(data.firstBranch);
        QVERIFY(data.lastBranch);
        QCOMPARE(data.profileCreationDate, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(data.deviceSupported, 0);
        QCOMPARE(data.branchName, QStringLiteral("Profile My Printer"));
    }

    // A copy (the record store's) holds every field by value: changing either side leaves the other.
    void copyHoldsItsOwnValues()
    {
        PrinterBranchData original = afterSpotRun();
        PrinterBranchData copy(original);
        QCOMPARE(copy.printerType, PRINTER_CMYK);
        QCOMPARE(copy.paperType, QStringLiteral("Matte"));
        QCOMPARE(copy.patchesPerColumn, 12);
        QCOMPARE(copy.firstChartPatches.size(), 2);
        QCOMPARE(copy.secondChartPatches.size(), 1);
        QCOMPARE(copy.spotColors.size(), 3);
        QVERIFY(copy.spotMode && !copy.newProfile && copy.validationPassed);
        QCOMPARE(copy.profilePath, original.profilePath);
        QCOMPARE(copy.reminderDays, 30);

        // Resetting and clearing the original after the copy must leave the copy's lists at 2 and
        // 3 entries.
        original.reset();
        original.spotColors.clear();
        QCOMPARE(copy.firstChartPatches.size(), 2);
        QCOMPARE(copy.spotColors.size(), 3);
        // The copy's first patch is changed and then assigned into a fresh record. The copy's list
        // is then cleared, so (9,9,9) surviving shows that the assigned record holds a list of its
        // own.
        copy.firstChartPatches[0].color = QColor(9, 9, 9);
        PrinterBranchData assigned;
        assigned = copy;
        copy.firstChartPatches.clear();
        QCOMPARE(assigned.firstChartPatches.at(0).color, QColor(9, 9, 9));
    }

    // The two-pass worker copies type, both charts and the path when it starts; later changes to the
    // branch data do not reach the job.
    void profileWorkerTakesCopies()
    {
        PrinterBranchData data = afterSpotRun();
        CreationProbe probe;
        ProfileCreateThread worker(&probe, nullptr);
        QSignalSpy done(&worker, &ProfileCreateThread::sgProfileCreationComplete);
        // The changes that follow come right after the start, while the job may still be running;
        // the probe must still see counts 2 and 1 and the original path.
        worker.startCreateOptimizedProfileThread(data);
        data.firstChartPatches.clear();
        data.secondChartPatches.append(patch(1, 1, 1));
        data.profilePath = QStringLiteral("/elsewhere.icc");
        // After the thread stops, QTRY_COMPARE spins the event loop until its timeout so a queued
        // completion signal can still be delivered.
        worker.waitForThreadStop();
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(done.at(0).at(0).toBool());
        QCOMPARE(probe.firstCount, 2);
        QCOMPARE(probe.secondCount, 1);
        QCOMPARE(probe.profilePath, QStringLiteral("/profiles/Proof_CMYK_Matte.icc"));
    }

    void pageFlavor_data()
    {
        QTest::addColumn<bool>("spotMode");
        QTest::addColumn<bool>("secondPass");
        QTest::addColumn<int>("flavor");
        // Spot mode gives flavour 0 whatever the pass; otherwise the pass alone picks 1 or 2.
        QTest::newRow("spot, first pass") << true << false << 0;
        QTest::newRow("spot, second pass") << true << true << 0;
        QTest::newRow("first chart") << false << false << 1;
        QTest::newRow("second chart") << false << true << 2;
    }
    void pageFlavor()
    {
        QFETCH(bool, spotMode);
        QFETCH(bool, secondPass);
        QFETCH(int, flavor);
        QCOMPARE(int(printPageFlavor(spotMode, secondPass)), flavor);
    }

    void dialModel()
    {
        PrinterDialModel dial;
        QCOMPARE(dial.getCalibrationAllowedExitPositions(), QList<DeviceDialPosition>{DIAL_POSITION_MEASURE});
        QCOMPARE(int(dial.getAmbientAllowedExitPosition()), 0);
    }

    void calibrationPageModel_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("secondPass");
        // Adds two rows for each integer from PagePrevious to PageBranchStart inclusive, one per
        // pass.
        for (int action = PagePrevious; action <= PageBranchStart; ++action) {
            QTest::addRow("action %d, first pass", action) << action << false;
            QTest::addRow("action %d, second pass", action) << action << true;
        }
    }
    void calibrationPageModel()
    {
        QFETCH(int, action);
        QFETCH(bool, secondPass);
        PrinterBranchData data;
        // A default record, so the expected title is the default branch name that newObjectIsReset
        // checks.
        PrintCalibrationPageModel model(data, secondPass);
        QVERIFY(model.shouldShowPage(PageAction(action)));
        QCOMPARE(model.getBranchTitle(), QStringLiteral("Profile My Printer"));
        // The measurement device and exit position are expected to be the same in both passes.
        QCOMPARE(model.getMeasurementDevice(), DEVICE_TANDREL);
        QCOMPARE(model.getCalibrationAllowedExitPositions(), DIAL_POSITION_MEASURE);
    }
};

// QTEST_MAIN supplies main and runs every private slot in order. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_PrinterBranchData)
#include "tst_PrinterBranchData.moc"
