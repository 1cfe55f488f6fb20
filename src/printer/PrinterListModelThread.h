#pragma once

#include "PrinterInfo.h"

#include <QList>
#include <QMutex>
#include <QThread>

// Enumerates the printers on a thread of its own and keeps the list until its model takes it. The worker
// never touches its model, so a model that cannot wait for a print server that does not answer can leave
// it behind (abandon()); it then deletes itself when the enumeration ends.
class PrinterListModelThread : public QThread
{
    Q_OBJECT

public:
    PrinterListModelThread();
    ~PrinterListModelThread() override;

    // Workers not yet deleted, abandoned ones included.
    static int liveCount();

    // The list of the last run, handed over: the caller owns the entries. printSystemAnswered, when
    // given, tells whether the print system answered that run.
    QList<PrinterInfo*> takePrinterList(bool* printSystemAnswered = nullptr);
    // Deletes this object once the run has ended; nothing may use it after the call.
    void abandon();

signals:
    void sgPrinterListReady();

protected:
    void run() override;

private:
    QMutex mMutex;
    QList<PrinterInfo*> mPrinterList;
    bool mPrintSystemAnswered = true;
};
