#pragma once

// The program's printer tree with only some of its pages: the chosen positions get the program's own
// pages, others a stand-in page of a given name, the rest nothing; and the lab printer's truth as the
// measurements of a chart.

#include "PatchInfo.h"
#include "ProfileUtility.h"
#include "TestPages.h"
#include "VirtualLab.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"

#include <QHash>
#include <QList>

class PrinterPageTreeFactory : public WizardLauncherFactory
{
public:
    using Position = WizardLauncherFactory::PrinterPosition;

    // With a driver, the measurement pages are built too (with their instrument-calibration page).
    PrinterPageTreeFactory(BaseWizardPageComponentAreas& areas, QList<Position> real,
                           QHash<Position, QString> standIns = {}, IBrondoDriver* driver = nullptr)
        : WizardLauncherFactory(areas, driver), mReal(std::move(real)), mStandIns(std::move(standIns))
    {
    }

    WizardPageLauncher* build(PrinterBranchData& printer)
    {
        return dynamic_cast<WizardPageLauncher*>(buildPrinterBranchLaunchers(printer));
    }

    // The printer tree with every page of the branch, the optional ones included, in their walk order.
    WizardPageLauncher* buildWithOptionalPages(PrinterBranchData& printer)
    {
        initSharedObjects();
        printer.firstBranch = true;
        printer.lastBranch = true;
        WizardPageLauncher* root = createBranchSelectorRoot(printer);
        for (Position position : printerPositionsWithOptionalPages())
            root->addChildAfter(createPrinterPage(position, printer));
        keepBuildObjectsWith(root);
        return root;
    }

    // The shared services exist once a tree was built.
    ProfileUtility* profiling() const { return profileUtility(); }
    IProfileSDKWrapper* profileLibrary() const { return profileWrapper(); }

protected:
    WizardPageLauncher* createPrinterPage(Position position, PrinterBranchData& printer) override
    {
        if (mReal.contains(position))
            return WizardLauncherFactory::createPrinterPage(position, printer);
        if (mStandIns.contains(position))
            return makeTestPage(areas(), printer, mStandIns.value(position), mStandIns.value(position)).node;
        return nullptr;
    }

private:
    QList<Position> mReal;
    QHash<Position, QString> mStandIns;
};

inline uint qHash(PrinterPageTreeFactory::Position position, uint seed = 0)
{
    return ::qHash(int(position), seed);
}

// Each patch measured as the lab's printer really prints it (XYZ and Lab under D50).
inline void measureOnLab(VirtualLab& lab, QList<PatchInfo>& patches)
{
    for (PatchInfo& patch : patches) {
        const CieXyz xyz = lab.printer().trueXyz(patch.color);
        const CieLab truth = lab.printer().trueLab(patch.color);
        PatchMeasurementData measured;
        measured.X = xyz.X;
        measured.Y = xyz.Y;
        measured.Z = xyz.Z;
        measured.L = truth.L;
        measured.a = truth.a;
        measured.b = truth.b;
        patch.setMeasuredColor(measured);
    }
}

// Both charts of a printer run measured on the lab: the first chart of the type and the second chart
// computed from the first measurements.
inline bool measureBothCharts(VirtualLab& lab, ProfileUtility& profiling, PrinterBranchData& data)
{
    const bool cmyk = data.printerType == PRINTER_CMYK;
    int count = 0;
    data.firstChartPatches = profiling.getReferenceValues(&count, cmyk);
    measureOnLab(lab, data.firstChartPatches);
    data.secondChartPatches = profiling.getOptimizedReferenceValues(data.firstChartPatches, cmyk);
    measureOnLab(lab, data.secondChartPatches);
    return !data.firstChartPatches.isEmpty() && !data.secondChartPatches.isEmpty();
}
