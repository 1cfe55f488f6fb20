#pragma once

#include "IPrinterSource.h"

#include <memory>
#include <vector>

// The printer sources the printer finder lists after the print system's queues. Safe from any thread.
class PrinterSourceRegistry
{
public:
    PrinterSourceRegistry() = delete;

    static void registerSource(std::shared_ptr<IPrinterSource> source);
    static void unregisterSource(const IPrinterSource* source);
    // Copies that keep the sources alive while the caller asks them.
    static std::vector<std::shared_ptr<IPrinterSource>> sources();
};
