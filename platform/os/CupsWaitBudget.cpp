/*
 * Charges one print's waits to a budget only while connections to the server are open, and lets a
 * document upload run on terms of its own. A Scope puts a budget in the thread's own pointer and
 * brings back the one before it when it ends. hold() and release() start and bank the clock around
 * the open connections. An Upload freezes that clock and is judged instead by how long the server
 * has taken nothing and by an allowance set from its size; when it ends, a budget that is still
 * held counts again from then on.
 */
#include "CupsWaitBudget.h"

#include <algorithm>

namespace {

// Null outside every Scope, and each thread has its own.
thread_local CupsWaitBudget* tBudget = nullptr;

} // namespace

CupsWaitBudget::Scope::Scope(CupsWaitBudget& budget) : mPrevious(tBudget)
{
    tBudget = &budget;
}

CupsWaitBudget::Scope::~Scope()
{
    tBudget = mPrevious;
}

CupsWaitBudget::Upload::Upload(CupsWaitBudget& budget, qint64 bytes, Progress progress)
    : mBudget(budget), mBytes(std::max<qint64>(1, bytes)), mProgress(std::move(progress))
{
    std::lock_guard<std::mutex> lock(mBudget.mMutex);
    // Banks what the clock counted so far, because running() is false from here on and the
    // upload's time is not charged.
    if (mBudget.running())
        mBudget.mSpentMs += mBudget.mClock.elapsed();
    // For example, a limit of 10000 ms with 4000 spent and a 50000-byte document gives 6000 +
    // 50000*1000/1024 = 54828 ms.
    mBudget.mUploadAllowanceMs = std::max<qint64>(0, mBudget.mLimitMs - mBudget.mSpentMs) +
                                 bytes * 1000 / SLOWEST_UPLOAD_BYTES_PER_SECOND;
    mBudget.mUploading = true;
    mBudget.mUpload = this;
    mBudget.mUploadClock.start();
    mBudget.mSinceMoved.start();
}

CupsWaitBudget::Upload::~Upload()
{
    std::lock_guard<std::mutex> lock(mBudget.mMutex);
    mBudget.mUploading = false;
    mBudget.mUpload = nullptr;
    // A budget that is still held counts again from now, so the upload's time never reaches
    // mSpentMs.
    if (mBudget.running())
        mBudget.mClock.start();
}

void CupsWaitBudget::Upload::wrote(qint64 bytes, qint64 unsent)
{
    // The buffers grew by less than was written: the server took some while the write waited for room.
    if (unsent - mUnsent < bytes)
        mBudget.moved();
    mWritten += bytes;
    mCharged += std::max(bytes, unsent - mUnsent);
    mUnsent = unsent;
    report();
}

void CupsWaitBudget::Upload::unsent(qint64 bytes)
{
    if (bytes < mUnsent)
        mBudget.moved();
    mUnsent = bytes;
    report();
}

void CupsWaitBudget::Upload::report()
{
    if (!mProgress || mCharged <= 0)
        return;
    // The unsent bytes of the document, the buffers' overhead taken out in proportion.
    const qint64 taken = std::clamp<qint64>(mWritten - mUnsent * mWritten / mCharged, 0, mBytes);
    // The last byte is reported at once rather than after PROGRESS_MS.
    const bool due = !mSinceReported.isValid() || mSinceReported.elapsed() >= PROGRESS_MS || taken == mBytes;
    if (taken > mTaken && due) {
        mTaken = taken;
        mSinceReported.start();
        mProgress(taken, mBytes);
    }
}

CupsWaitBudget::CupsWaitBudget(int limitMs) : mLimitMs(limitMs) {}

CupsWaitBudget* CupsWaitBudget::current()
{
    return tBudget;
}

void CupsWaitBudget::moved()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSinceMoved.start();
}

qint64 CupsWaitBudget::remainingLocked() const
{
    if (!mUploading)
        return std::max<qint64>(0, mLimitMs - mSpentMs - (running() ? mClock.elapsed() : 0));
    // A stalled upload is given the whole limit, whatever the calls before it spent.
    const qint64 stalled = mLimitMs - mSinceMoved.elapsed();
    return std::max<qint64>(0, std::min(stalled, mUploadAllowanceMs - mUploadClock.elapsed()));
}

int CupsWaitBudget::remainingMs() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(remainingLocked());
}

bool CupsWaitBudget::exhausted() const
{
    return mStopped || remainingMs() == 0;
}

void CupsWaitBudget::hold()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the first holder starts the clock and only the last release banks it, so connections
    // that overlap are charged once.
    if (mHolders++ == 0 && !mUploading)
        mClock.start();
}

void CupsWaitBudget::release()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mHolders > 0 && --mHolders == 0 && !mUploading)
        mSpentMs += mClock.elapsed();
}
