#pragma once

#include <string>

// One printer the print system (or a registered source) offers, with what the profiling needs of it.
struct PrinterQueue
{
    std::string name;
    // The driver's make and model; empty when the print system does not tell.
    std::string driver;
    bool cmyk = false;
    bool postScript = false;
    // cmyk and postScript come from the print system's listing alone: the queue's driver file, read when the
    // queue is asked for by name, may tell otherwise.
    bool listedOnly = false;
};
