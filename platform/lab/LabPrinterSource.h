#pragma once

#include "IPrinterSource.h"

#include <mutex>

class VirtualLab;

// Offers the lab's printer to the printer finder while the lab lives, so that a printer run works on a
// machine without a printer. The name says that the printer is emulated; it can never be a CUPS queue's
// name, which has no blanks. The printer takes CMYK (its four inks) and PostScript.
class LabPrinterSource : public IPrinterSource
{
public:
    static const char* const NAME_SUFFIX; // " (Virtual Lab, emulated)"
    static const char* const DRIVER_NAME; // "Virtual Lab printer emulation"

    explicit LabPrinterSource(VirtualLab* lab);

    // The lab is going: the source lists nothing from now on.
    void detach();

    std::vector<PrinterQueue> printerQueues() override;

private:
    std::mutex mMutex;
    VirtualLab* mLab;
};
