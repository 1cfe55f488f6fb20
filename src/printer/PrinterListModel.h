#pragma once

#include "IPrinterListModel.h"

#include <string>

class IPrinters;
class PrinterListModelThread;

// The printer list, enumerated once through the colour library's printer finder, on a worker thread
// (getPrinterListAsync) or on the caller's (getPrinterList), from the print system's one listing answer:
// no queue's driver file holds it. A printer's driver is read when asked for (readPrinter). An enumeration
// that finds no printer is repeated on the next request; a filled list is kept. GUI thread only.
class PrinterListModel : public IPrinterListModel
{
    Q_OBJECT

public:
    static const QString DEFAULT_PRINTER_NAME; // "Unknown Printer"
    // How long destruction waits for a running enumeration before leaving it behind.
    static constexpr int WORKER_STOP_WAIT_MS = 3000;

    explicit PrinterListModel(IPrinters& printers, QObject* parent = nullptr);
    ~PrinterListModel() override;

    QList<PrinterInfo*> getPrinterList() override;
    void getPrinterListAsync() override;

    void setPrinterTypeByName(PrinterInfo& info, std::string& name);
    void setPrinterName(PrinterInfo& info, std::string& name);
    bool isValid(std::string& name);

    bool printSystemAnswered() const override { return mPrintSystemAnswered; }
    bool readPrinter(const QString& name) override;

    // One enumeration through the printer finder, logged; the caller owns the entries. Any thread.
    // printSystemAnswered, when given, is false when the print system took the listing and did not answer.
    static QList<PrinterInfo*> enumeratePrinters(bool* printSystemAnswered = nullptr);

signals:
    void sgPrinterListReady();

public slots:
    void onPrinterListReady();

private:
    void startReading(const QString& name);

    IPrinters& mPrinters;
    PrinterListModelThread* mWorker;
    // A listing was asked for and its answer has not been handed over yet.
    bool mListing = false;
    QList<PrinterInfo*> mPrinterList;
    bool mPrintSystemAnswered = true;
    // The printer whose driver is being read, and the one to read after it.
    QString mReading;
    QString mNextReading;
};
