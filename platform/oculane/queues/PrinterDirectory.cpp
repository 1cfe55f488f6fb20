#include "PrinterDirectory.h"

#include "CupsPrinterSource.h"
#include "PrinterSourceRegistry.h"

std::vector<PrinterQueue> PrinterDirectory::printerQueues(bool withRegisteredSources)
{
    std::vector<PrinterQueue> queues = CupsPrinterSource().printerQueues();
    if (withRegisteredSources) {
        for (const auto& source : PrinterSourceRegistry::sources()) {
            for (const PrinterQueue& queue : source->printerQueues())
                queues.push_back(queue);
        }
    }
    return queues;
}
