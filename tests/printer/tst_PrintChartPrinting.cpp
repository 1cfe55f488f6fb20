// Printing a test chart where the user meets it: the chart page in the main window, the print settings over
// a CUPS server of the test's own, a server that hangs, one that hangs after the queue lookup or part-way
// through the job, a queue that is gone and a temporary folder that is not ours.
#include "ChartPrintSettingsView.h"
#include "ChartPrintWorker.h"
#include "Customization.h"
#include "FirstChartPage.h"
#include "HangingCupsFront.h"
#include "LogFile.h"
#include "ModalAnswer.h"
#include "PrintChartPageView.h"
#include "PrintPatchesUtility.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrinterPageTree.h"
#include "PrivateCupsServer.h"
#include "PrivateTempFolder.h"
#include "SilentServer.h"
#include "TestChartPrint.h"
#include "WizardStepPaneFooter.h"

#include "ChartLayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPageSize>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cups/ipp.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString SetupStandIn = QStringLiteral("SetupStandIn");
// A server that reads what it is sent slowly: the chart's document takes longer than a print's wait.
constexpr int SLOW_READ_BYTES = 16384;
constexpr std::chrono::milliseconds SLOW_READ_EVERY{20};
// The queue's lookup and the print settings' questions (the queues, the queue's driver file) come before the
// job's calls.
constexpr int JOB_LOOKUP_CONNECTION = 4;
// The job's first calls answer slowly, some 3.5 seconds each on an idle machine, 7 of the print's 10
// together: the job's lookup (some 1.1 KB) at 320 bytes a second, the printer list (some 2.3 KB) at 640. The
// job still starts on a busy machine. A wait per call, even the lookup's own 5 seconds, would add them to the
// silent call's whole wait and end far past the bound below.
const HangingCupsFront::Pace SLOW_JOB_LOOKUP{0, 32, std::chrono::milliseconds(100)};
const HangingCupsFront::Pace SLOW_PRINTER_LIST{0, 64, std::chrono::milliseconds(100)};
// A lookup slowed less, for a print that must reach its upload on a busy machine: its answers take some 2
// seconds, part of the print's wait.
const HangingCupsFront::Pace SLOWER_JOB_LOOKUP{0, 96, std::chrono::milliseconds(160)};
// For the work between the calls (the chart turned into PostScript) and the watch's look, on a loaded
// machine.
constexpr int PRINT_BOUND_SLACK_MS = 3000;
// Past the requests, what a client sends is a document: from there the server reads it slowly (at 1 KB a
// second here), or answers a byte at a time.
constexpr qint64 PAST_THE_REQUESTS = 16384;
const HangingCupsFront::Pace READING_1_KB{128, 0, std::chrono::milliseconds(125), PAST_THE_REQUESTS};
const HangingCupsFront::Pace TRICKLING_AFTER_THE_DOCUMENT{0, 1, std::chrono::milliseconds(100),
                                                          PAST_THE_REQUESTS};
// The job's connection comes after the queue's lookup, the print settings' questions, the job's lookup and
// the printer list.
constexpr int JOB_CONNECTION = 6;
// Past the requests and the start of the document, one more piece and then nothing for minutes: the print
// gives the upload up. What the print had sent when it hung up reaches the server after all.
const HangingCupsFront::Pace STOPS_READING_THE_DOCUMENT{4096, 0, std::chrono::minutes(5), PAST_THE_REQUESTS,
                                                        true};
// The questions after an upload given up arrive a little later than the end of its connection.
const HangingCupsFront::Pace SLOW_QUESTIONS{32, 0, std::chrono::milliseconds(50)};
// The longest the window may take to answer while a print waits: a busy machine delays timers by tens of
// milliseconds, a call to the print server on the window's thread holds it for seconds.
constexpr qint64 WINDOW_ANSWER_BOUND_MS = 1000;

// What the test saw of the print settings.
struct DialogSeen
{
    bool shown = false;
    QString printer;
};

// Asks the GUI thread from a thread of its own, over and over, and keeps the longest wait for its answer.
class AnswerProbe
{
public:
    AnswerProbe()
        : mThread([this] {
              while (!mStop) {
                  auto answered = std::make_shared<std::promise<void>>();
                  std::future<void> answer = answered->get_future();
                  QElapsedTimer timer;
                  timer.start();
                  QMetaObject::invokeMethod(
                      qApp, [answered] { answered->set_value(); }, Qt::QueuedConnection);
                  while (!mStop &&
                         answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                  }
                  mLongest = std::max<qint64>(mLongest, timer.elapsed());
                  // The next probe a little later; stop() wakes this at once.
                  std::unique_lock<std::mutex> lock(mMutex);
                  mWake.wait_for(lock, std::chrono::milliseconds(10), [this] { return mStop.load(); });
              }
          })
    {
    }
    ~AnswerProbe() { stop(); }
    // Ms.
    qint64 stop()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
        return mLongest;
    }

private:
    std::mutex mMutex;
    std::condition_variable mWake;
    std::atomic<bool> mStop{false};
    std::atomic<qint64> mLongest{0};
    std::thread mThread;
};

// Keeps every core of the machine busy while it lives, as other programs do on a loaded machine.
class BusyMachine
{
public:
    BusyMachine()
    {
        for (int i = 0; i < 2 * std::max(1, QThread::idealThreadCount()); ++i) {
            mThreads.emplace_back([this] {
                std::uint64_t work = 0;
                while (!mStop.load(std::memory_order_relaxed))
                    work = work * 6364136223846793005ULL + 1;
                mWork += work;
            });
        }
    }
    ~BusyMachine()
    {
        mStop = true;
        for (std::thread& thread : mThreads)
            thread.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mWork{0};
    std::vector<std::thread> mThreads;
};

} // namespace

class tst_PrintChartPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printDialogAccepted_data();
    void printDialogAccepted();
    void printDialogDismissed();
    void chartIsLaidOutForTheChosenSheet_data();
    void chartIsLaidOutForTheChosenSheet();
    void silentServerIsReportedOnThePage();
    void serverHangingAfterTheLookupLeavesTheWindowAnswering();
    void serverHangingDuringTheJobIsReportedInTime_data();
    void serverHangingDuringTheJobIsReportedInTime();
    void chartCountsAsPrintedOnlyWhenTheServerTookIt_data();
    void chartCountsAsPrintedOnlyWhenTheServerTookIt();
    void jobLeftIncompleteIsCancelled();
    void uploadGivenUpLeavesNoDocumentToPrint_data();
    void uploadGivenUpLeavesNoDocumentToPrint();
    void jobCancelledDuringTheUploadIsNotPrinted();
    void chartWhoseAnswerCameLateCountsByItsJob_data();
    void chartWhoseAnswerCameLateCountsByItsJob();
    void jobWhoseCreationWasNotAnsweredIsCancelled();
    void jobOfAServerRestartedDuringTheUploadIsCancelled();
    void slowServerTakesTheChartWhileItReads_data();
    void slowServerTakesTheChartWhileItReads();
    void longUploadShowsItsProgress();
    void stoppedPrinterIsToldOnThePage();
    void tricklingServerIsReportedInTime_data();
    void tricklingServerIsReportedInTime();
    void paperListShowsTheQueuesOwnNames();
    void chosenPaperGoesToTheJobByTheQueuesName_data();
    void chosenPaperGoesToTheJobByTheQueuesName();
    void pageCanBeLeftWhileWaiting_data();
    void pageCanBeLeftWhileWaiting();
    void vanishedQueueIsReportedOnThePage();
    void foreignTemporaryFolderIsReportedOnThePage_data();
    void foreignTemporaryFolderIsReportedOnThePage();

private:
    PrintChartPageView* showChartPage(const QString& printer, PrinterType type, int patches = 30);
    // Confirms the print-driver settings and starts the print, as the user does.
    void pressPrint(PrintChartPageView* view);
    // Prints from the chart page of the CMYK PostScript printer, the print settings confirmed as they open;
    // the page, null when the settings did not open.
    PrintChartPageView* printOnProofPrinter(std::shared_ptr<DialogSeen> seen);
    // The same on another printer.
    PrintChartPageView* printOn(const QString& printer, PrinterType type, std::shared_ptr<DialogSeen> seen);
    // Starts cups and prints on its PostScript printer through a front that reads the chart slowly, until the
    // server has made the job and the page waits for the upload: the page, null when that did not come.
    PrintChartPageView* printThroughSlowReader(PrivateCupsServer& cups);
    // Answers the print settings once they open: choose sets them up, then Print is pressed.
    static void answerPrintSettings(std::shared_ptr<DialogSeen> seen,
                                    std::function<void(ChartPrintSettingsView*)> choose = {});
    static QStringList chartFiles() { return QDir(PrivateTempFolder::path()).entryList(QDir::Files); }
    bool nextEnabled() const
    {
        return mRig->wizard->footer() && mRig->wizard->footer()->nextButton()->isEnabled();
    }
    bool backEnabled() const
    {
        return mRig->wizard->footer() && mRig->wizard->footer()->previousButton()->isEnabled();
    }
    static bool waiting(PrintChartPageView* view) { return view->form().barPrintProgress->isVisible(); }
    static QString message(PrintChartPageView* view)
    {
        return view->form().lblPrintMessage->isVisible() ? view->form().lblPrintMessage->text() : QString();
    }

    std::unique_ptr<PrivateCupsServer> mServer;
    std::unique_ptr<CupsServerEnvironment> mEnvironment;
    std::unique_ptr<PrinterLabRig> mRig;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<PrinterPageTreeFactory> mBuilder;
    std::unique_ptr<HangingCupsFront> mSlowReader;
    std::unique_ptr<CupsServerEnvironment> mSlowReaderEnvironment;
};

void tst_PrintChartPrinting::initTestCase()
{
    mServer = std::make_unique<PrivateCupsServer>();
    if (!mServer->start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(mServer->error())));
}

void tst_PrintChartPrinting::init()
{
    mEnvironment = std::make_unique<CupsServerEnvironment>(mServer->socketPath());
    mRig = std::make_unique<PrinterLabRig>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceSupported = DEVICE_TANDREL;
}

void tst_PrintChartPrinting::cleanup()
{
    mRig.reset();
    mBuilder.reset();
    mData.reset();
    // Every print step that went off the GUI thread has ended.
    QTRY_COMPARE_WITH_TIMEOUT(ChartPrintWorker::liveCount(), 0, 60000);
    mSlowReaderEnvironment.reset();
    mSlowReader.reset();
    mEnvironment.reset();
}

PrintChartPageView* tst_PrintChartPrinting::showChartPage(const QString& printer, PrinterType type,
                                                          int patches)
{
    return showFirstChartPage(*mRig, *mData, mBuilder, SetupStandIn, printer, type, patches);
}

void tst_PrintChartPrinting::pressPrint(PrintChartPageView* view)
{
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(view->form().btnPrint, Qt::LeftButton);
}

PrintChartPageView* tst_PrintChartPrinting::printOnProofPrinter(std::shared_ptr<DialogSeen> seen)
{
    return printOn(QStringLiteral("Proof_CMYK"), PRINTER_CMYK, seen);
}

PrintChartPageView* tst_PrintChartPrinting::printOn(const QString& printer, PrinterType type,
                                                    std::shared_ptr<DialogSeen> seen)
{
    PrintChartPageView* view = showChartPage(printer, type);
    if (!view)
        return nullptr;
    pressPrint(view);
    answerPrintSettings(seen);
    return QTest::qWaitFor([seen] { return seen->shown; }, 20000) ? view : nullptr;
}

PrintChartPageView* tst_PrintChartPrinting::printThroughSlowReader(PrivateCupsServer& cups)
{
    if (!cups.start()) {
        qWarning("%s", qPrintable(cups.error()));
        return nullptr;
    }
    mSlowReader = std::make_unique<HangingCupsFront>(cups.socketPath(), std::numeric_limits<int>::max());
    mSlowReader->setPace({SLOW_READ_BYTES, 0, SLOW_READ_EVERY});
    if (!mSlowReader->isListening())
        return nullptr;
    mSlowReaderEnvironment = std::make_unique<CupsServerEnvironment>(mSlowReader->path());
    PrintChartPageView* view = printOnProofPrinter(std::make_shared<DialogSeen>());
    const bool made = view && QTest::qWaitFor([&cups] { return cups.jobIds().size() == 1; }, 30000);
    return made && waiting(view) ? view : nullptr;
}

void tst_PrintChartPrinting::answerPrintSettings(std::shared_ptr<DialogSeen> seen,
                                                 std::function<void(ChartPrintSettingsView*)> choose)
{
    answerNextModal([seen, choose](QWidget* modal) {
        auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
        if (!dialog)
            return;
        seen->shown = true;
        seen->printer = dialog->form().cbPrinter->currentText();
        if (choose)
            choose(dialog);
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    });
}

void tst_PrintChartPrinting::printDialogAccepted_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QByteArray>("format");
    // The name as the printer list gave it may differ from the queue's in letter case only.
    QTest::newRow("CMYK chart on a PostScript printer")
        << QStringLiteral("proof_cmyk") << int(PRINTER_CMYK) << QStringLiteral("Proof_CMYK")
        << QByteArray("postscript");
    QTest::newRow("RGB chart on a raw queue") << QStringLiteral("Raw_Queue") << int(PRINTER_RGB)
                                              << QStringLiteral("Raw_Queue") << QByteArray("application/pdf");
}

// The print settings open with the page's printer preselected; what the user sets there goes with the job,
// and the job asks the print system for no colour management.
void tst_PrintChartPrinting::printDialogAccepted()
{
    QFETCH(QString, printer);
    QFETCH(int, type);
    QFETCH(QString, queue);
    QFETCH(QByteArray, format);
    PrintChartPageView* view = showChartPage(printer, PrinterType(type));
    QVERIFY(view);
    QVERIFY(!nextEnabled());
    const int jobsBefore = int(mServer->jobIds().size());

    auto seen = std::make_shared<DialogSeen>();
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(waiting(view), 10000);
    QVERIFY(!view->form().btnPrint->isEnabled());
    answerNextModal([seen](QWidget* modal) {
        auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
        if (!dialog)
            return;
        seen->shown = true;
        seen->printer = dialog->form().cbPrinter->currentText();
        // Two copies and the driver's glossy paper, as a user sets them.
        dialog->form().sbCopies->setValue(2);
        for (auto* option : dialog->form().grpOptions->findChildren<QComboBox*>()) {
            if (option->accessibleName() == QLatin1String("Paper Type"))
                option->setCurrentIndex(option->findText(QStringLiteral("Glossy Photo Paper")));
        }
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
    QCOMPARE(seen->printer, queue);

    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 5000);
    QCOMPARE(message(view), QString());
    QVERIFY(view->form().btnPrint->isEnabled());

    const QMap<QByteArray, QByteArray> job = mServer->jobAttributes(mServer->jobIds().last());
    QVERIFY2(job.value("job-printer-uri").endsWith("/printers/" + queue.toUtf8()),
             job.value("job-printer-uri").constData());
    QCOMPARE(job.value("cm-calibration"), QByteArray("true"));
    QCOMPARE(job.value("copies"), QByteArray("2"));
    QCOMPARE(job.value("media"), QByteArray("iso_a4_210x297mm"));
    // Only the PostScript printer's driver offers a paper type.
    QCOMPARE(job.value("MediaType"), QByteArray(queue == QLatin1String("Proof_CMYK") ? "Glossy" : ""));
    const QByteArray documentFormat = job.value("document-format-supplied", job.value("document-format"));
    QVERIFY2(documentFormat.contains(format), documentFormat.constData());
    // The chart files are gone.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(PrivateTempFolder::path()).entryList(QDir::Files).size(), 0, 10000);
}

void tst_PrintChartPrinting::chartIsLaidOutForTheChosenSheet_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("sheet");
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    const QString cmyk = QStringLiteral("Proof_CMYK");
    QTest::newRow("A4") << cmyk << int(PRINTER_CMYK) << cmyk << QStringLiteral("A4") << false << a4;
    QTest::newRow("Letter on an A4 queue")
        << cmyk << int(PRINTER_CMYK) << cmyk << QStringLiteral("US Letter") << false << letter;
    QTest::newRow("A4 landscape") << cmyk << int(PRINTER_CMYK) << cmyk << QStringLiteral("A4") << true
                                  << a4.transposed();
    // Another printer of the page's colour type.
    QTest::newRow("another queue, Letter landscape")
        << QStringLiteral("Photo_RGB") << int(PRINTER_RGB) << QStringLiteral("Raw_Queue")
        << QStringLiteral("Letter") << true << letter.transposed();
}

// The chart is laid out for the paper, orientation and printer chosen in the print settings: the job's
// document, rendered by Ghostscript, is that sheet, and every patch of every column lies whole on it.
void tst_PrintChartPrinting::chartIsLaidOutForTheChosenSheet()
{
    QFETCH(QString, printer);
    QFETCH(int, type);
    QFETCH(QString, queue);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, sheet);
    const QString ghostscript = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (ghostscript.isEmpty())
        QSKIP("Ghostscript is not installed (Debian package ghostscript)");
    // More patches than a sheet's width holds in one column.
    PrintChartPageView* view = showChartPage(printer, PrinterType(type), 40);
    QVERIFY(view);
    const int jobsBefore = int(mServer->jobIds().size());
    auto seen = std::make_shared<DialogSeen>();
    pressPrint(view);
    answerNextModal([seen, queue, paper, landscape](QWidget* modal) {
        auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
        if (!dialog)
            return;
        const Ui_ChartPrintSettings& form = dialog->form();
        const int printer = form.cbPrinter->findText(queue);
        form.cbPrinter->setCurrentIndex(printer);
        emit form.cbPrinter->activated(printer);
        // The chosen printer's driver file is read before its papers are offered.
        (void)QTest::qWaitFor(
            [&form] { return !form.lblRefusal->text().startsWith(QStringLiteral("Reading ")); }, 10000);
        form.cbPaper->setCurrentIndex(form.cbPaper->findText(paper, Qt::MatchStartsWith));
        form.cbOrientation->setCurrentIndex(landscape ? 1 : 0);
        seen->shown = true;
        seen->printer = form.cbPaper->currentText();
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
    QVERIFY2(seen->printer.startsWith(paper), qPrintable(seen->printer));
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const int job = mServer->jobIds().last();
    QVERIFY(mServer->jobAttributes(job).value("job-printer-uri").endsWith("/printers/" + queue.toUtf8()));

    // The document as the printer gets it, at 36 pixels per inch (half a pixel per point).
    const QString document =
        QDir(mServer->spoolFolder()).filePath(QStringLiteral("d%1-001").arg(job, 5, 10, QLatin1Char('0')));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(document).size() > 0, 10000);
    QTemporaryDir folder;
    const QString rendered = folder.filePath(QStringLiteral("page.png"));
    QProcess gs;
    gs.start(ghostscript,
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r36"),
              QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
              QStringLiteral("-sOutputFile=") + rendered, document});
    QVERIFY(gs.waitForFinished(60000));
    QCOMPARE(gs.exitCode(), 0);
    const QImage page(rendered);
    QVERIFY(!page.isNull());
    const QSize expected = (sheet / 2.0).toSize();
    QVERIFY2(qAbs(page.width() - expected.width()) <= 1 && qAbs(page.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

    // Each patch's centre, from the chart's corner (bottom left, y up) to the rendered sheet; a landscape
    // sheet holds the portrait chart turned a quarter to the left.
    const QSizeF portrait = landscape ? sheet.transposed() : sheet;
    const int columns = ChartLayout::columnsPerPage(portrait.width());
    for (int n = 0; n < qMin(40, columns * ChartLayout::PATCHES_PER_COLUMN); ++n) {
        const QPointF centre = ChartLayout::patchCentre(n);
        const QPointF onSheet = landscape
                                    ? QPointF(portrait.height() - centre.y(), portrait.width() - centre.x())
                                    : QPointF(centre.x(), portrait.height() - centre.y());
        const QPoint pixel = (onSheet / 2.0).toPoint();
        QVERIFY2(QRect(QPoint(0, 0), page.size()).contains(pixel), qPrintable(QString::number(n)));
        QVERIFY2(page.pixelColor(pixel) != Qt::white,
                 qPrintable(QStringLiteral("patch %1 is not on the sheet").arg(n + 1)));
    }
}

// A dismissed print dialog prints nothing, says nothing and leaves Next as it was.
void tst_PrintChartPrinting::printDialogDismissed()
{
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    const int jobsBefore = int(mServer->jobIds().size());
    auto seen = std::make_shared<DialogSeen>();
    pressPrint(view);
    answerNextModal([seen](QWidget* modal) {
        auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
        if (!dialog)
            return;
        seen->shown = true;
        seen->printer = dialog->form().cbPrinter->currentText();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
    QCOMPARE(seen->printer, QStringLiteral("Proof_CMYK"));
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 10000);
    WizardTestDriver::settle();
    QCOMPARE(int(mServer->jobIds().size()), jobsBefore);
    QVERIFY(!nextEnabled());
    QCOMPARE(message(view), QString());
    QVERIFY(view->form().btnPrint->isEnabled());
    QCOMPARE(QDir(PrivateTempFolder::path()).entryList(QDir::Files).size(), 0);
}

// A print server that takes the connection and never answers: the page says it waits, stays usable, and
// then says that the server does not answer.
void tst_PrintChartPrinting::silentServerIsReportedOnThePage()
{
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    CupsServerEnvironment server(silent.address());
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(waiting(view), 10000);
    QVERIFY(silent.waitForClient(10000));
    QVERIFY(view->form().lblPrintWaiting->isVisible());
    QVERIFY(!view->form().btnPrint->isEnabled());
    QVERIFY(backEnabled());
    QVERIFY(!nextEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 4 * CupsPrintQueue::QUERY_TIMEOUT_MS);
    QVERIFY2(message(view).contains(QStringLiteral("The print server does not answer")),
             qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    QVERIFY(view->form().btnPrint->isEnabled());
    QVERIFY(!logLinesContaining(Customization::instance()->applicationName + QStringLiteral("Logger.txt"),
                                QStringLiteral("The print server does not answer"))
                 .isEmpty());
}

// A print server that answers the queue lookup and then hangs: the print settings are asked off the GUI
// thread, so the window keeps answering throughout; the page says that the server does not answer, and
// Back works.
void tst_PrintChartPrinting::serverHangingAfterTheLookupLeavesTheWindowAnswering()
{
    HangingCupsFront front(mServer->socketPath());
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    AnswerProbe probe;
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(waiting(view), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(front.connections() >= 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 4 * CupsPrintQueue::QUERY_TIMEOUT_MS);
    const qint64 longest = probe.stop();
    QVERIFY2(longest < WINDOW_ANSWER_BOUND_MS,
             qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(longest)));
    QVERIFY2(message(view).contains(QStringLiteral("does not answer")), qPrintable(message(view)));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!nextEnabled());
    QVERIFY(backEnabled());
    QVERIFY(mRig->wizard->back());
    QCOMPARE(mRig->wizard->pageName(), SetupStandIn);
}

void tst_PrintChartPrinting::serverHangingDuringTheJobIsReportedInTime_data()
{
    // Connections that reach the server: the queue's lookup and the print settings' questions come first.
    QTest::addColumn<int>("passed");
    // The pages go while the job waits, as when the program ends.
    QTest::addColumn<bool>("pagesGo");
    QTest::newRow("silent from the job's lookup") << 3 << false;
    QTest::newRow("silent from the printer list") << 4 << false;
    QTest::newRow("silent from sending the job") << 5 << false;
    QTest::newRow("pages gone while sending the job waits") << 5 << true;
}

// A server that answers the print settings and then goes silent while the job is under way: the job's
// calls together, those answered slowly before and the silent one, wait one bounded time, the page says that
// the server does not answer, and no chart file is left behind; pages that go while the job waits take the
// chart files with them at once.
void tst_PrintChartPrinting::serverHangingDuringTheJobIsReportedInTime()
{
    QFETCH(int, passed);
    QFETCH(bool, pagesGo);
    HangingCupsFront front(mServer->socketPath(), passed);
    // The calls before the silent one answer, slowly, so that they spend most of the print's wait.
    front.setPace(SLOW_JOB_LOOKUP, JOB_LOOKUP_CONNECTION, JOB_LOOKUP_CONNECTION);
    front.setPace(SLOW_PRINTER_LIST, JOB_LOOKUP_CONNECTION + 1, JOB_LOOKUP_CONNECTION + 1);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(front.connections() > passed, 60000);
    QVERIFY(waiting(view));
    if (pagesGo) {
        QVERIFY(!chartFiles().isEmpty());
        QVERIFY(ChartPrintWorker::liveCount() > 0);
        mRig.reset();
        mBuilder.reset();
        QTRY_COMPARE_WITH_TIMEOUT(chartFiles(), QStringList(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ChartPrintWorker::liveCount(), 0, 2 * CupsPrintQueue::PRINT_TIMEOUT_MS);
        QCOMPARE(chartFiles(), QStringList());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    const HangingCupsFront::Clock::time_point reported = HangingCupsFront::Clock::now();
    // Timed from the job's first call: the chart is laid out before it, at no cost to the print's wait.
    const std::optional<HangingCupsFront::Clock::time_point> begun = front.takenAt(JOB_LOOKUP_CONNECTION);
    QVERIFY(begun);
    // The front sees the silent call given up on a thread of its own.
    QTRY_VERIFY_WITH_TIMEOUT(front.givenUpAt(passed + 1).has_value(), 5000);
    const HangingCupsFront::Clock::time_point givenUp = *front.givenUpAt(passed + 1);
    const auto ms = [](HangingCupsFront::Clock::duration span) {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
    };
    // One wait for the whole print, up to the silent call given up: a wait per call would add the slow
    // calls' time to the silent one's.
    QVERIFY2(ms(givenUp - *begun) < CupsPrintQueue::PRINT_TIMEOUT_MS + PRINT_BOUND_SLACK_MS,
             qPrintable(QStringLiteral("%1 ms").arg(ms(givenUp - *begun))));
    // Told on the page after at most the question for what became of a job, on a connection of its own.
    QVERIFY2(ms(reported - *begun) <
                 CupsPrintQueue::PRINT_TIMEOUT_MS + CupsPrintQueue::CANCEL_TIMEOUT_MS + PRINT_BOUND_SLACK_MS,
             qPrintable(QStringLiteral("%1 ms").arg(ms(reported - *begun))));
    QVERIFY2(message(view).contains(QStringLiteral("The print server does not answer")),
             qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    QVERIFY(view->form().btnPrint->isEnabled());
    QCOMPARE(chartFiles(), QStringList());
}

void tst_PrintChartPrinting::chartCountsAsPrintedOnlyWhenTheServerTookIt_data()
{
    // The server's largest request; none for no limit.
    QTest::addColumn<QByteArray>("limit");
    // The server reads all of the document, then refuses it in its answer.
    QTest::addColumn<bool>("refusedInTheAnswer");
    // What the page says; empty for a chart printed.
    QTest::addColumn<QString>("refusal");
    QTest::newRow("refused as too large")
        << QByteArray("64K") << false << QStringLiteral("Request Entity Too Large");
    QTest::newRow("refused after it was read whole")
        << QByteArray() << true << QStringLiteral("client-error-not-possible");
    QTest::newRow("taken") << QByteArray() << false << QString();
}

// A server that reads the document slowly: the chart counts as printed only once the server has answered
// that it took it; a refusal, during the upload or in the answer to the whole document, is told on the page
// with the server's reason, and the job made for the chart is not left on the server.
void tst_PrintChartPrinting::chartCountsAsPrintedOnlyWhenTheServerTookIt()
{
    QFETCH(QByteArray, limit);
    QFETCH(bool, refusedInTheAnswer);
    QFETCH(QString, refusal);
    PrivateCupsServer cups;
    cups.setMaxRequestSize(limit);
    if (!cups.start())
        QFAIL(qPrintable(cups.error()));
    HangingCupsFront front(cups.socketPath(), std::numeric_limits<int>::max());
    front.setPace({SLOW_READ_BYTES, 0, SLOW_READ_EVERY});
    if (refusedInTheAnswer)
        front.setAnswerStatus(IPP_STATUS_ERROR_NOT_POSSIBLE, PAST_THE_REQUESTS);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 120000);
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    const QMap<QByteArray, QByteArray> job = cups.jobAttributes(jobs.first());
    if (refusal.isEmpty()) {
        QCOMPARE(message(view), QString());
        QVERIFY(nextEnabled());
        // The server had the whole document when the page said printed: to its last line.
        QVERIFY2(!job.value("job-state-reasons").contains("job-incoming"), job.value("job-state-reasons"));
        QFile document(QDir(cups.spoolFolder())
                           .filePath(QStringLiteral("d%1-001").arg(jobs.first(), 5, 10, QLatin1Char('0'))));
        QVERIFY2(document.open(QIODevice::ReadOnly), qPrintable(document.fileName()));
        QVERIFY(document.size() > 1024);
        QVERIFY(document.seek(document.size() - 64));
        QVERIFY2(document.readAll().trimmed().endsWith("%%EOF"), qPrintable(document.fileName()));
        return;
    }
    QVERIFY2(message(view).contains(refusal), qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    QVERIFY(view->form().btnPrint->isEnabled());
    // Behind the front the server itself printed what the front refused.
    if (!refusedInTheAnswer)
        QTRY_COMPARE_WITH_TIMEOUT(cups.jobAttributes(jobs.first()).value("job-state"), QByteArray("canceled"),
                                  10000);
}

// A server that answers the job's creation and then stops reading its document: the page says that the
// server does not answer, and the job is cancelled over a connection of its own, not left on the server.
void tst_PrintChartPrinting::jobLeftIncompleteIsCancelled()
{
    // The job's connection, after the queue's lookup, the print settings' questions, the job's lookup and
    // the printer list; the one after it, for cancelling, is answered.
    const int jobConnection = 6;
    HangingCupsFront front(mServer->socketPath(), jobConnection + 1);
    // Its first read takes the job's creation, the next comes far too late for the document.
    front.setPace({4096, 0, std::chrono::minutes(5)}, jobConnection, jobConnection);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    const QList<int> jobsBefore = mServer->jobIds();
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    QVERIFY2(message(view).contains(QStringLiteral("The print server does not answer")),
             qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    const QList<int> jobs = mServer->jobIds();
    QCOMPARE(jobs.size(), jobsBefore.size() + 1);
    QCOMPARE(mServer->jobAttributes(jobs.last()).value("job-state"), QByteArray("canceled"));
}

void tst_PrintChartPrinting::uploadGivenUpLeavesNoDocumentToPrint_data()
{
    // The chart's file is cut short while it goes up; else the server stops reading it.
    QTest::addColumn<bool>("fileCutShort");
    // The machine is busy with other work meanwhile.
    QTest::addColumn<bool>("loaded");
    QTest::newRow("server stops reading") << false << false;
    QTest::newRow("server stops reading on a loaded machine") << false << true;
    QTest::newRow("chart file cut short while it goes up") << true << false;
    QTest::newRow("chart file cut short on a loaded machine") << true << true;
}

// The upload of the chart ends before its last byte: the server stops reading it, or the chart's file is cut
// short meanwhile. The document is not ended, so the server never takes what it got as a whole document to
// print; the job is cancelled and the page says that the chart was not printed.
void tst_PrintChartPrinting::uploadGivenUpLeavesNoDocumentToPrint()
{
    QFETCH(bool, fileCutShort);
    QFETCH(bool, loaded);
    PrivateCupsServer cups;
    std::unique_ptr<BusyMachine> busy = loaded ? std::make_unique<BusyMachine>() : nullptr;
    PrintChartPageView* view = nullptr;
    std::unique_ptr<HangingCupsFront> front;
    std::unique_ptr<CupsServerEnvironment> server;
    if (fileCutShort) {
        view = printThroughSlowReader(cups);
        QVERIFY(view);
        const QStringList charts =
            QDir(PrivateTempFolder::path()).entryList({QStringLiteral("chart-*")}, QDir::Files);
        QCOMPARE(charts.size(), 1);
        QVERIFY(QFile::resize(QDir(PrivateTempFolder::path()).filePath(charts.first()), 8192));
    } else {
        if (!cups.start())
            QFAIL(qPrintable(cups.error()));
        front = std::make_unique<HangingCupsFront>(cups.socketPath(), std::numeric_limits<int>::max());
        front->setPace(STOPS_READING_THE_DOCUMENT, JOB_CONNECTION, JOB_CONNECTION);
        front->setPace(SLOW_QUESTIONS, JOB_CONNECTION + 1);
        QVERIFY(front->isListening());
        server = std::make_unique<CupsServerEnvironment>(front->path());
        view = printOnProofPrinter(std::make_shared<DialogSeen>());
        QVERIFY(view);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 120000);
    busy.reset();
    QVERIFY2(message(view).contains(QStringLiteral("not printed")), qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(cups.jobAttributes(jobs.first()).value("job-state"), QByteArray("canceled"),
                              10000);
    // Without a document: nothing of the chart was taken to be printed.
    QCOMPARE(cups.jobAttributes(jobs.first()).value("number-of-documents"), QByteArray("0"));
}

// The job is cancelled on the server while its chart goes up, and the server still answers the upload as
// taken: the page says that the chart was not printed.
void tst_PrintChartPrinting::jobCancelledDuringTheUploadIsNotPrinted()
{
    PrivateCupsServer cups;
    PrintChartPageView* view = printThroughSlowReader(cups);
    QVERIFY(view);
    const int job = cups.jobIds().first();
    QVERIFY(cups.cancelJob(job));
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 120000);
    QVERIFY2(message(view).contains(QStringLiteral("not printed")), qPrintable(message(view)));
    QVERIFY(!nextEnabled());
    QVERIFY(view->form().btnPrint->isEnabled());
    QCOMPARE(cups.jobAttributes(job).value("job-state"), QByteArray("canceled"));
}

void tst_PrintChartPrinting::chartWhoseAnswerCameLateCountsByItsJob_data()
{
    // held: the queue holds the jobs it takes, so the job waits in it with its document; told: what the page
    // then says.
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("told");
    QTest::newRow("printed") << false << QString();
    QTest::newRow("waiting in the queue")
        << true
        << QStringLiteral(
               "The print system took the chart for \"Proof_CMYK\". It waits in the queue to be printed.");
}

// The server takes the document, but its answer to the document trickles past the print's wait: the job's
// own state decides, so the chart counts as printed, printing or waiting in the queue, and is not cancelled.
void tst_PrintChartPrinting::chartWhoseAnswerCameLateCountsByItsJob()
{
    QFETCH(bool, held);
    QFETCH(QString, told);
    std::unique_ptr<PrivateCupsServer> holding;
    PrivateCupsServer* cups = mServer.get();
    if (held) {
        holding = std::make_unique<PrivateCupsServer>();
        holding->holdJobs(QStringLiteral("Proof_CMYK"));
        if (!holding->start())
            QFAIL(qPrintable(holding->error()));
        cups = holding.get();
    }
    HangingCupsFront front(cups->socketPath(), std::numeric_limits<int>::max());
    front.setPace(TRICKLING_AFTER_THE_DOCUMENT);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    const QList<int> jobsBefore = cups->jobIds();
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    QVERIFY2(!message(view).contains(QStringLiteral("not printed")), qPrintable(message(view)));
    if (!told.isEmpty())
        QCOMPARE(message(view), told);
    QVERIFY(nextEnabled());
    const QList<int> jobs = cups->jobIds();
    QCOMPARE(jobs.size(), jobsBefore.size() + 1);
    const QByteArray state = cups->jobAttributes(jobs.last()).value("job-state");
    QVERIFY2(state != "canceled", state);
    if (held)
        QCOMPARE(state, QByteArray("pending-held"));
}

// The server creates the job but its answer trickles past the print's wait: the job, left without its
// document, is found and cancelled. A job of the same name and user that another program left without a
// document stays.
void tst_PrintChartPrinting::jobWhoseCreationWasNotAnsweredIsCancelled()
{
    // After the queue's lookup, the print settings' questions, the job's lookup and the printer list.
    const int jobConnection = 6;
    HangingCupsFront front(mServer->socketPath(), std::numeric_limits<int>::max());
    front.setPace({0, 1, std::chrono::milliseconds(100)}, jobConnection, jobConnection);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    const int others = mServer->createJob(QStringLiteral("Proof_CMYK"), "Test Chart");
    QVERIFY(others > 0);
    const auto removeOthers = qScopeGuard([this, others] { mServer->cancelJob(others); });
    const QList<int> jobsBefore = mServer->jobIds();
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    QVERIFY2(message(view).contains(QStringLiteral("The print server does not answer")),
             qPrintable(message(view)));
    const QList<int> jobs = mServer->jobIds();
    QCOMPARE(jobs.size(), jobsBefore.size() + 1);
    QTRY_COMPARE_WITH_TIMEOUT(mServer->jobAttributes(jobs.last()).value("job-state"), QByteArray("canceled"),
                              10000);
    QVERIFY(jobs.last() != others);
    const QByteArray othersState = mServer->jobAttributes(others).value("job-state");
    QVERIFY2(othersState.startsWith("pending"), othersState.constData());
}

// The server restarts while the chart goes up, and answers again within the print's wait: the job it kept
// without the document is cancelled.
void tst_PrintChartPrinting::jobOfAServerRestartedDuringTheUploadIsCancelled()
{
    PrivateCupsServer cups;
    PrintChartPageView* view = printThroughSlowReader(cups);
    QVERIFY(view);
    cups.stop();
    QVERIFY2(cups.start(), qPrintable(cups.error()));
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    QVERIFY(message(view).contains(QStringLiteral("not printed")));
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(cups.jobAttributes(jobs.first()).value("job-state"), QByteArray("canceled"),
                              10000);
}

void tst_PrintChartPrinting::slowServerTakesTheChartWhileItReads_data()
{
    // How fast the server reads the chart past the requests.
    QTest::addColumn<int>("kbPerSecond");
    QTest::newRow("read at 10 KB a second") << 10;
    // The socket's buffers (some 200 KB) take the whole chart at once: the server reads them for some 16
    // seconds, far longer than what is left of the print's wait, far less than the upload is given.
    QTest::newRow("held whole by the socket's buffers, read at 5 KB a second") << 5;
}

// A server that reads the chart (a PDF of some 100 KB) slowly, longer than the print's wait, after a slow
// lookup spent part of it: the upload counts by what the server has read, not by what the socket's buffers
// took, and is given its own wait; the chart is printed.
void tst_PrintChartPrinting::slowServerTakesTheChartWhileItReads()
{
    QFETCH(int, kbPerSecond);
    HangingCupsFront front(mServer->socketPath(), std::numeric_limits<int>::max());
    front.setPace(SLOWER_JOB_LOOKUP, JOB_LOOKUP_CONNECTION, JOB_LOOKUP_CONNECTION);
    front.setPace({kbPerSecond * 1024 / 10, 0, std::chrono::milliseconds(100), PAST_THE_REQUESTS});
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    const QList<int> jobsBefore = mServer->jobIds();
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOn(QStringLiteral("Raw_Queue"), PRINTER_RGB, seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 120000);
    QCOMPARE(message(view), QString());
    QVERIFY(nextEnabled());
    const QList<int> jobs = mServer->jobIds();
    QCOMPARE(jobs.size(), jobsBefore.size() + 1);
    QVERIFY(mServer->jobAttributes(jobs.last()).value("job-state") != "canceled");
}

// A chart that takes minutes to go up: the page shows how much of it the server has taken, and that moves.
// Leaving the page ends it.
void tst_PrintChartPrinting::longUploadShowsItsProgress()
{
    HangingCupsFront front(mServer->socketPath(), std::numeric_limits<int>::max());
    front.setPace(READING_1_KB);
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QProgressBar* bar = view->form().barPrintProgress;
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->maximum() > 0, 30000);
    const int first = bar->value();
    const QString of = QStringLiteral(" of %1 KB").arg(bar->maximum());
    QVERIFY2(view->form().lblPrintWaiting->text().contains(QString::number(first) + of),
             qPrintable(view->form().lblPrintWaiting->text()));
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > first, 30000);
    QVERIFY(waiting(view));
    QVERIFY2(view->form().lblPrintWaiting->text().contains(QString::number(bar->value()) + of),
             qPrintable(view->form().lblPrintWaiting->text()));
}

// A queue whose printer is stopped takes the job and holds it: the page says that the chart waits until the
// printer is started.
void tst_PrintChartPrinting::stoppedPrinterIsToldOnThePage()
{
    PrivateCupsServer cups;
    cups.stopQueue(QStringLiteral("Proof_CMYK"));
    if (!cups.start())
        QFAIL(qPrintable(cups.error()));
    CupsServerEnvironment server(cups.socketPath());
    auto seen = std::make_shared<DialogSeen>();
    PrintChartPageView* view = printOnProofPrinter(seen);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 60000);
    QVERIFY2(message(view).contains(QStringLiteral("\"Proof_CMYK\" is stopped")), qPrintable(message(view)));
    QVERIFY2(message(view).contains(QStringLiteral("until the printer is started")),
             qPrintable(message(view)));
    QVERIFY(nextEnabled());
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(cups.jobAttributes(jobs.first()).value("job-state"), QByteArray("pending"));
}

void tst_PrintChartPrinting::tricklingServerIsReportedInTime_data()
{
    // Connections answered at once before the server trickles: the queue's lookup and the print settings'
    // questions come first.
    QTest::addColumn<int>("passed");
    QTest::newRow("trickling from the queue's lookup") << 0;
    QTest::newRow("trickling from the print settings' question") << 1;
    QTest::newRow("trickling from the queue's driver file") << 2;
    QTest::newRow("trickling from the job") << 3;
}

// A server that trickles its answers, a byte at a time, is given up as one that does not answer: an answer
// that has not arrived whole within the bound counts as none.
void tst_PrintChartPrinting::tricklingServerIsReportedInTime()
{
    QFETCH(int, passed);
    HangingCupsFront front(mServer->socketPath(), passed);
    front.setLaterPace({0, 1, std::chrono::milliseconds(100)});
    QVERIFY(front.isListening());
    CupsServerEnvironment server(front.path());
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    const bool dialog = passed >= 3;
    auto seen = std::make_shared<DialogSeen>();
    QElapsedTimer clock;
    clock.start();
    pressPrint(view);
    if (dialog) {
        answerPrintSettings(seen);
        QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
        clock.restart();
    }
    QTRY_VERIFY_WITH_TIMEOUT(front.connections() > passed, 20000);
    // Each answer trickles for far longer than this.
    const qint64 bound = 2 * CupsPrintQueue::PRINT_TIMEOUT_MS;
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 3 * bound);
    QVERIFY2(clock.elapsed() < bound, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QVERIFY2(message(view).contains(QStringLiteral("The print server does not answer")),
             qPrintable(message(view)));
    QCOMPARE(seen->shown, dialog);
    QVERIFY(!nextEnabled());
    QVERIFY(view->form().btnPrint->isEnabled());
}

// The paper list names the queue's papers as its driver does: a borderless variant of a size apart from
// the plain one, and a photo size by its own name.
void tst_PrintChartPrinting::paperListShowsTheQueuesOwnNames()
{
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    auto papers = std::make_shared<QStringList>();
    pressPrint(view);
    answerNextModal([papers](QWidget* modal) {
        auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
        if (!dialog)
            return;
        for (int i = 0; i < dialog->form().cbPaper->count(); ++i)
            *papers << dialog->form().cbPaper->itemText(i);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!papers->isEmpty(), 20000);
    QCOMPARE(*papers, QStringList({QStringLiteral("A4"), QStringLiteral("US Letter"),
                                   QStringLiteral("A4 Borderless"), QStringLiteral("4 x 6 in")}));
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 10000);
}

void tst_PrintChartPrinting::chosenPaperGoesToTheJobByTheQueuesName_data()
{
    QTest::addColumn<QString>("paper");
    QTest::newRow("plain A4") << QStringLiteral("A4");
    QTest::newRow("borderless A4") << QStringLiteral("A4 Borderless");
}

// The paper chosen goes to the job by the name the queue gives it, a variant of a size as that variant.
void tst_PrintChartPrinting::chosenPaperGoesToTheJobByTheQueuesName()
{
    QFETCH(QString, paper);
    const QList<QByteArray> offered = mServer->mediaSupported(QStringLiteral("Proof_CMYK"));
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    const int jobsBefore = int(mServer->jobIds().size());
    auto seen = std::make_shared<DialogSeen>();
    auto chosen = std::make_shared<int>(-1);
    pressPrint(view);
    answerPrintSettings(seen, [paper, chosen](ChartPrintSettingsView* dialog) {
        *chosen = dialog->form().cbPaper->findText(paper);
        dialog->form().cbPaper->setCurrentIndex(*chosen);
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
    QVERIFY(*chosen >= 0 && *chosen < offered.size());
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(view), 30000);
    QCOMPARE(message(view), QString());
    // The list holds the queue's papers in its order.
    QCOMPARE(mServer->jobAttributes(mServer->jobIds().last()).value("media"), offered.at(*chosen));
}

void tst_PrintChartPrinting::pageCanBeLeftWhileWaiting_data()
{
    QTest::addColumn<bool>("home");
    QTest::newRow("Back") << false;
    QTest::newRow("Home") << true;
}

// While the print waits for a server that does not answer, Back and Home leave the page at once; the print
// step ends on its own afterwards without touching the page.
void tst_PrintChartPrinting::pageCanBeLeftWhileWaiting()
{
    QFETCH(bool, home);
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    CupsServerEnvironment server(silent.address());
    PrintChartPageView* view = showChartPage(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(view);
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(waiting(view), 10000);
    QVERIFY(silent.waitForClient(10000));
    if (home) {
        QVERIFY(mRig->wizard->home());
        QVERIFY(mRig->wizard->confirmHome());
        QTRY_COMPARE_WITH_TIMEOUT(mRig->wizard->homeRequests(), 1, 5000);
    } else {
        QVERIFY(mRig->wizard->back());
        QCOMPARE(mRig->wizard->pageName(), SetupStandIn);
    }
    QVERIFY(ChartPrintWorker::liveCount() > 0);
    silent.close();
    QTRY_COMPARE_WITH_TIMEOUT(ChartPrintWorker::liveCount(), 0, 4 * CupsPrintQueue::QUERY_TIMEOUT_MS);
    WizardTestDriver::settle();
    if (!home) {
        // Back on the chart page, the outcome of the print that was left is there.
        QVERIFY(mRig->wizard->next());
        QVERIFY(!waiting(view));
        QVERIFY(view->form().btnPrint->isEnabled());
    }
}

// A queue that went away after the printer was chosen: nothing is printed, no dialog opens, and the page
// says so.
void tst_PrintChartPrinting::vanishedQueueIsReportedOnThePage()
{
    PrintChartPageView* view = showChartPage(QStringLiteral("Gone_Queue"), PRINTER_CMYK);
    QVERIFY(view);
    const int jobsBefore = int(mServer->jobIds().size());
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(!message(view).isEmpty(), 20000);
    QVERIFY2(message(view).contains(QStringLiteral("\"Gone_Queue\" is no longer available")),
             qPrintable(message(view)));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!waiting(view));
    QVERIFY(!nextEnabled());
    QCOMPARE(int(mServer->jobIds().size()), jobsBefore);
}

void tst_PrintChartPrinting::foreignTemporaryFolderIsReportedOnThePage_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link planted in its place") << true;
    QTest::newRow("a file planted in its place") << false;
}

// A private temporary folder that is not ours is refused, and the page says why the chart was not printed.
void tst_PrintChartPrinting::foreignTemporaryFolderIsReportedOnThePage()
{
    QFETCH(bool, link);
    const QString place = PrivateTempFolder::location();
    QDir(place).removeRecursively();
    QFile::remove(place);
    QTemporaryDir elsewhere;
    if (link)
        QVERIFY(QFile::link(elsewhere.path(), place));
    else {
        QFile planted(place);
        QVERIFY(planted.open(QIODevice::WriteOnly));
    }
    PrintChartPageView* view = showChartPage(mRig->labPrinterName(), PRINTER_CMYK);
    QVERIFY(view);
    const int chartsBefore = mRig->lab->currentChart();
    pressPrint(view);
    QTRY_VERIFY_WITH_TIMEOUT(!message(view).isEmpty(), 20000);
    QVERIFY2(message(view).contains(QStringLiteral("The temporary folder %1 is not ours").arg(place)),
             qPrintable(message(view)));
    QCOMPARE(mRig->lab->currentChart(), chartsBefore);
    QVERIFY(!nextEnabled());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(
        !logLinesContaining(QStringLiteral("DisplayLogger.txt"), QStringLiteral("is not ours")).isEmpty());
    QFile::remove(place);
}

QTEST_MAIN(tst_PrintChartPrinting)
#include "tst_PrintChartPrinting.moc"
