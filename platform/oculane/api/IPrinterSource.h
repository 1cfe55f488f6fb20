#pragma once

#include "PrinterQueue.h"

#include <vector>

// A source of printers besides the print system, such as the virtual lab's printer.
class IPrinterSource
{
public:
    virtual ~IPrinterSource() = default;

    // Called on any thread; answers the printers as they are now.
    virtual std::vector<PrinterQueue> printerQueues() = 0;
};
