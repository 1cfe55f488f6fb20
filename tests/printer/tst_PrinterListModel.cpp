#include "CupsPrinterSource.h"
#include "Customization.h"
#include "FileUtility.h"
#include "IPrinters.h"
#include "LabPrinterSource.h"
#include "PpdCapabilities.h"
#include "PrinterListModel.h"
#include "PrinterListModelThread.h"
#include "Printers.h"
#include "PrintersFacade.h"
#include "VirtualLab.h"
#include "support/HangingCupsFront.h"
#include "support/PrivateCupsServer.h"
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Printer queries with answers set by the test.
class PrintersProbe : public IPrinters
{
public:
    int getNumberOfPrinters() override { return 0; }
    std::string getPrinterDisplayName(int) override { return {}; }
    bool isPostScriptPrinter(std::string&) override { return postScript; }
    bool isCMCKPrinter(std::string&) override { return cmyk; }
    bool isPostScriptPrinter(std::string&, bool) override { return postScript; }
    bool isCMCKPrinter(std::string&, bool) override { return cmyk; }

    bool cmyk = false;
    bool postScript = false;
};

const PrinterInfo* findPrinter(const QList<PrinterInfo*>& list, const QString& name)
{
    for (const PrinterInfo* info : list) {
        if (info->name == name)
            return info;
    }
    return nullptr;
}

QString labPrinterName(const VirtualLab& lab)
{
    return lab.description().printer.name + QString::fromLatin1(LabPrinterSource::NAME_SUFFIX);
}

// A listening local socket that never accepts, its queue of pending connections filled by its own.
class BusySocket
{
public:
    explicit BusySocket(const QString& path) : mPath(path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
        mListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mListener < 0 ||
            ::bind(mListener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListener, 0) != 0)
            return;
        for (;;) {
            const int pending = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(pending, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                mFull = errno == EAGAIN;
                ::close(pending);
                return;
            }
            mPending.push_back(pending);
        }
    }
    ~BusySocket()
    {
        for (int pending : mPending)
            ::close(pending);
        if (mListener >= 0)
            ::close(mListener);
        QFile::remove(mPath);
    }
    BusySocket(const BusySocket&) = delete;
    BusySocket& operator=(const BusySocket&) = delete;

    bool isFull() const { return mFull; }
    QString path() const { return mPath; }

private:
    QString mPath;
    int mListener = -1;
    bool mFull = false;
    std::vector<int> mPending;
};

} // namespace

class tst_PrinterListModel : public QObject
{
    Q_OBJECT

private:
    // A socket path where no server listens: the machine has no print system.
    QString noServer() const { return mEmptyFolder.filePath(QStringLiteral("no-cups.sock")); }

    QTemporaryDir mEmptyFolder;
    std::unique_ptr<PrivateCupsServer> mCups;
    QString mCupsSkipReason;

private slots:
    void initTestCase()
    {
        QVERIFY(mEmptyFolder.isValid());
        mCups = std::make_unique<PrivateCupsServer>();
        if (!mCups->start())
            mCupsSkipReason =
                QStringLiteral("No private CUPS server on this machine: %1").arg(mCups->error());
    }

    void cleanupTestCase() { mCups.reset(); }

    // Every queue of the CUPS server from its listing, then, read when asked for, its colour space and
    // PostScript capability from its PPD, or from its IPP attributes where it has none; the lab does not run,
    // so nothing else is listed.
    void listsTheQueuesOfCups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("cmyk");
        QTest::addColumn<bool>("postScript");
        QTest::addColumn<int>("type");
        QTest::newRow("CMYK PostScript PPD") << "Proof_CMYK"
                                             << "Test CMYK PostScript" << true << true << 1;
        QTest::newRow("RGB raster PPD") << "Photo_RGB"
                                        << "Test RGB Raster" << false << false << 2;
        QTest::newRow("raw queue without PPD") << "Raw_Queue"
                                               << "Local Raw Printer" << false << false << 2;
    }
    void listsTheQueuesOfCups()
    {
        if (!mCupsSkipReason.isEmpty())
            QSKIP(qPrintable(mCupsSkipReason));
        QFETCH(QString, name);
        QFETCH(QString, driver);
        QFETCH(bool, cmyk);
        QFETCH(bool, postScript);
        QFETCH(int, type);
        CupsServerEnvironment server(mCups->socketPath());
        PrintersProbe printers;
        PrinterListModel model(printers);
        const QList<PrinterInfo*> list = model.getPrinterList();
        QCOMPARE(list.size(), 3);
        const PrinterInfo* info = findPrinter(list, name);
        QVERIFY2(info, qPrintable(name));
        QVERIFY(info->listedOnly);
        QSignalSpy read(&model, &IPrinterListModel::sgPrinterRead);
        QVERIFY(model.readPrinter(name));
        QVERIFY(read.wait(20000));
        QCOMPARE(read.first().at(0).toString(), name);
        QVERIFY(read.first().at(1).toBool());
        QVERIFY(!info->listedOnly);
        QCOMPARE(info->driverName, driver);
        QCOMPARE(info->cmyk, cmyk);
        QCOMPARE(info->postScript, postScript);
        QCOMPARE(int(info->type), type);
    }

    // A driver file larger than any driver is read no further than the limit: a hostile server cannot fill
    // the disk or the memory with it. The queue keeps what the listing tells.
    void driverOverTheLimitIsNotReadPastIt()
    {
        // The largest driver file read: 16 MiB.
        constexpr qint64 limit = 16 * 1024 * 1024;
        PrivateCupsServer hostile;
        hostile.addQueue(QStringLiteral("Endless"),
                         PrivateCupsServer::cmykPostScriptPpd(limit + 24 * 1024 * 1024));
        if (!hostile.start())
            QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(hostile.error())));
        HangingCupsFront front(hostile.socketPath(), std::numeric_limits<int>::max());
        QVERIFY(front.isListening());
        CupsServerEnvironment server(front.path());
        std::string name = "Endless";
        Printers printers(false);
        QVERIFY(!printers.IsCMCKPrinter(name));
        QVERIFY(Printers::printSystemAnswered());
        // Read up to the limit; what is still in flight when the reading stops (the sockets' buffers) is all
        // that passes it.
        QVERIFY2(front.bytesToClients() > limit && front.bytesToClients() < limit + 4 * 1024 * 1024,
                 qPrintable(QString::number(front.bytesToClients())));
    }

    // Each printer's name and driver go to the printer list's log, in the print system's order.
    void enumerationIsLogged()
    {
        if (!mCupsSkipReason.isEmpty())
            QSKIP(qPrintable(mCupsSkipReason));
        CupsServerEnvironment server(mCups->socketPath());
        PrintersProbe printers;
        PrinterListModel model(printers);
        QCOMPARE(model.getPrinterList().size(), 3);
        QFile log(FileUtility::getInstance()->getLoggerPath() + Customization::instance()->applicationName +
                  QStringLiteral("Logger.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        for (const char* line : {"0 PrinterName: Photo_RGB", "0 DriverName: Test RGB Raster",
                                 "1 PrinterName: Proof_CMYK", "2 PrinterName: Raw_Queue"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
    }

    // The worker enumerates; the list is read once the signal has arrived on the GUI thread. A filled
    // list is kept: later requests give the same entries without asking the print system again.
    void asynchronousListIsKept()
    {
        if (!mCupsSkipReason.isEmpty())
            QSKIP(qPrintable(mCupsSkipReason));
        CupsServerEnvironment server(mCups->socketPath());
        PrintersProbe printers;
        PrinterListModel model(printers);
        QSignalSpy ready(&model, SIGNAL(sgPrinterListReady()));
        model.getPrinterListAsync();
        model.getPrinterListAsync(); // while running: nothing more
        QVERIFY(ready.wait(20000));
        const QList<PrinterInfo*> first = model.getPrinterList();
        QCOMPARE(first.size(), 3);

        // Even with the server gone, the list stays as it was.
        CupsServerEnvironment gone(noServer());
        QCOMPARE(model.getPrinterList(), first);
        model.getPrinterListAsync();
        // A limit, not a timing: the answer comes as soon as libcups gives up on the missing server.
        QVERIFY(ready.wait(30000));
        QCOMPARE(ready.count(), 2);
        QCOMPARE(model.getPrinterList(), first);
    }

    // The lab's printer is a printer of its own while the lab runs, after the CUPS queues, and named so
    // that it cannot be taken for a real one.
    void labPrinterJoinsTheCupsQueues()
    {
        if (!mCupsSkipReason.isEmpty())
            QSKIP(qPrintable(mCupsSkipReason));
        CupsServerEnvironment server(mCups->socketPath());
        VirtualLab lab;
        PrintersProbe printers;
        PrinterListModel model(printers);
        const QList<PrinterInfo*> list = model.getPrinterList();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.last()->name, labPrinterName(lab));
    }

    void labPrinterWithoutPrintSystem()
    {
        CupsServerEnvironment server(noServer());
        PrintersProbe printers;
        {
            VirtualLab lab;
            PrinterListModel model(printers);
            const QList<PrinterInfo*> list = model.getPrinterList();
            QCOMPARE(list.size(), 1);
            QCOMPARE(list.first()->name, labPrinterName(lab));
            QVERIFY(list.first()->name.contains(QStringLiteral("emulated")));
            QCOMPARE(list.first()->driverName, QString::fromLatin1(LabPrinterSource::DRIVER_NAME));
            QVERIFY(list.first()->cmyk);
            QVERIFY(list.first()->postScript);
            QCOMPARE(list.first()->type, PRINTER_CMYK);
            std::string name = list.first()->name.toStdString();
            QVERIFY(model.isValid(name));
        }
        // The lab is gone, and so is its printer.
        PrinterListModel model(printers);
        QVERIFY(model.getPrinterList().isEmpty());
    }

    // No printer at all: an empty list, and every later request enumerates again.
    void noPrintersEnumeratesAgain()
    {
        CupsServerEnvironment server(noServer());
        PrintersProbe printers;
        PrinterListModel model(printers);
        QVERIFY(model.getPrinterList().isEmpty());
        QSignalSpy ready(&model, SIGNAL(sgPrinterListReady()));
        model.getPrinterListAsync();
        QVERIFY(ready.wait(10000));
        QVERIFY(model.getPrinterList().isEmpty());

        VirtualLab lab;
        QCOMPARE(model.getPrinterList().size(), 1);
    }

    void silentPrintSystemIsTold_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("asynchronous");
        QTest::addColumn<bool>("answered");
        QTest::newRow("silent, on the worker") << QStringLiteral("silent") << true << false;
        QTest::newRow("silent, on the caller's thread") << QStringLiteral("silent") << false << false;
        QTest::newRow("busy, every pending connection taken") << QStringLiteral("busy") << true << false;
        QTest::newRow("no print system") << QStringLiteral("none") << true << true;
        QTest::newRow("a print system that answers") << QStringLiteral("private") << true << true;
    }

    // A print server that takes the listing and never answers, or a local one too busy to take the
    // connection within the limit, leaves the lab's printer alone in the list; the model says so and the log
    // tells why. No print system at all is no such case.
    void silentPrintSystemIsTold()
    {
        QFETCH(QString, server);
        QFETCH(bool, asynchronous);
        QFETCH(bool, answered);
        SilentServer silent;
        QVERIFY(silent.port() > 0);
        QString address = silent.address();
        if (server == QLatin1String("none"))
            address = noServer();
        // A local server that takes no connection: its queue of pending ones is full all along.
        // A socket's path holds at most 107 bytes: a short folder of its own.
        const QTemporaryDir socketFolder(QStringLiteral("/tmp/tandrel-busy-XXXXXX"));
        BusySocket busy(socketFolder.filePath(QStringLiteral("busy.sock")));
        if (server == QLatin1String("busy")) {
            QVERIFY(busy.isFull());
            address = busy.path();
        }
        if (server == QLatin1String("private")) {
            if (!mCupsSkipReason.isEmpty())
                QSKIP(qPrintable(mCupsSkipReason));
            address = mCups->socketPath();
        }
        CupsServerEnvironment environment(address);
        const auto told = [] {
            QFile log(FileUtility::getInstance()->getLoggerPath() +
                      Customization::instance()->applicationName + QStringLiteral("Logger.txt"));
            return log.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(log.readAll())
                             .count(QStringLiteral("The print system did not answer"))
                       : 0;
        };
        const qsizetype toldBefore = told();
        VirtualLab lab;
        PrintersProbe printers;
        PrinterListModel model(printers);
        if (asynchronous) {
            QSignalSpy ready(&model, SIGNAL(sgPrinterListReady()));
            model.getPrinterListAsync();
            QVERIFY(ready.wait(4 * CupsPrinterSource::DEFAULT_TIMEOUT_MS));
        }
        const QList<PrinterInfo*> list = model.getPrinterList();
        QVERIFY(findPrinter(list, labPrinterName(lab)));
        QCOMPARE(model.printSystemAnswered(), answered);
        QCOMPARE(told() > toldBefore, !answered);
    }

    // A print server that takes the connection and never answers must not hold up the model's end (and
    // with it the program's exit): the worker is left behind and ends on its own.
    void silentServerDoesNotHoldUpDestruction()
    {
        SilentServer silent;
        QVERIFY(silent.port() > 0);
        CupsServerEnvironment server(QStringLiteral("127.0.0.1:%1").arg(silent.port()));
        PrintersProbe printers;
        auto model = std::make_unique<PrinterListModel>(printers);
        QSignalSpy ready(model.get(), SIGNAL(sgPrinterListReady()));
        model->getPrinterListAsync();
        QVERIFY(silent.waitForClient(10000));
        QCOMPARE(ready.size(), 0);

        QElapsedTimer timer;
        timer.start();
        model.reset();
        QVERIFY2(timer.elapsed() < PrinterListModel::WORKER_STOP_WAIT_MS + 5000,
                 qPrintable(QString::number(timer.elapsed())));
        // The server goes; the abandoned worker finishes and deletes itself without touching the model.
        silent.close();
        QTRY_COMPARE_WITH_TIMEOUT(PrinterListModelThread::liveCount(), 0, 30000);
    }

    void printerNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "Unknown Printer";
        QTest::newRow("network path") << "\\\\server\\printer"
                                      << "printer on server";
        QTest::newRow("deeper path") << "\\\\server\\share\\printer"
                                     << "\\\\server\\share\\printer";
        QTest::newRow("one backslash") << "\\server\\printer"
                                       << "\\server\\printer";
        QTest::newRow("no printer part") << "\\\\server"
                                         << "\\\\server";
        QTest::newRow("plain") << "Photo_RGB"
                               << "Photo_RGB";
        QTest::newRow("lab") << "Lab Inkjet (Virtual Lab, emulated)"
                             << "Lab Inkjet (Virtual Lab, emulated)";
    }
    void printerNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        PrintersProbe printers;
        PrinterListModel model(printers);
        PrinterInfo info(QStringLiteral("before"), PRINTER_NONE, false);
        std::string text = name.toStdString();
        model.setPrinterName(info, text);
        QCOMPARE(info.name, expected);
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Office" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("at sign") << "Office@server" << false;
        QTest::newRow("leading at sign") << "@Office" << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        PrintersProbe printers;
        PrinterListModel model(printers);
        std::string text = name.toStdString();
        QCOMPARE(model.isValid(text), valid);
    }

    void printerTypeByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cmyk");
        QTest::addColumn<bool>("postScript");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("postScriptFlag");
        QTest::newRow("empty name") << "" << true << true << 0 << true; // flag left as it was
        QTest::newRow("CMYK") << "p" << true << false << 1 << false;
        QTest::newRow("PostScript only") << "p" << false << true << 1 << true;
        QTest::newRow("neither") << "p" << false << false << 2 << false;
    }
    void printerTypeByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, cmyk);
        QFETCH(bool, postScript);
        QFETCH(int, type);
        QFETCH(bool, postScriptFlag);
        PrintersProbe printers;
        printers.cmyk = cmyk;
        printers.postScript = postScript;
        PrinterListModel model(printers);
        PrinterInfo info(QStringLiteral("p"), PRINTER_RGB, true);
        std::string text = name.toStdString();
        model.setPrinterTypeByName(info, text);
        QCOMPARE(int(info.type), type);
        QCOMPARE(info.postScript, postScriptFlag);
    }

    void typeDescriptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "Unknown";
        QTest::newRow("CMYK") << 1 << "CMYK";
        QTest::newRow("RGB") << 2 << "RGB";
        QTest::newRow("searching") << 3 << "";
    }
    void typeDescriptions()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(PrinterInfo(QString(), PrinterType(type), false).getPrinterTypeDescription(), text);
    }

    // The colour library's printer queries by name, through the facade.
    void facadeAnswersByName()
    {
        CupsServerEnvironment server(mCupsSkipReason.isEmpty() ? mCups->socketPath() : noServer());
        VirtualLab lab;
        Printers library(true);
        PrintersFacade facade(library);
        const int count = facade.getNumberOfPrinters();
        QCOMPARE(count, mCupsSkipReason.isEmpty() ? 4 : 1);
        std::string labName = facade.getPrinterDisplayName(count - 1);
        QCOMPARE(QString::fromStdString(labName), labPrinterName(lab));
        QVERIFY(facade.isCMCKPrinter(labName));
        QVERIFY(facade.isPostScriptPrinter(labName));
        QVERIFY(facade.getPrinterDisplayName(count).empty());
        std::string unknown = "Nobody";
        QVERIFY(!facade.isCMCKPrinter(unknown, true));
        QVERIFY(!facade.isPostScriptPrinter(unknown, true));
        // Without the registered sources the lab's printer is not listed.
        QCOMPARE(Printers(false).GetNumberOfPrinters(), count - 1);
    }

    // Making the library's object does not wait for the print system: the printers are read on the first
    // query, and read again when a query asks for it.
    void printersReadOnFirstQuery()
    {
        CupsServerEnvironment server(noServer());
        Printers library(true);
        std::string name = "Nobody";
        {
            VirtualLab lab;
            QCOMPARE(library.GetNumberOfPrinters(), 1);
            name = library[0];
        }
        QVERIFY(library.IsCMCKPrinter(name));
        QVERIFY(!library.IsCMCKPrinter(name, true));
        QCOMPARE(library.GetNumberOfPrinters(), 0);
    }

    void ppdCapabilities_data()
    {
        QTest::addColumn<QString>("ppd");
        QTest::addColumn<bool>("cmyk");
        QTest::addColumn<bool>("postScript");
        QTest::newRow("CMYK PostScript") << "*PSVersion: \"(3010.000) 0\"\n*DefaultColorSpace: CMYK\n"
                                         << true << true;
        QTest::newRow("colour model choice") << "*ColorModel CMYK/Four inks: \"\"\n" << true << false;
        QTest::newRow("level only, command filter")
            << "*LanguageLevel: \"3\"\n*cupsFilter: \"application/vnd.cups-command 0 "
               "commandtops\"\n*DefaultColorSpace: "
               "RGB\n"
            << false << true;
        QTest::newRow("PostScript turned into raster")
            << "*PSVersion: \"(3010.000) 0\"\n*cupsFilter2: \"application/vnd.cups-raster "
               "application/vnd.cups-raster 0 rastertoxyz\"\n"
            << false << false;
        QTest::newRow("comments are not read") << "*% *DefaultColorSpace: CMYK\n*% *PSVersion: \"1\"\n"
                                               << false << false;
        QTest::newRow("CRLF lines") << "*PSVersion: \"(3010.000) 0\"\r\n*DefaultColorSpace: CMYK\r\n"
                                    << true << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void ppdCapabilities()
    {
        QFETCH(QString, ppd);
        QFETCH(bool, cmyk);
        QFETCH(bool, postScript);
        const PpdCapabilities capabilities = PpdCapabilities::fromPpdText(ppd.toStdString());
        QCOMPARE(capabilities.cmyk, cmyk);
        QCOMPARE(capabilities.postScript, postScript);
    }
};

QTEST_MAIN(tst_PrinterListModel)
#include "tst_PrinterListModel.moc"
