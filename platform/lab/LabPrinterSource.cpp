/*
 * Lists the lab's printer as a single queue while the lab is attached; the mutex keeps detach from
 * racing a listing.
 */
#include "LabPrinterSource.h"

#include "VirtualLab.h"

const char* const LabPrinterSource::NAME_SUFFIX = " (Virtual Lab, emulated)";
const char* const LabPrinterSource::DRIVER_NAME = "Virtual Lab printer emulation";

LabPrinterSource::LabPrinterSource(VirtualLab* lab) : mLab(lab) {}

void LabPrinterSource::detach()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLab = nullptr;
}

std::vector<PrinterQueue> LabPrinterSource::printerQueues()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mLab)
        return {};
    PrinterQueue queue;
    queue.name = mLab->description().printer.name.toStdString() + NAME_SUFFIX;
    queue.driver = DRIVER_NAME;
    const bool rgb = mLab->description().printer.rgbDriver;
    // An RGB raster driver takes neither CMYK nor PostScript; otherwise both are offered.
    queue.cmyk = !rgb;
    queue.postScript = !rgb;
    return {queue};
}
