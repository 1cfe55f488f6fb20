/*
 * Resets the printer run's shared data to its starting values; the constructor calls reset, so a
 * new object starts in the same state as a reset one.
 */
#include "PrinterBranchData.h"

PrinterBranchData::PrinterBranchData()
{
    reset();
}

PrinterBranchData::PrinterBranchData(const PrinterBranchData& other) = default;

PrinterBranchData& PrinterBranchData::operator=(const PrinterBranchData& other) = default;

PrinterBranchData::~PrinterBranchData() = default;

void PrinterBranchData::reset()
{
    // The base part is reset first, then each printer field except spotColors, so the branch name
    // set next is the one that holds.
    BaseWizardBranchData::reset();
    branchName = tr("Profile My Printer");
    printerType = PRINTER_NONE;
    paperType = QStringLiteral("");
    patchesPerColumn = DEFAULT_PATCHES_PER_COLUMN;
    firstChartPatches.clear();
    referencePatches.clear();
    validationPassed = false;
    firstChartPrinted = false;
    secondChartPrinted = false;
    newProfile = true;
    spotMode = false;
    secondChartPatches.clear();
    profileNotes.clear();
}
