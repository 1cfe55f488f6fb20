#pragma once

#include "IPrinterSource.h"

// The print system's queues through libcups: every queue of the CUPS server that CUPS_SERVER (or the
// client configuration) names, its colour space and PostScript capability from the queue's PPD file,
// or from its IPP attributes when the queue has no PPD. A server that is absent gives no queue; one that
// stops answering is given up after the time limit (within a print, what is left of the print's
// CupsWaitBudget), so a caller is never held longer than that.
class CupsPrinterSource : public IPrinterSource
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    explicit CupsPrinterSource(int timeoutMs = DEFAULT_TIMEOUT_MS);

    std::vector<PrinterQueue> printerQueues() override;
    // False when the last listing reached a server that did not answer it in time; true when it
    // answered or there was no server to connect to.
    bool answered() const { return mAnswered; }

private:
    int mTimeoutMs;
    bool mAnswered = true;
};
