#pragma once

#include "PrinterQueue.h"

#include <optional>
#include <string>
#include <vector>

// Every printer the program can use: the print system's queues, then those of the registered sources.
class PrinterDirectory
{
public:
    PrinterDirectory() = delete;

    static std::vector<PrinterQueue> printerQueues(bool withRegisteredSources = true);
    // The printer of that name, found without reading every other queue's PPD; none where there is none.
    static std::optional<PrinterQueue> printerQueue(const std::string& name,
                                                    bool withRegisteredSources = true);
    // False when the print system took the last listing asked for on this thread and did not answer it.
    static bool printSystemAnswered();
};
