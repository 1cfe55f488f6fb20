#pragma once

#include "PrinterQueue.h"

#include <vector>

// Every printer the program can use: the print system's queues, then those of the registered sources.
class PrinterDirectory
{
public:
    PrinterDirectory() = delete;

    static std::vector<PrinterQueue> printerQueues(bool withRegisteredSources = true);
    // False when the print system took the last listing asked for on this thread and did not answer it.
    static bool printSystemAnswered();
};
