#pragma once

#include "PatchInfo.h"
#include "PrinterType.h"

#include <QList>
#include <QString>

// What a two-pass printer profile job takes from the printer branch, copied when the job starts.
struct PrinterProfileJob
{
    PrinterType printerType = PRINTER_NONE;
    QList<PatchInfo> firstChart;
    QList<PatchInfo> secondChart;
    QString profilePath;
};
