#pragma once

class DisplayBranchData;
class PrinterBranchData;

// Runs one wizard at a time: each start replaces the page tree and shows its first page.
class IWizardController
{
public:
    virtual ~IWizardController() = default;
    virtual void startPrinterBranch(PrinterBranchData& printer) = 0;
    virtual void startDisplayBranch(DisplayBranchData& display) = 0;
    virtual void startDisplayAndPrinterBranch(DisplayBranchData& display, PrinterBranchData& printer) = 0;
    virtual void startDisplayBranchWithMenu(DisplayBranchData& display) = 0;
};
