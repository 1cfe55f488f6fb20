#pragma once

#include <QThread>

#include <functional>

// Runs one step of the print path (a question to the print server, sending a job) on a thread of its
// own, so that a print server that does not answer never holds up the window. The work must own
// everything it uses: whoever started it may be gone when it ends. The worker deletes itself once the
// work has ended.
class ChartPrintWorker : public QThread
{
    Q_OBJECT

public:
    explicit ChartPrintWorker(std::function<void()> work);
    ~ChartPrintWorker() override;

    // Workers not yet deleted.
    static int liveCount();

signals:
    // The work has ended; emitted on the worker's thread.
    void sgDone();

protected:
    void run() override;

private:
    std::function<void()> mWork;
};
