#pragma once

#include "IPrinterSource.h"

#include <optional>
#include <string>

// The print system's queues through libcups: every queue of the CUPS server that CUPS_SERVER (or the
// client configuration) names, its colour space and PostScript capability from the queue's PPD file,
// or from its IPP attributes when the queue has no PPD. The listing and each PPD are answers of their own,
// each waiting at most the time limit (within a print, what is left of the print's CupsWaitBudget): many
// queues with large PPDs are no single answer. A server that is absent gives no queue; one that stops
// answering is given up after the limit and asked no more, so a caller is never held longer than the listing
// and one more answer.
class CupsPrinterSource : public IPrinterSource
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    explicit CupsPrinterSource(int timeoutMs = DEFAULT_TIMEOUT_MS);

    std::vector<PrinterQueue> printerQueues() override;
    // The queue of that name, its PPD the only one read; none where the server has no such queue.
    std::optional<PrinterQueue> printerQueue(const std::string& name);
    // False when the last listing reached a server that did not answer it in time; true when it
    // answered or there was no server to connect to.
    bool answered() const { return mAnswered; }

private:
    // Every queue, or only the one of that name.
    std::vector<PrinterQueue> read(const std::string* only);

    int mTimeoutMs;
    bool mAnswered = true;
};
