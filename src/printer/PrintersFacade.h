#pragma once

#include "IPrinters.h"

class Printers;

// The printer queries of the colour library's Printers object, which it does not own.
class PrintersFacade : public IPrinters
{
public:
    explicit PrintersFacade(Printers& printers);

    int getNumberOfPrinters() override;
    std::string getPrinterDisplayName(int index) override;
    bool isPostScriptPrinter(std::string& name) override;
    bool isCMCKPrinter(std::string& name) override;
    bool isPostScriptPrinter(std::string& name, bool flag) override;
    bool isCMCKPrinter(std::string& name, bool flag) override;

private:
    Printers& mPrinters;
};
