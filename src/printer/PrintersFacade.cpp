/*
 * Forwards each printer query to the Printers object given at construction, which it only refers
 * to.
 */
#include "PrintersFacade.h"

#include "Printers.h"

PrintersFacade::PrintersFacade(Printers& printers) : mPrinters(printers) {}

int PrintersFacade::getNumberOfPrinters()
{
    return mPrinters.GetNumberOfPrinters();
}

std::string PrintersFacade::getPrinterDisplayName(int index)
{
    return mPrinters[index];
}

bool PrintersFacade::isPostScriptPrinter(std::string& name)
{
    return mPrinters.IsPSPrinter(name);
}

bool PrintersFacade::isCMCKPrinter(std::string& name)
{
    return mPrinters.IsCMCKPrinter(name);
}

// The flag is not passed on here: this overload makes the same one-argument call as the other,
// while the CMCK overload below forwards its flag.
bool PrintersFacade::isPostScriptPrinter(std::string& name, bool)
{
    return mPrinters.IsPSPrinter(name);
}

bool PrintersFacade::isCMCKPrinter(std::string& name, bool flag)
{
    return mPrinters.IsCMCKPrinter(name, flag);
}
