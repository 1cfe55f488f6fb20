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

    // Starts rendering, saving and printing the chart; the files are deleted afterwards. patchesPerColumn
    // is not consulted (columns hold ten); spot mode draws the black start and end markers of the columns.
    // Whatever talks to the print system runs off the GUI thread: the outcome arrives later as the
    // implementing object's sgPrintFinished(bool printed, QString message), printed true when the chart was
    // handed to the print system, message empty when the user cancelled or all went well and otherwise
    // saying what failed, or, for a chart printed, where it waits. While the chart goes up to the print
    // system the object's sgPrintProgress(int takenKb, int chartKb) tells how much the print system has
    // taken. False when a print is still under way: nothing is started then.
    virtual bool printPatchTargetColors(QList<PatchInfo>& patches, int patchesPerColumn,
                                        const QByteArray& printerName, PrinterType printerType,
                                        const QString& slugLine, bool spotMode) = 0;
    // True from a started print until its outcome.
    virtual bool isPrinting() const = 0;
};
