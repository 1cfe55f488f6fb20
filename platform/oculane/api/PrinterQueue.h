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
};
