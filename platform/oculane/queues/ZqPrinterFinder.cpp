/*
 * A C-style handle interface over a snapshot of printer queues. Creation lists every queue once,
 * from the print system and the registered sources, into the opaque finder, and later queries read
 * only that snapshot. A printer added afterwards is seen only by a newly created finder. Queries
 * by name convert the given string to UTF-8 and compare it exactly. Each call reports through its
 * optional status pointer. Finders are released with ZqPrinterFinderObjectRelease.
 */
#include "ZqPrinterFinder.h"

#include "PrinterDirectory.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <new>
#include <vector>

using oculane_detail::setStatus;

struct _ZqPrinterFinder
{
    std::vector<PrinterQueue> queues;
};

namespace {

// Shared lookup for the per-printer queries. It reports BadArgument for a null finder, a null
// name, or a name that cannot be read as UTF-8, and NotFound when no queue has exactly that name.
// The returned pointer points into the finder's vector and stays valid as long as the finder.
const PrinterQueue* findQueue(ZqPrinterFinder* finder, const ZqUniString* printerName, PRStatus* status)
{
    if (!finder || !printerName) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    PRStatus textStatus = kPRStatus_Success;
    const char* name = ZqUniStringToUtf8(printerName, &textStatus);
    if (textStatus != kPRStatus_Success || !name) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    for (const PrinterQueue& queue : finder->queues) {
        if (queue.name == name) {
            setStatus(status, kPRStatus_Success);
            return &queue;
        }
    }
    setStatus(status, kPRStatus_NotFound);
    return nullptr;
}

} // namespace

ZqPrinterFinder* ZqPrinterFinderObjectCreate(PRStatus* status)
{
    try {
        auto* finder = new ZqPrinterFinder;
        finder->queues = PrinterDirectory::printerQueues();
        // Success is set only after the listing has been stored in the finder. Of the exceptions,
        // only bad_alloc is turned into a status.
        setStatus(status, kPRStatus_Success);
        return finder;
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}

void ZqPrinterFinderObjectRelease(ZqPrinterFinder* finder)
{
    delete finder;
}

int32_t ZqPrinterFinderGetNumberOfPrinters(ZqPrinterFinder* finder, PRStatus* status)
{
    if (!finder) {
        setStatus(status, kPRStatus_BadArgument);
        return 0;
    }
    setStatus(status, kPRStatus_Success);
    return int32_t(finder->queues.size());
}

ZqUniString* ZqPrinterFinderGetPrinterName(ZqPrinterFinder* finder, int32_t index, PRStatus* status)
{
    // A negative index is a bad argument, while an index past the end is NotFound. With three
    // printers, index 3 reports NotFound.
    if (!finder || index < 0) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    if (size_t(index) >= finder->queues.size()) {
        setStatus(status, kPRStatus_NotFound);
        return nullptr;
    }
    return ZqUniStringCreate(finder->queues[size_t(index)].name.c_str(), status);
}

ZqUniString* ZqPrinterFinderGetDriverName(ZqPrinterFinder* finder, const ZqUniString* printerName,
                                          PRStatus* status)
{
    const PrinterQueue* queue = findQueue(finder, printerName, status);
    if (!queue)
        return nullptr;
    // An empty driver string counts as no driver and reports NotFound instead of returning an
    // empty string.
    if (queue->driver.empty()) {
        setStatus(status, kPRStatus_NotFound);
        return nullptr;
    }
    return ZqUniStringCreate(queue->driver.c_str(), status);
}

bool ZqPrinterFinderIsCMYKPrinter(ZqPrinterFinder* finder, const ZqUniString* printerName, PRStatus* status)
{
    const PrinterQueue* queue = findQueue(finder, printerName, status);
    // The boolean queries return false both for a printer without the property and for a failed
    // lookup. Only the status tells the two apart.
    return queue && queue->cmyk;
}

bool ZqPrinterFinderIsPostscriptPrinter(ZqPrinterFinder* finder, const ZqUniString* printerName,
                                        PRStatus* status)
{
    const PrinterQueue* queue = findQueue(finder, printerName, status);
    return queue && queue->postScript;
}

bool ZqPrinterFinderIsListedOnly(ZqPrinterFinder* finder, const ZqUniString* printerName, PRStatus* status)
{
    const PrinterQueue* queue = findQueue(finder, printerName, status);
    return queue && queue->listedOnly;
}
