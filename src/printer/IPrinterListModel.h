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
};
