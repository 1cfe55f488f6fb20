#include "CupsWaitBudget.h"

#include <algorithm>

namespace {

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

CupsWaitBudget::Upload::Upload(CupsWaitBudget& budget, qint64 bytes) : mBudget(budget)
{
    std::lock_guard<std::mutex> lock(mBudget.mMutex);
    if (mBudget.running())
        mBudget.mSpentMs += mBudget.mClock.elapsed();
    mBudget.mUploadAllowanceMs = std::max<qint64>(0, mBudget.mLimitMs - mBudget.mSpentMs) +
                                 bytes * 1000 / SLOWEST_UPLOAD_BYTES_PER_SECOND;
    mBudget.mUploading = true;
    mBudget.mUploadClock.start();
    mBudget.mSinceMoved.start();
}

CupsWaitBudget::Upload::~Upload()
{
    std::lock_guard<std::mutex> lock(mBudget.mMutex);
    mBudget.mUploading = false;
    if (mBudget.running())
        mBudget.mClock.start();
}

void CupsWaitBudget::Upload::moved()
{
    std::lock_guard<std::mutex> lock(mBudget.mMutex);
    mBudget.mSinceMoved.start();
}

CupsWaitBudget::CupsWaitBudget(int limitMs) : mLimitMs(limitMs) {}

CupsWaitBudget* CupsWaitBudget::current()
{
    return tBudget;
}

qint64 CupsWaitBudget::remainingLocked() const
{
    if (!mUploading)
        return std::max<qint64>(0, mLimitMs - mSpentMs - (running() ? mClock.elapsed() : 0));
    const qint64 stalled = mLimitMs - mSpentMs - mSinceMoved.elapsed();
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
    if (mHolders++ == 0 && !mUploading)
        mClock.start();
}

void CupsWaitBudget::release()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mHolders > 0 && --mHolders == 0 && !mUploading)
        mSpentMs += mClock.elapsed();
}
