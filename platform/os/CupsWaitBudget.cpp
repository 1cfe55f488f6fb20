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

CupsWaitBudget::CupsWaitBudget(int limitMs) : mLimitMs(limitMs) {}

CupsWaitBudget* CupsWaitBudget::current()
{
    return tBudget;
}

int CupsWaitBudget::remainingMs() const
{
    const qint64 spent = mSpentMs + (mHolders > 0 ? mClock.elapsed() : 0);
    return int(std::max<qint64>(0, mLimitMs - spent));
}

bool CupsWaitBudget::exhausted() const
{
    return mStopped || remainingMs() == 0;
}

void CupsWaitBudget::hold()
{
    if (mHolders++ == 0)
        mClock.start();
}

void CupsWaitBudget::release()
{
    if (mHolders > 0 && --mHolders == 0)
        mSpentMs += mClock.elapsed();
}
