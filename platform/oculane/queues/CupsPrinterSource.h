#pragma once

#include "IPrinterSource.h"

#include <optional>
#include <string>

// The print system's queues through libcups: every queue of the CUPS server that CUPS_SERVER (or the
// client configuration) names, from the one listing answer, its colour space and PostScript capability from
// its IPP attributes (listedOnly: a PPD queue's attributes do not tell a CMYK printer from an RGB one). A
// queue asked for by name is asked for alone, its PPD file read after it on that connection; the answers of a
// connection wait at most the time limit together (within a print, what is left of the print's
// CupsWaitBudget). A server that is absent gives no queue; one that stops answering is given up after the
// limit and asked no more.
class CupsPrinterSource : public IPrinterSource
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    explicit CupsPrinterSource(int timeoutMs = DEFAULT_TIMEOUT_MS);

    std::vector<PrinterQueue> printerQueues() override;
    // The queue of that name with what its PPD tells; none where the server has no such queue.
    std::optional<PrinterQueue> printerQueue(const std::string& name);
    // False when the last listing reached a server that did not answer it in time; true when it
    // answered or there was no server to connect to.
    bool answered() const { return mAnswered; }

private:
    int mTimeoutMs;
    bool mAnswered = true;
};
