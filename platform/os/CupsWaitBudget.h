#pragma once

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <mutex>

// How long one print may wait for the print server, every call of it together. Its clock runs only while a
// connection to the server that draws on it is open, so the work between the calls (laying out the chart)
// costs none of it. An answer that has not arrived whole when the budget is spent counts as none, however
// it trickles: the connection's watch shuts the connection then. Only the upload of a document, while the
// server takes it, may take longer (Upload). Connections made on a thread draw on the budget handed to that
// thread (Scope); a silent wait asks every SLICE_MS whether it may go on.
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

    // A document going up while it lives: the budget is not spent while the server takes it. What the
    // server has taken is what was written less what still lies unsent in the socket's buffers, so a
    // document that fits in them counts only as far as the server reads it. The upload ends when the server
    // has taken nothing for the whole of the budget's limit, or when it has taken what is left of the budget
    // plus what its size needs at the slowest rate allowed.
    class Upload
    {
    public:
        // Told on the uploading thread, of the bytes the server has taken of all: as they grow, at most every
        // PROGRESS_MS.
        using Progress = std::function<void(qint64 taken, qint64 bytes)>;
        static constexpr int PROGRESS_MS = 100;

        Upload(CupsWaitBudget& budget, qint64 bytes, Progress progress = {});
        ~Upload();
        Upload(const Upload&) = delete;
        Upload& operator=(const Upload&) = delete;

        // Bytes of the document written to the socket, with what lies unsent in its buffers after them.
        void wrote(qint64 bytes, qint64 unsent);
        // What lies unsent in the socket's buffers now: less than before means the server took some.
        void unsent(qint64 bytes);

    private:
        void report();

        CupsWaitBudget& mBudget;
        const qint64 mBytes;
        Progress mProgress;
        qint64 mWritten = 0;
        // What the writes added to the buffers: more than the bytes themselves where the socket counts its
        // buffers' own overhead (a local socket does).
        qint64 mCharged = 0;
        qint64 mUnsent = 0;
        qint64 mTaken = -1;
        QElapsedTimer mSinceReported;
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
    // The upload under way on the budget's thread, null for none; on that thread only.
    Upload* upload() const { return mUpload; }

private:
    bool running() const { return mHolders > 0 && !mUploading; }
    qint64 remainingLocked() const;
    void moved();

    const int mLimitMs;
    mutable std::mutex mMutex;
    qint64 mSpentMs = 0;
    int mHolders = 0;
    QElapsedTimer mClock;
    bool mUploading = false;
    Upload* mUpload = nullptr;
    qint64 mUploadAllowanceMs = 0;
    QElapsedTimer mUploadClock;
    QElapsedTimer mSinceMoved;
    std::atomic<bool> mStopped{false};
};
