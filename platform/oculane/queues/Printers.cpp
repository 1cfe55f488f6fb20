/*
 * Answers printer questions for one caller. The full queue list is loaded lazily on first need and
 * then cached. Questions by name asked before any full listing fetch only the named queue, and the
 * most recent one is cached.
 */
#include "Printers.h"

#include "PrinterDirectory.h"

Printers::Printers(bool withRegisteredSources) : mWithRegisteredSources(withRegisteredSources) {}

bool Printers::printSystemAnswered()
{
    return PrinterDirectory::printSystemAnswered();
}

int Printers::GetNumberOfPrinters()
{
    return int(queues().size());
}

std::string Printers::operator[](int index)
{
    // Calling queues() here loads the list when needed, so mQueues is filled before it is indexed.
    if (index < 0 || size_t(index) >= queues().size())
        return {};
    return mQueues[size_t(index)].name;
}

bool Printers::IsPSPrinter(std::string& name)
{
    const PrinterQueue* queue = find(name);
    return queue && queue->postScript;
}

bool Printers::IsCMCKPrinter(std::string& name)
{
    const PrinterQueue* queue = find(name);
    return queue && queue->cmyk;
}

bool Printers::IsCMCKPrinter(std::string& name, bool reread)
{
    if (reread) {
        // Dropping both caches makes the next lookup ask the print system again, for just that one
        // printer.
        mLoaded = false;
        mAsked.reset();
    }
    return IsCMCKPrinter(name);
}

const std::vector<PrinterQueue>& Printers::queues()
{
    if (!mLoaded) {
        mQueues = PrinterDirectory::printerQueues(mWithRegisteredSources);
        mLoaded = true;
    }
    return mQueues;
}

const PrinterQueue* Printers::find(const std::string& name)
{
    if (!mLoaded) {
        // The printer asked for last is read once for every question about it.
        if (!mAsked || mAsked->name != name)
            mAsked = PrinterDirectory::printerQueue(name, mWithRegisteredSources);
        // An empty mAsked means no such printer was found. Because the test above cannot match an
        // empty cache, the next question about that name asks again.
        return mAsked && mAsked->name == name ? &*mAsked : nullptr;
    }
    for (const PrinterQueue& queue : queues()) {
        if (queue.name == name)
            return &queue;
    }
    return nullptr;
}
