#pragma once

#include <QElapsedTimer>

#include <atomic>

// How long one print may wait for the print server, every call of it together. Its clock runs only while a
// connection to the server that draws on it is open, so the work between the calls (laying out the chart)
// costs none of it. Connections made on a thread draw on the budget handed to that thread (Scope); a silent
// wait asks every SLICE_MS whether it may go on, so a spent or stopped budget ends it at once.
class CupsWaitBudget
{
public:
    static constexpr int SLICE_MS = 250;

    // The budget for the connections made on this thread while it lives; the one before comes back after.
    class Scope
    {
    public:
        explicit Scope(CupsWaitBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CupsWaitBudget* mPrevious;
    };

    explicit CupsWaitBudget(int limitMs);
    CupsWaitBudget(const CupsWaitBudget&) = delete;
    CupsWaitBudget& operator=(const CupsWaitBudget&) = delete;

    // The budget of this thread; null outside every scope.
    static CupsWaitBudget* current();

    // Ends every wait drawing on the budget; from any thread.
    void stop() { mStopped = true; }
    // Spent or stopped.
    bool exhausted() const;
    int remainingMs() const;

    // The clock runs while at least one connection holds it; on the budget's thread only.
    void hold();
    void release();

private:
    const int mLimitMs;
    qint64 mSpentMs = 0;
    int mHolders = 0;
    QElapsedTimer mClock;
    std::atomic<bool> mStopped{false};
};
