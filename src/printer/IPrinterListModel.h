#pragma once

#include "PrinterInfo.h"

#include <QList>
#include <QObject>

// The printers the system knows. The implementation signals sgPrinterListReady() when an asynchronous
// enumeration has ended; callers connect to it through this QObject.
class IPrinterListModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The entries stay owned by the model and valid as long as it lives.
    virtual QList<PrinterInfo*> getPrinterList() = 0;
    virtual void getPrinterListAsync() = 0;
    // False when the last enumeration found a print system that did not answer: its printers are missing.
    virtual bool printSystemAnswered() const { return true; }
    // Reads what the driver of a printer listed only (PrinterInfo::listedOnly) tells of its colours, on a
    // worker; its entry is updated and sgPrinterRead follows. False when no read was started.
    virtual bool readPrinter(const QString& name)
    {
        Q_UNUSED(name);
        return false;
    }

signals:
    // answered: false when the print system did not send the driver in time; the entry keeps the listing's.
    void sgPrinterRead(const QString& name, bool answered);
};
