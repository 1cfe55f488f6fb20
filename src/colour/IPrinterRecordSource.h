#pragma once

#include "IProfileRecordSource.h"
#include "PrinterType.h"

#include <QString>

// What the record store reads of the printer branch. The printer branch data provides it.
class IPrinterRecordSource : public IProfileRecordSource
{
public:
    // The paper's group below the printer.
    virtual QString paperName() const = 0;
    virtual PrinterType printerType() const = 0;
    // Stored as "IsProfileOptimized".
    virtual bool isNewProfile() const = 0;
};
