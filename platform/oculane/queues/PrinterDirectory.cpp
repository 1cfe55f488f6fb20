/*
 * Lists printer queues from the print system through a new CupsPrinterSource on each call, then,
 * when asked, from each registered source. It also records for the calling thread whether the
 * print system answered.
 */
#include "PrinterDirectory.h"

#include "CupsPrinterSource.h"
#include "PrinterSourceRegistry.h"

namespace {

// This is per thread, so a listing on one thread does not change what printSystemAnswered reports
// on another. It starts true and holds whatever the latest lookup on this thread left.
thread_local bool tPrintSystemAnswered = true;

} // namespace

bool PrinterDirectory::printSystemAnswered()
{
    return tPrintSystemAnswered;
}

std::vector<PrinterQueue> PrinterDirectory::printerQueues(bool withRegisteredSources)
{
    CupsPrinterSource printSystem;
    std::vector<PrinterQueue> queues = printSystem.printerQueues();
    tPrintSystemAnswered = printSystem.answered();
    if (withRegisteredSources) {
        for (const auto& source : PrinterSourceRegistry::sources()) {
            for (const PrinterQueue& queue : source->printerQueues())
                queues.push_back(queue);
        }
    }
    return queues;
}

std::optional<PrinterQueue> PrinterDirectory::printerQueue(const std::string& name,
                                                           bool withRegisteredSources)
{
    CupsPrinterSource printSystem;
    std::optional<PrinterQueue> queue = printSystem.printerQueue(name);
    tPrintSystemAnswered = printSystem.answered();
    // A print-system queue wins over a registered queue of the same name. Registered sources are
    // searched only when the print system has none. Each source is asked for its whole list, and
    // the first match in registration order is returned.
    if (queue || !withRegisteredSources)
        return queue;
    for (const auto& source : PrinterSourceRegistry::sources()) {
        for (const PrinterQueue& other : source->printerQueues()) {
            if (other.name == name)
                return other;
        }
    }
    return std::nullopt;
}
