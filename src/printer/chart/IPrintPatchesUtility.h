#pragma once

#include "PatchInfo.h"
#include "PrinterType.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Renders a printing pass's patches as a chart and prints it.
class IPrintPatchesUtility
{
public:
    virtual ~IPrintPatchesUtility() = default;

    // Renders, saves, prints and deletes the chart. patchesPerColumn is not consulted (columns hold ten);
    // spot mode draws the black start and end markers of the columns. True when the chart was handed to
    // the print system; false when it could not be rendered, saved or printed.
    virtual bool printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                        const QByteArray& printerName, PrinterType printerType,
                                        const QString& slugLine, bool spotMode) = 0;
};
