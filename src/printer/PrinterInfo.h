#pragma once

#include "PrinterType.h"

#include <QString>

// One printer of the printer list.
class PrinterInfo
{
public:
    PrinterInfo(QString name, PrinterType type, bool postScript);

    // "RGB", "CMYK", "Unknown" for no type, empty for any other value.
    QString getPrinterTypeDescription() const;

    QString name;
    // Empty when the driver could not be read.
    QString driverName;
    bool cmyk = false;
    bool postScript = false;
    PrinterType type = PRINTER_NONE;
    // Its colours are the print system's listing's alone, its driver file not read yet.
    bool listedOnly = false;
};
