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
    // The worker whose work runs on this thread; null on any other thread.
    static ChartPrintWorker* current();

signals:
    // The work has ended; emitted on the worker's thread.
    void sgDone();
    // How far the work has come, of all it has to do; emitted on the worker's thread.
    void sgProgress(int done, int all);

protected:
    void run() override;

private:
    std::function<void()> mWork;
};
