#pragma once

#include "BaseWizardBranchData.h"
#include "PatchInfo.h"
#include "PrinterType.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the pages of a printer run share: printer and paper, the charts and their measurements, the spot
// colours and the flags that decide which pages show. One object lives for the whole program and is reset
// at the start of every printer run. GUI thread only; workers get copies of the lists.
class PrinterBranchData : public BaseWizardBranchData
{
    Q_DECLARE_TR_FUNCTIONS(PrinterBranchData)

public:
    static constexpr qint32 DEFAULT_PATCHES_PER_COLUMN = 10;

    PrinterBranchData();
    PrinterBranchData(const PrinterBranchData& other);
    PrinterBranchData& operator=(const PrinterBranchData& other);
    ~PrinterBranchData() override;

    // Clears the run; the spot colours stay for the next run.
    void reset() override;

    PrinterType printerType = PRINTER_NONE;
    QString paperType;
    qint32 patchesPerColumn = DEFAULT_PATCHES_PER_COLUMN;
    QList<PatchInfo> firstChartPatches;
    // A second, separately computed copy of the first chart's targets, for the printer validation.
    QList<PatchInfo> referencePatches;
    bool validationPassed = false;
    bool firstChartPrinted = false;
    bool secondChartPrinted = false;
    // Two-pass profile: a second chart is computed from the first measurements.
    bool newProfile = true;
    // An existing profile is optimised for spot colours instead of making a new one.
    bool spotMode = false;
    QList<PatchInfo> secondChartPatches;
    QList<PatchInfo> spotColors;
    // The profile notes of the save-options page.
    QString profileNotes;
};
