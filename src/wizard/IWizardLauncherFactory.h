#pragma once

class DisplayBranchData;
class IWizardPageLauncher;
class PrinterBranchData;

// Builds the page tree of a branch. Every build returns the root of a new tree, owned by the caller.
class IWizardLauncherFactory
{
public:
    virtual ~IWizardLauncherFactory() = default;
    virtual IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData& printer,
                                                                       DisplayBranchData& display) = 0;
    virtual IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData& printer) = 0;
    virtual IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData& display) = 0;
    virtual IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData& display) = 0;
};
