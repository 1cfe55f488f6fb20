#pragma once

#include <string>

// Printer queries by name.
class IPrinters
{
public:
    virtual ~IPrinters() = default;

    virtual int getNumberOfPrinters() = 0;
    virtual std::string getPrinterDisplayName(int index) = 0;
    virtual bool isPostScriptPrinter(std::string& name) = 0;
    virtual bool isCMCKPrinter(std::string& name) = 0;
    // The flag is not used.
    virtual bool isPostScriptPrinter(std::string& name, bool flag) = 0;
    // The flag asks the colour library to read the printers again first.
    virtual bool isCMCKPrinter(std::string& name, bool flag) = 0;
};
