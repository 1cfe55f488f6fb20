#pragma once

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

// How long one print may wait for the print server, every call of it together. Its clock runs only while a
// connection to the server that draws on it is open, so the work between the calls (laying out the chart)
// costs none of it. An answer that has not arrived whole when the budget is spent counts as none, however
// it trickles: the connection's watch shuts the connection then. Only the upload of a document, while it
// moves, may take longer (Upload). Connections made on a thread draw on the budget handed to that thread
// (Scope); a silent wait asks every SLICE_MS whether it may go on.
class CupsWaitBudget
{
public:
    static constexpr int SLICE_MS = 250;
    // The slowest a document upload is given, in bytes a second.
    static constexpr qint64 SLOWEST_UPLOAD_BYTES_PER_SECOND = 1024;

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

    // A document going up, piece by piece, while it lives: the budget is not spent while the pieces go out.
    // It ends when no piece has gone out for what is left of the budget, or when the whole upload has taken
    // what is left plus what its size needs at the slowest rate allowed.
    class Upload
    {
    public:
        Upload(CupsWaitBudget& budget, qint64 bytes);
        ~Upload();
        Upload(const Upload&) = delete;
        Upload& operator=(const Upload&) = delete;

        // A piece went out.
        void moved();

    private:
        CupsWaitBudget& mBudget;
    };

    explicit CupsWaitBudget(int limitMs);
    CupsWaitBudget(const CupsWaitBudget&) = delete;
    CupsWaitBudget& operator=(const CupsWaitBudget&) = delete;

    // The budget of this thread; null outside every scope.
    static CupsWaitBudget* current();

    // Ends every wait drawing on the budget; from any thread.
    void stop() { mStopped = true; }
    // Spent or stopped; from any thread.
    bool exhausted() const;
    int remainingMs() const;

    // The clock runs while at least one connection holds it; on the budget's thread only.
    void hold();
    void release();

private:
    bool running() const { return mHolders > 0 && !mUploading; }
    qint64 remainingLocked() const;

    const int mLimitMs;
    mutable std::mutex mMutex;
    qint64 mSpentMs = 0;
    int mHolders = 0;
    QElapsedTimer mClock;
    bool mUploading = false;
    qint64 mUploadAllowanceMs = 0;
    QElapsedTimer mUploadClock;
    QElapsedTimer mSinceMoved;
    std::atomic<bool> mStopped{false};
};
