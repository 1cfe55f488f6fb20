#pragma once

#include "PrinterQueue.h"

#include <optional>
#include <string>
#include <vector>

// The colour library's printer queries by name, over a list of the printers read on the first query (not
// when the object is made, so that making one never waits for the print system). A query by name before the
// list is read reads that printer alone.
class Printers
{
public:
    // withRegisteredSources: besides the print system's queues, list the registered printer sources
    // (the virtual lab's printer while the lab runs).
    explicit Printers(bool withRegisteredSources);

    // False when the print system took the last listing of printers asked for on this thread (by any
    // means, the printer finder's too) and did not answer it.
    static bool printSystemAnswered();

    int GetNumberOfPrinters();
    // The printer's name; empty outside the list.
    std::string operator[](int index);
    bool IsPSPrinter(std::string& name);
    bool IsCMCKPrinter(std::string& name);
    // reread: read the printers again first, for a printer added or changed since.
    bool IsCMCKPrinter(std::string& name, bool reread);

private:
    const std::vector<PrinterQueue>& queues();
    const PrinterQueue* find(const std::string& name);

    bool mWithRegisteredSources;
    bool mLoaded = false;
    std::vector<PrinterQueue> mQueues;
    // The printer last asked for by name while the list was not read.
    std::optional<PrinterQueue> mAsked;
};
