// Printer profiling through the adapter, the service and the profile workers, on the real colour library
// and the lab printer.
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "IProfileCreation.h"
#include "IProfileTargetGeneration.h"
#include "PrinterBranchData.h"
#include "ProfileCreateThread.h"
#include "ProfileSDKWrapper.h"
#include "ProfileTargetGenerateThread.h"
#include "ProfileUtility.h"
#include "VirtualPrinter.h"
#include "ZqColor.h"
#include "support/DisplayTestDoubles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Patches measured through the lab printer.
QList<PatchInfo> measured(const VirtualPrinter& printer, QList<PatchInfo> patches)
{
    // Gives each patch the Lab value that the lab printer produces for its device colour. The list
    // is taken by value, so the caller's list is not changed.
    for (PatchInfo& patch : patches) {
        const CieLab lab = printer.trueLab(patch.color);
        PatchMeasurementData data;
        data.L = lab.L;
        data.a = lab.a;
        data.b = lab.b;
        patch.setMeasuredColor(data);
    }
    return patches;
}

// Creates one library colour per vector, using the vector's length as its channel count. The
// caller frees them with releaseColorRefList.
QList<ZqColor*> colours(const QList<QVector<double>>& values, ZqColorSpace space)
{
    QList<ZqColor*> list;
    PRStatus status = kPRStatus_Success;
    for (const QVector<double>& v : values) {
        list << ZqColorCreate(v.data(), static_cast<int32_t>(v.size()), space, nullptr, &status);
    }
    return list;
}

// Records which creation ran.
class CreationProbe : public IProfileCreation
{
public:
    bool createCMYKProfile(QList<PatchInfo>, QString const& path) override { return record("cmyk", path); }
    bool createRGBProfile(QList<PatchInfo>, QString const& path) override { return record("rgb", path); }
    bool createOptimizedCMYKProfile(QList<PatchInfo>, QList<PatchInfo>, QString const&) override
    {
        return record("cmyk2");
    }
    bool createOptimizedRGBProfile(QList<PatchInfo>, QList<PatchInfo>, QString const&) override
    {
        return record("rgb2");
    }
    QStringList calls;
    QStringList paths;
    int delayMs = 0;

private:
    // Sleeps before recording, so a job stays running for delayMs before it shows up in calls.
    bool record(const char* name, QString const& path = QString())
    {
        QThread::msleep(static_cast<unsigned long>(delayMs));
        calls << QString::fromLatin1(name);
        paths << path;
        return true;
    }
};

// A second-chart generator that takes its time and answers with as many patches as it was given.
class SlowTargetGeneration : public IProfileTargetGeneration
{
public:
    QList<PatchInfo> getReferenceValues(int*, bool) override { return {}; }
    QList<PatchInfo> getOptimizedReferenceValues(QList<PatchInfo> firstPass, bool) override
    {
        QThread::msleep(150);
        return firstPass;
    }
    QList<PatchInfo> generateSpotColorCorrecionPatches(QString const&, QString const&,
                                                       QList<PatchMeasurementData> const&, bool,
                                                       int*) override
    {
        return {};
    }
    QList<PatchMeasurementData> extractColorsFromImage(QString const&, int) override { return {}; }
};

} // namespace

class tst_PrinterProfiling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every test writes its profiles into m_dir.
        QVERIFY(m_dir.isValid());
        m_settings = BrondoSettings::getInstance();
    }

    void firstCharts_data()
    {
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("CMYK") << true;
        QTest::newRow("RGB") << false;
    }
    void firstCharts()
    {
        QFETCH(bool, cmyk);
        int count = -1;
        // The first chart has 50 patches, reports the same count through the pointer, follows the
        // requested colour model, and carries no Lab yet.
        const QList<PatchInfo> chart = m_utility.getReferenceValues(&count, cmyk);
        QCOMPARE(count, 50);
        QCOMPARE(chart.size(), 50);
        QCOMPARE(chart.first().color.spec(), cmyk ? QColor::Cmyk : QColor::Rgb);
        QVERIFY(!chart.first().measuredColor.isLabDataAvailable());
    }

    // The failing steps of two-pass creation write their line and make nothing.
    void twoPassFailures_data()
    {
        QTest::addColumn<QList<QVector<double>>>("references");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty first pass") << QList<QVector<double>>{} << QString();
        QTest::newRow("five coordinates") << QList<QVector<double>>{{10, 20, 30, 40, 50}}
                                          << QStringLiteral("Failed: kZqColorSpace_Unknown");
    }
    void twoPassFailures()
    {
        QFETCH(QList<QVector<double>>, references);
        QFETCH(QString, line);
        CapturingLogger log;
        ProfileSDKWrapper adapter(&log, nullptr);
        // The same references and Lab values serve as both first and second pass.
        const QList<ZqColor*> refs = colours(references, kZqColorSpace_Device5);
        QList<QVector<double>> labs;
        for (int i = 0; i < references.size(); ++i) {
            // One neutral Lab value per reference, so the reference and measurement counts match.
            labs << QVector<double>{50, 0, 0};
        }
        const QList<ZqColor*> lab = colours(labs, kZqColorSpace_CIELab);
        const QString path = m_dir.filePath(QStringLiteral("fail.icc"));
        QVERIFY(!adapter.createOptimizedPrinterProfile(refs, lab, refs, lab, path.toUtf8().constData(),
                                                       int(refs.size()), int(refs.size()), false));
        QCOMPARE(log.lines, line.isEmpty() ? QStringList() : QStringList{line});
        // A failed creation must leave no file at the path.
        QVERIFY(!QFile::exists(path));
        adapter.releaseColorRefList(refs);
        adapter.releaseColorRefList(lab);
    }

    // Too few patches: the library's failed status is a failed creation.
    void onePassHonoursStatus()
    {
        const VirtualPrinter printer{PrinterDescription{}};
        int count = 0;
        // Only the first 5 patches of the CMYK chart, measured through the lab printer. With so
        // few patches the creation must report failure.
        const QList<PatchInfo> few = measured(printer, m_utility.getReferenceValues(&count, true).mid(0, 5));
        QVERIFY(!m_utility.createCMYKProfile(few, m_dir.filePath(QStringLiteral("few.icc"))));
    }

    // A null profile is never reported as one of this application's profiles.
    void nullProfileIsNotOurs() { QVERIFY(!m_adapter.isTandrelProfile(nullptr)); }

    // Two charts through the lab printer make a profile that keeps both charts' patches exactly.
    void labTwoPassProfile_data()
    {
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("CMYK") << true;
        QTest::newRow("RGB") << false;
    }
    void labTwoPassProfile()
    {
        QFETCH(bool, cmyk);
        const VirtualPrinter printer{PrinterDescription{}};
        int count = 0;
        const QList<PatchInfo> first = measured(printer, m_utility.getReferenceValues(&count, cmyk));
        // The second chart is built from the measured first one. It must not be empty and has at
        // most 50 patches.
        const QList<PatchInfo> second = measured(printer, m_utility.getOptimizedReferenceValues(first, cmyk));
        QVERIFY(!second.isEmpty());
        QVERIFY(second.size() <= 50);
        const QString path = m_dir.filePath(cmyk ? QStringLiteral("cmyk.icc") : QStringLiteral("rgb.icc"));
        QVERIFY(cmyk ? m_utility.createOptimizedCMYKProfile(first, second, path)
                     : m_utility.createOptimizedRGBProfile(first, second, path));

        // Opening the written file shows a printer-class profile in the requested colour model
        // that is recognised as this application's own.
        _ZqProfile* profile = m_adapter.openProfile(path.toUtf8().constData());
        QVERIFY(profile);
        QVERIFY(m_adapter.isTandrelProfile(profile));
        QCOMPARE(m_adapter.getProfileDeviceClass(profile), QStringLiteral("prtr"));
        QCOMPARE(m_adapter.getProfileColorSpace(profile), cmyk ? PRINTER_CMYK : PRINTER_RGB);
        m_adapter.releaseProfile(profile);

        // The stored patches come back as the first chart followed by the second, in order. Model,
        // device colour, L and b must match exactly.
        const QList<PatchInfo> stored = m_utility.extractMeasuredData(path, !cmyk);
        const QList<PatchInfo> all = first + second;
        QCOMPARE(stored.size(), all.size());
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(stored[i].color.spec(), all[i].color.spec());
            QCOMPARE(stored[i].color, all[i].color);
            QCOMPARE(stored[i].measuredColor.L, all[i].measuredColor.L);
            QCOMPARE(stored[i].measuredColor.b, all[i].measuredColor.b);
        }
    }

    void createWorkerSignalsOncePerStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("twoPass");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("result");
        QTest::newRow("CMYK one pass") << int(PRINTER_CMYK) << false << QStringLiteral("cmyk") << true;
        QTest::newRow("RGB one pass") << int(PRINTER_RGB) << false << QStringLiteral("rgb") << true;
        QTest::newRow("CMYK two pass") << int(PRINTER_CMYK) << true << QStringLiteral("cmyk2") << true;
        QTest::newRow("RGB two pass") << int(PRINTER_RGB) << true << QStringLiteral("rgb2") << true;
        QTest::newRow("no printer") << int(PRINTER_NONE) << true << QString() << false;
    }
    void createWorkerSignalsOncePerStart()
    {
        QFETCH(int, type);
        QFETCH(bool, twoPass);
        QFETCH(QString, call);
        QFETCH(bool, result);
        CreationProbe probe;
        ProfileCreateThread worker(&probe, nullptr);
        QSignalSpy spy(&worker, &ProfileCreateThread::sgProfileCreationComplete);
        // Each start is followed by waitForThreadStop, so two runs give exactly two signals.
        for (int run = 0; run < 2; ++run) {
            if (twoPass) {
                PrinterBranchData data;
                data.printerType = PrinterType(type);
                data.profilePath = QStringLiteral("p.icc");
                worker.startCreateOptimizedProfileThread(data);
            } else {
                worker.startCreateProfileThread(PrinterType(type), {}, QStringLiteral("p.icc"));
            }
            worker.waitForThreadStop();
        }
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), result);
        // A printer type of none calls no creation method and signals false; every other row calls
        // its method once per run.
        QCOMPARE(probe.calls, (call.isEmpty() ? QStringList() : QStringList{call, call}));
    }

    // A start while a job runs is neither dropped nor allowed to change the running job.
    void createStartsWhileRunningAreQueued()
    {
        CreationProbe probe;
        // Keeps the first job busy for 150 ms, so the next two starts arrive while it is running.
        probe.delayMs = 150;
        ProfileCreateThread worker(&probe, nullptr);
        QSignalSpy spy(&worker, &ProfileCreateThread::sgProfileCreationComplete);
        worker.startCreateProfileThread(PRINTER_CMYK, {}, QStringLiteral("first.icc"));
        // Waiting until the worker runs ensures the second start really overlaps the first job.
        QTRY_VERIFY(worker.isRunning());
        worker.startCreateProfileThread(PRINTER_RGB, {}, QStringLiteral("second.icc"));
        PrinterBranchData third;
        third.printerType = PRINTER_NONE;
        third.profilePath = QStringLiteral("third.icc");
        worker.startCreateOptimizedProfileThread(third);
        // All three starts signal. Calls and paths follow start order, so the later starts neither
        // changed nor replaced the first job.
        QTRY_COMPARE(spy.count(), 3);
        worker.waitForThreadStop();
        QCOMPARE(probe.calls, (QStringList{QStringLiteral("cmyk"), QStringLiteral("rgb")}));
        QCOMPARE(probe.paths, (QStringList{QStringLiteral("first.icc"), QStringLiteral("second.icc")}));
        // The queued job with no printer type fails.
        QCOMPARE(spy.at(2).at(0).toBool(), false);
        // No fourth signal arrives within 300 ms.
        QVERIFY(!spy.wait(300));
        QCOMPARE(spy.count(), 3);
    }

    void targetStartsWhileRunningAreQueued()
    {
        SlowTargetGeneration generation;
        ProfileTargetGenerateThread worker(&generation, nullptr);
        QSignalSpy spy(&worker, &ProfileTargetGenerateThread::sgCreateOptimizePatchesComplete);
        // Two starts of 3 and 5 patches are answered in start order, which the payload sizes show.
        worker.startCreateOptimizePatchesThread(PRINTER_CMYK, QList<PatchInfo>(3));
        worker.startCreateOptimizePatchesThread(PRINTER_RGB, QList<PatchInfo>(5));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<QList<PatchInfo>>().size(), 3);
        QCOMPARE(spy.at(1).at(0).value<QList<PatchInfo>>().size(), 5);
        worker.waitForThreadStop();
    }

    // A display job that fails, then a printer job on the same worker: the printer job builds the printer
    // profile, not the earlier display one.
    void displayAndPrinterJobsKeptApart()
    {
        CreationProbe probe;
        ProfileCreateThread worker(&probe, nullptr);
        QSignalSpy spy(&worker, &ProfileCreateThread::sgProfileCreationComplete);
        // A display run without a target: no parameters, no display-profile object.
        DisplayBranchData display(nullptr, nullptr);
        display.profilePath = m_dir.filePath("d.icc");
        worker.startCreateDisplayProfileThread(display);
        worker.waitForThreadStop();
        // The printer job that follows on the same worker calls only the CMYK creation and signals
        // true.
        worker.startCreateProfileThread(PRINTER_CMYK, {}, m_dir.filePath("p.icc"));
        worker.waitForThreadStop();
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QCOMPARE(probe.calls, QStringList{QStringLiteral("cmyk")});
        QVERIFY(!QFile::exists(m_dir.filePath("d.icc")));
    }

    void targetWorkerSignalsOncePerStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("empty");
        QTest::newRow("CMYK") << int(PRINTER_CMYK) << false;
        QTest::newRow("none") << int(PRINTER_NONE) << true;
        QTest::newRow("CMYK, empty first chart") << int(PRINTER_CMYK) << true;
    }
    void targetWorkerSignalsOncePerStart()
    {
        QFETCH(int, type);
        QFETCH(bool, empty);
        const VirtualPrinter printer{PrinterDescription{}};
        int count = 0;
        QList<PatchInfo> first;
        // Only this row leaves the first chart empty. The other rows measure the full CMYK chart
        // through the lab printer.
        if (QByteArray(QTest::currentDataTag()) != "CMYK, empty first chart") {
            first = measured(printer, m_utility.getReferenceValues(&count, true));
        }
        // Uses the real ProfileUtility. A printer type of none, or an empty first chart, yields an
        // empty second chart.
        ProfileTargetGenerateThread worker(&m_utility, nullptr);
        QSignalSpy spy(&worker, &ProfileTargetGenerateThread::sgCreateOptimizePatchesComplete);
        worker.startCreateOptimizePatchesThread(PrinterType(type), first);
        worker.waitForThreadStop();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QList<PatchInfo>>().isEmpty(), empty);
    }

private:
    // The members are declared in dependency order. m_utility needs m_adapter and m_log, and
    // m_adapter needs m_log, so both are constructed before m_utility.
    QTemporaryDir m_dir;
    CapturingLogger m_log;
    ProfileSDKWrapper m_adapter{&m_log, nullptr};
    // Set in initTestCase.
    BrondoSettings* m_settings = nullptr;
    ProfileUtility m_utility{&m_adapter, &m_log, BrondoSettings::getInstance(), nullptr};
};

QTEST_MAIN(tst_PrinterProfiling)
#include "tst_PrinterProfiling.moc"
