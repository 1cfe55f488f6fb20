#include "CupsConnection.h"

#include "CupsWaitBudget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace cupsconnection {

class Watch
{
public:
    Watch(http_t* http, CupsWaitBudget* budget, std::unique_ptr<CupsWaitBudget> own)
        : mOwn(std::move(own)), mBudget(budget), mFd(httpGetFd(http))
    {
        mThread = std::thread([this] { watch(); });
    }
    ~Watch() { end(); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Before the socket it may shut is closed.
    void end()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
    }
    CupsWaitBudget* budget() const { return mBudget; }
    bool shut() const { return mShut; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mDone) {
            if (mBudget->exhausted()) {
                // Wakes a read or write that waits on the socket; libcups then fails the request.
                ::shutdown(mFd, SHUT_RDWR);
                mShut = true;
                return;
            }
            const int wait = std::clamp(mBudget->remainingMs(), 1, CupsWaitBudget::SLICE_MS);
            mWake.wait_for(lock, std::chrono::milliseconds(wait));
        }
    }

    std::unique_ptr<CupsWaitBudget> mOwn;
    CupsWaitBudget* mBudget;
    int mFd;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::atomic<bool> mShut{false};
    std::thread mThread;
};

namespace {

// Asked after every silent slice: goes on waiting while the budget lasts.
int waitWhileBudgetLasts(http_t*, void* budget)
{
    return static_cast<CupsWaitBudget*>(budget)->exhausted() ? 0 : 1;
}

} // namespace

void HttpClose::operator()(http_t* http) const
{
    if (watch)
        watch->end();
    httpClose(http);
    if (watch)
        watch->budget()->release();
    watch.reset();
}

Connection connectToServer(int timeoutMs)
{
    // libcups keeps the server per thread; read CUPS_SERVER and the client configuration afresh.
    cupsSetServer(nullptr);
    std::unique_ptr<CupsWaitBudget> own;
    CupsWaitBudget* budget = CupsWaitBudget::current();
    if (!budget) {
        own = std::make_unique<CupsWaitBudget>(timeoutMs);
        budget = own.get();
    }
    if (budget->exhausted())
        return Connection();
    budget->hold();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                std::max(1, budget->remainingMs()), nullptr);
    if (!http) {
        budget->release();
        return Connection();
    }
    httpSetTimeout(http, CupsWaitBudget::SLICE_MS / 1000.0, waitWhileBudgetLasts, budget);
    return Connection(http, HttpClose{std::make_shared<Watch>(http, budget, std::move(own))});
}

bool wentSilent(const Connection& http)
{
    if (!http) {
        const CupsWaitBudget* budget = CupsWaitBudget::current();
        return budget && budget->exhausted();
    }
    // Every connection made has its watch.
    const Watch& watch = *http.get_deleter().watch;
    return watch.budget()->exhausted() || watch.shut() || httpError(http.get()) == ETIMEDOUT;
}

} // namespace cupsconnection
