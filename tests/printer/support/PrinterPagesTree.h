#pragma once

#include "PrinterBranchData.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"

#include <QList>

// The program's tree builder with only some positions of the printer branch: the pages stand in the
// branch as the builder makes them (nodes, presenters, the instrument-calibration page before a
// measurement), without the pages before them that a test does not walk.
class PrinterPagesTree : public WizardLauncherFactory
{
public:
    PrinterPagesTree(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver, QList<PrinterPosition> kept)
        : WizardLauncherFactory(areas, driver), mKept(std::move(kept))
    {
    }

    WizardPageLauncher* build(PrinterBranchData& printer)
    {
        return dynamic_cast<WizardPageLauncher*>(buildPrinterBranchLaunchers(printer));
    }

protected:
    WizardPageLauncher* createPrinterPage(PrinterPosition position, PrinterBranchData& printer) override
    {
        return mKept.contains(position) ? WizardLauncherFactory::createPrinterPage(position, printer)
                                        : nullptr;
    }

private:
    QList<PrinterPosition> mKept;
};
