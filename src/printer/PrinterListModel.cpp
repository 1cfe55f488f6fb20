/*
 * Lists the system's printers and keeps the list, owning every PrinterInfo until destruction. The
 * list is filled either synchronously by getPrinterList or by a worker thread whose result
 * onPrinterListReady takes. Whichever fills the list first wins, and later results are deleted.
 * For printers that were only listed, the driver can be read on a short-lived thread, one printer
 * at a time with at most one waiting, and the result is written back into the entry before
 * sgPrinterRead.
 */
#include "PrinterListModel.h"

#include "Customization.h"
#include "IPrinters.h"
#include "Logger.h"
#include "PrinterListModelThread.h"
#include "Printers.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "ZqPrinterFinder.h"
#include "ZqUniString.h"

#include <QMetaObject>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <memory>

// Name given by setPrinterName to a printer whose name is empty.
const QString PrinterListModel::DEFAULT_PRINTER_NAME = QStringLiteral("Unknown Printer");

namespace {

Logger* printerLog()
{
    // The logger is looked up by the application's name on each call.
    return Logger::getInstance(Customization::instance()->applicationName + QStringLiteral("Logger.txt"));
}

} // namespace

PrinterListModel::PrinterListModel(IPrinters& printers, QObject* parent)
    : IPrinterListModel(parent), mPrinters(printers), mWorker(new PrinterListModelThread)
{
    // Made here, on the GUI thread, before a worker first logs.
    printerLog();
    // sgPrinterListReady is the worker's signal that its list can be taken with takePrinterList.
    connect(mWorker, &PrinterListModelThread::sgPrinterListReady, this,
            &PrinterListModel::onPrinterListReady);
}

PrinterListModel::~PrinterListModel()
{
    // Disconnected first, so a late worker result cannot call back into a model that is being
    // destroyed.
    disconnect(mWorker, nullptr, this, nullptr);
    // A print server that does not answer must not hold up the program's exit: after a bounded wait the
    // worker is left to end on its own. It owns everything it uses, so nothing of this model is touched.
    if (mWorker->wait(WORKER_STOP_WAIT_MS))
        delete mWorker;
    else
        mWorker->abandon();
    // Cleared so that onPrinterListReady, which checks mWorker, takes no list afterwards.
    mWorker = nullptr;
    // Every PrinterInfo is owned here; pointers handed out by getPrinterList are invalid after
    // this.
    qDeleteAll(mPrinterList);
    mPrinterList.clear();
}

QList<PrinterInfo*> PrinterListModel::getPrinterList()
{
    // An empty list counts as not enumerated yet, so a system with no printers is enumerated again
    // on every call. This runs on the caller's thread and blocks until the finder returns.
    if (mPrinterList.isEmpty())
        mPrinterList = enumeratePrinters(&mPrintSystemAnswered);
    return mPrinterList;
}

void PrinterListModel::getPrinterListAsync()
{
    // Only one enumeration runs at a time; a call made while one runs gets only the pending
    // signal, not a second one.
    if (mListing)
        return;
    mListing = true;
    if (!mPrinterList.isEmpty()) {
        // Nothing to enumerate: the list is kept. Still answer later, as the caller expects.
        QMetaObject::invokeMethod(this, &PrinterListModel::onPrinterListReady, Qt::QueuedConnection);
        return;
    }
    // The last run has handed its list over and is only returning from run(): let it end, or this
    // start would be ignored and no answer would come.
    mWorker->wait(WORKER_STOP_WAIT_MS);
    mWorker->start();
}

void PrinterListModel::onPrinterListReady()
{
    mListing = false;
    bool answered = true;
    // answered stays true when there is no worker.
    QList<PrinterInfo*> fresh = mWorker ? mWorker->takePrinterList(&answered) : QList<PrinterInfo*>();
    // getPrinterList may have filled the list in the meantime; the worker's entries are then
    // deleted, so there is one list with one owner.
    if (mPrinterList.isEmpty()) {
        mPrinterList = fresh;
        mPrintSystemAnswered = answered;
    } else
        qDeleteAll(fresh);
    emit sgPrinterListReady();
}

bool PrinterListModel::readPrinter(const QString& name)
{
    const auto entry = std::find_if(mPrinterList.cbegin(), mPrinterList.cend(),
                                    [&name](const PrinterInfo* info) { return info && info->name == name; });
    // Unknown names, and printers whose driver has already been read, start nothing and return
    // false.
    if (entry == mPrinterList.cend() || !(*entry)->listedOnly)
        return false;
    // One driver at a time: a printer passed over while another's is read waits, and only the last one.
    if (!mReading.isEmpty()) {
        // For example, while A is being read, readPrinter(B) makes B wait and readPrinter(C) then
        // replaces B. readPrinter(A) clears the waiting name because A is already being read. Each
        // of these calls returns true.
        mNextReading = name == mReading ? QString() : name;
        return true;
    }
    startReading(name);
    return true;
}

void PrinterListModel::startReading(const QString& name)
{
    mReading = name;
    mNextReading.clear();
    struct Read
    {
        bool cmyk = false;
        bool postScript = false;
        bool answered = true;
    };
    // Shared by the reader thread and the finished handler, so the results stay alive whichever of
    // the two lambdas ends last.
    auto read = std::make_shared<Read>();
    // The reader owns what it uses: a model gone meanwhile leaves it to end on its own.
    QThread* reader = QThread::create([read, name] {
        // Runs on the reader thread with its own Printers object and touches nothing of the model.
        Printers printers(false);
        std::string queue = name.toStdString();
        read->cmyk = printers.IsCMCKPrinter(queue);
        read->postScript = printers.IsPSPrinter(queue);
        read->answered = Printers::printSystemAnswered();
    });
    // The thread object deletes itself once it has finished.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // With this as the context object, the handler runs on the model's thread and is disconnected
    // if the model is destroyed first.
    connect(reader, &QThread::finished, this, [this, read, name] {
        for (PrinterInfo* info : std::as_const(mPrinterList)) {
            // Entries are matched again by name. When the print system did not answer, they keep
            // the listing's values and listedOnly stays set, so the printer can be read again.
            if (!info || info->name != name || !read->answered)
                continue;
            info->cmyk = read->cmyk;
            info->postScript = read->postScript;
            // The type follows the CMYK answer alone; the PostScript answer does not change it
            // here.
            info->type = info->cmyk ? PRINTER_CMYK : PRINTER_RGB;
            info->listedOnly = false;
        }
        if (!read->answered)
            printerLog()->error(TANDREL_SOURCE_LOCATION,
                                QStringLiteral("The print system did not send the driver of %1.").arg(name));
        // Cleared before the waiting name is started so startReading sees no read in progress; the
        // signal for this printer is emitted after the next read starts.
        mReading.clear();
        const QString next = mNextReading;
        if (!next.isEmpty())
            startReading(next);
        emit sgPrinterRead(name, read->answered);
    });
    reader->start();
}

void PrinterListModel::setPrinterTypeByName(PrinterInfo& info, std::string& name)
{
    // With no name the type is none, and postScript keeps its previous value.
    if (name.empty()) {
        info.type = PRINTER_NONE;
        return;
    }
    // Either a CMCK or a PostScript answer makes the printer CMYK, with the flag asking for a
    // fresh read; postScript itself comes from the query without the flag.
    info.type = (mPrinters.isCMCKPrinter(name, true) || mPrinters.isPostScriptPrinter(name, true))
                    ? PRINTER_CMYK
                    : PRINTER_RGB;
    info.postScript = mPrinters.isPostScriptPrinter(name);
}

void PrinterListModel::setPrinterName(PrinterInfo& info, std::string& name)
{
    if (name.empty()) {
        info.name = DEFAULT_PRINTER_NAME;
        return;
    }
    const QString text = QString::fromLocal8Bit(name.c_str());
    // A network printer path "\\server\printer" reads "printer on server".
    if (text.startsWith(QStringLiteral("\\\\"))) {
        // For example, \\srv\lab splits into "", "", "srv", "lab" and reads "lab on srv"; a path
        // with any other number of segments keeps its raw text.
        const QStringList parts = text.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
        if (parts.size() == 4) {
            info.name = parts.at(3) + QStringLiteral(" on ") + parts.at(2);
            return;
        }
    }
    info.name = text;
}

bool PrinterListModel::isValid(std::string& name)
{
    // Names containing '@' are invalid; any other name, including an empty one, is valid.
    return name.find('@') == std::string::npos;
}

QList<PrinterInfo*> PrinterListModel::enumeratePrinters(bool* printSystemAnswered)
{
    QList<PrinterInfo*> list;
    Logger* log = printerLog();
    PRStatus status = kPRStatus_Success;
    ZqPrinterFinder* finder = ZqPrinterFinderObjectCreate(&status);
    // The finder listed the print system's queues on this thread.
    const bool answered = Printers::printSystemAnswered();
    if (printSystemAnswered)
        *printSystemAnswered = answered;
    if (!answered)
        log->error(TANDREL_SOURCE_LOCATION,
                   QStringLiteral("The print system did not answer; its printers are not listed."));
    // A failed creation returns an empty list, which getPrinterList treats as not yet enumerated.
    if (status != kPRStatus_Success || !finder) {
        ZqPrinterFinderObjectRelease(finder);
        return list;
    }
    const int32_t count = ZqPrinterFinderGetNumberOfPrinters(finder, &status);
    if (status != kPRStatus_Success) {
        log->error(TANDREL_SOURCE_LOCATION,
                   QStringLiteral("Failed to get number of printers. Error Code: %1").arg(status));
        ZqPrinterFinderObjectRelease(finder);
        return list;
    }
    for (int32_t i = 0; i < count; ++i) {
        ZqUniString* nameRef = ZqPrinterFinderGetPrinterName(finder, i, &status);
        // A printer whose name cannot be read is left out, and the loop goes on with the next one.
        if (status != kPRStatus_Success || !nameRef) {
            log->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Failed to get printer name (index: %1). Error Code: %2").arg(i).arg(status));
            ZqUniStringRelease(nameRef);
            continue;
        }
        auto* info = new PrinterInfo(QString(), PRINTER_NONE, false);
        info->name = QtUnicodeUtil::fromUnicodeStringRef(nameRef);
        log->message(QStringLiteral("%1 PrinterName: %2").arg(QString::number(i), info->name));

        ZqUniString* driverRef = ZqPrinterFinderGetDriverName(finder, nameRef, &status);
        // A failed driver query still keeps the printer, with an empty driverName.
        if (status != kPRStatus_Success || !driverRef) {
            log->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("Failed to get driver name (index: %1). Error Code: %2").arg(i).arg(status));
        } else {
            info->driverName = QtUnicodeUtil::fromUnicodeStringRef(driverRef);
            log->message(QStringLiteral("%1 DriverName: %2").arg(QString::number(i), info->driverName));
        }

        info->cmyk = ZqPrinterFinderIsCMYKPrinter(finder, nameRef, &status);
        if (status != kPRStatus_Success) {
            log->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Failed to query printer %1 for CMYK. Error Code: %2")
                           .arg(info->name, QString::number(status)));
            // A failed query counts as not CMYK, and the same holds for PostScript below.
            info->cmyk = false;
        }
        info->postScript = ZqPrinterFinderIsPostscriptPrinter(finder, nameRef, &status);
        if (status != kPRStatus_Success) {
            log->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Failed to query printer %1 for PS. Error Code: %2")
                           .arg(info->name, QString::number(status)));
            info->postScript = false;
        }
        info->type = info->cmyk ? PRINTER_CMYK : PRINTER_RGB;
        // listedOnly marks the entries that readPrinter may later complete.
        info->listedOnly = ZqPrinterFinderIsListedOnly(finder, nameRef, &status);
        list.append(info);
        // Both SDK strings are released for each printer once their text has been copied.
        ZqUniStringRelease(nameRef);
        ZqUniStringRelease(driverRef);
    }
    ZqPrinterFinderObjectRelease(finder);
    return list;
}
