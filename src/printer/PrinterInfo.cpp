/*
 * Holds one printer's entry. The type description switches on the enum cast to int, so values
 * outside the three named ones fall through to an empty string.
 */
#include "PrinterInfo.h"

#include <utility>

PrinterInfo::PrinterInfo(QString printerName, PrinterType printerType, bool takesPostScript)
    : name(std::move(printerName)), postScript(takesPostScript), type(printerType)
{
}

QString PrinterInfo::getPrinterTypeDescription() const
{
    switch (int(type)) {
    case PRINTER_RGB:
        return QStringLiteral("RGB");
    case PRINTER_CMYK:
        return QStringLiteral("CMYK");
    case PRINTER_NONE:
        return QStringLiteral("Unknown");
    default:
        return QString();
    }
}
