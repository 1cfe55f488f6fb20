/*
 * Keeps one process-wide list of shared printer sources behind a single mutex. Registering adds a
 * source once, unregistering matches entries by raw pointer, and readers get a copy of the list.
 */
#include "PrinterSourceRegistry.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<IPrinterSource>>& registered()
{
    static std::vector<std::shared_ptr<IPrinterSource>> list;
    return list;
}

} // namespace

void PrinterSourceRegistry::registerSource(std::shared_ptr<IPrinterSource> source)
{
    if (!source)
        return;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& list = registered();
    // The same shared source registered twice stays a single entry, so its queues are not listed
    // twice.
    if (std::find(list.begin(), list.end(), source) == list.end())
        list.push_back(std::move(source));
}

void PrinterSourceRegistry::unregisterSource(const IPrinterSource* source)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& list = registered();
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [source](const std::shared_ptr<IPrinterSource>& entry) { return entry.get() == source; }),
               list.end());
}

std::vector<std::shared_ptr<IPrinterSource>> PrinterSourceRegistry::sources()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // Returned by value, so callers iterate the copy without holding the lock. An entry
    // unregistered meanwhile stays alive through the copy's shared pointers.
    return registered();
}
