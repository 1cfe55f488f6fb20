/*
 * Holds a snapshot of printer queues taken from PrinterDirectory at construction and answers
 * lookups by index or by name against it. Only the reread overload of IsCMCKPrinter refreshes the
 * snapshot.
 */
#include "Printers.h"

#include "PrinterDirectory.h"

Printers::Printers(bool withRegisteredSources)
    : mWithRegisteredSources(withRegisteredSources),
      mQueues(PrinterDirectory::printerQueues(withRegisteredSources))
{
}

int Printers::GetNumberOfPrinters()
{
    return int(mQueues.size());
}

std::string Printers::operator[](int index)
{
    // An out-of-range index gives an empty name rather than failing.
    if (index < 0 || size_t(index) >= mQueues.size())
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
    // Replacing the snapshot invalidates any pointer find returned earlier.
    if (reread)
        mQueues = PrinterDirectory::printerQueues(mWithRegisteredSources);
    return IsCMCKPrinter(name);
}

// Linear search returning the first queue with that exact name, or null when none matches.
const PrinterQueue* Printers::find(const std::string& name) const
{
    for (const PrinterQueue& queue : mQueues) {
        if (queue.name == name)
            return &queue;
    }
    return nullptr;
}
