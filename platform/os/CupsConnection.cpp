#include "CupsConnection.h"

#include "CupsWaitBudget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace cupsconnection {

class Watch
{
public:
    Watch(http_t* http, CupsWaitBudget* budget, std::unique_ptr<CupsWaitBudget> own)
        : mOwn(std::move(own)), mBudget(budget), mHttp(http), mSocket(ownCopy(httpGetFd(http)))
    {
        mThread = std::thread([this] { watch(); });
    }
    ~Watch() { end(); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Before the connection is closed.
    void end()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
        std::lock_guard<std::mutex> lock(mMutex);
        for (int* socket : {&mSocket, &mCandidate}) {
            if (*socket >= 0)
                ::close(*socket);
            *socket = -1;
        }
    }
    // On the connection's thread, with the socket it uses now.
    void follow(int socket)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (socket < 0 || sameSocket(socket, mSocket))
            return;
        adopt(ownCopy(socket));
    }
    CupsWaitBudget* budget() const { return mBudget; }
    bool shut() const { return mShut; }

private:
    // A number of the watch's own for the socket: shutting it reaches that socket and no other, whatever
    // the connection's number comes to mean after libcups closed it.
    static int ownCopy(int socket) { return socket < 0 ? -1 : ::fcntl(socket, F_DUPFD_CLOEXEC, 0); }
    static bool sameSocket(int a, int b)
    {
        struct stat first;
        struct stat second;
        return a >= 0 && b >= 0 && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
               S_ISSOCK(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }

    // With the mutex held.
    void adopt(int copy)
    {
        if (mSocket >= 0)
            ::close(mSocket);
        mSocket = copy;
        if (mShut && mSocket >= 0)
            ::shutdown(mSocket, SHUT_RDWR);
    }

    // libcups opens another socket on the same connection after an HTTP error, in a request the connection's
    // thread is blocked in. The watch takes a copy of the number the connection holds and keeps it only
    // when a later look finds the connection still on that socket: a number libcups has just closed and
    // another thread has taken is never the connection's for longer than an instant.
    void lookAtTheConnection()
    {
        const int current = httpGetFd(mHttp);
        if (current < 0 || sameSocket(current, mSocket)) {
            if (mCandidate >= 0)
                ::close(mCandidate);
            mCandidate = -1;
            return;
        }
        if (sameSocket(current, mCandidate)) {
            adopt(mCandidate);
            mCandidate = -1;
            return;
        }
        if (mCandidate >= 0)
            ::close(mCandidate);
        mCandidate = ownCopy(current);
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mDone) {
            lookAtTheConnection();
            if (mBudget->exhausted() && !mShut) {
                // Wakes a read or write that waits on the socket; libcups then fails the request.
                mShut = true;
                if (mSocket >= 0)
                    ::shutdown(mSocket, SHUT_RDWR);
            }
            const int wait = mShut ? LOOK_MS : std::clamp(mBudget->remainingMs(), 1, LOOK_MS);
            mWake.wait_for(lock, std::chrono::milliseconds(wait));
        }
    }

    // How often the watch looks at the connection's socket.
    static constexpr int LOOK_MS = 100;

    std::unique_ptr<CupsWaitBudget> mOwn;
    CupsWaitBudget* mBudget;
    http_t* mHttp;
    int mSocket;
    // The connection's new socket, seen once.
    int mCandidate = -1;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::atomic<bool> mShut{false};
    std::thread mThread;
};

namespace {

// The last connection made on the thread found a local server that took no connection within its budget.
thread_local bool tRefusedWhileBusy = false;

// How often a busy local server is asked again.
constexpr int BUSY_RETRY_MS = 50;

// The server is a local socket that refuses a connection only because its queue of pending connections is
// full (or takes it now); false for a server that is absent or not local.
bool localServerBusy(const char* server)
{
    sockaddr_un address{};
    if (!server || server[0] != '/' || std::strlen(server) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server, sizeof(address.sun_path) - 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool busy = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
                      errno == EAGAIN;
    ::close(probe);
    return busy;
}

// Asked after every silent slice: goes on waiting while the budget lasts. Meanwhile the watch follows the
// socket in use, and an upload sees what the server has taken.
int waitWhileBudgetLasts(http_t* http, void* data)
{
    auto* watch = static_cast<Watch*>(data);
    watch->follow(httpGetFd(http));
    CupsWaitBudget* budget = watch->budget();
    if (CupsWaitBudget::Upload* upload = budget->upload())
        upload->unsent(unsentBytes(http));
    return budget->exhausted() ? 0 : 1;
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
    tRefusedWhileBusy = false;
    http_t* http = nullptr;
    for (;;) {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            std::max(1, budget->remainingMs()), nullptr);
        // A local server with every pending connection taken refuses at once: busy, not absent, it is
        // asked again while the budget lasts.
        if (http || !localServerBusy(cupsServer()))
            break;
        if (budget->exhausted()) {
            tRefusedWhileBusy = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(BUSY_RETRY_MS));
    }
    if (!http) {
        budget->release();
        return Connection();
    }
    auto watch = std::make_shared<Watch>(http, budget, std::move(own));
    httpSetTimeout(http, CupsWaitBudget::SLICE_MS / 1000.0, waitWhileBudgetLasts, watch.get());
    return Connection(http, HttpClose{watch});
}

namespace {

// While it lives, a wait for more of an answer lasts what is left of the budget; the watch ends it there.
class WholeAnswerWait
{
public:
    explicit WholeAnswerWait(const Connection& http)
        : mHttp(http.get()), mWatch(http.get_deleter().watch.get())
    {
        const int remaining = std::max(1, mWatch->budget()->remainingMs());
        httpSetTimeout(mHttp, (remaining + LOOK_MS) / 1000.0, waitWhileBudgetLasts, mWatch);
    }
    ~WholeAnswerWait()
    {
        httpSetTimeout(mHttp, CupsWaitBudget::SLICE_MS / 1000.0, waitWhileBudgetLasts, mWatch);
    }
    WholeAnswerWait(const WholeAnswerWait&) = delete;
    WholeAnswerWait& operator=(const WholeAnswerWait&) = delete;

private:
    // Past the budget's end, for the watch to shut the socket first.
    static constexpr int LOOK_MS = 1000;
    http_t* mHttp;
    Watch* mWatch;
};

} // namespace

Response doRequest(const Connection& http, ipp_t* request, const char* resource)
{
    const WholeAnswerWait wait(http);
    // cupsDoRequest frees the request.
    return Response(cupsDoRequest(http.get(), request, resource));
}

Response getResponse(const Connection& http, const char* resource)
{
    const WholeAnswerWait wait(http);
    return Response(cupsGetResponse(http.get(), resource));
}

bool wentSilent(const Connection& http)
{
    if (!http) {
        const CupsWaitBudget* budget = CupsWaitBudget::current();
        return tRefusedWhileBusy || (budget && budget->exhausted());
    }
    // Every connection made has its watch.
    const Watch& watch = *http.get_deleter().watch;
    return watch.budget()->exhausted() || watch.shut() || httpError(http.get()) == ETIMEDOUT;
}

Download downloadDriver(http_t* http, const QString& queue, QIODevice& to, qint64 maxBytes)
{
    // As cupsGetFd asks, though reading no further than the limit: a hostile server's endless file is cut.
    const QByteArray resource = printerResource(queue) + ".ppd";
    httpClearFields(http);
    if (httpGet(http, resource.constData()) != 0)
        return Download::NoAnswer;
    http_status_t status = HTTP_STATUS_CONTINUE;
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status == HTTP_STATUS_ERROR)
        return Download::NoAnswer;
    if (status != HTTP_STATUS_OK) {
        httpFlush(http);
        return Download::None;
    }
    char buffer[32768];
    qint64 read = 0;
    for (;;) {
        const ssize_t bytes = httpRead2(http, buffer, sizeof(buffer));
        if (bytes == 0)
            break;
        if (bytes < 0)
            return Download::NoAnswer;
        if (read + bytes > maxBytes) {
            // The rest is never read: the connection cannot carry another request.
            ::shutdown(httpGetFd(http), SHUT_RDWR);
            return Download::TooLarge;
        }
        if (to.write(buffer, bytes) != bytes)
            return Download::None;
        read += bytes;
    }
    // A body cut short by the end of the budget, or by the server going away, is no file.
    if (httpGetState(http) != HTTP_STATE_WAITING && httpGetRemaining(http) > 0)
        return Download::NoAnswer;
    return Download::Done;
}

qint64 unsentBytes(http_t* http)
{
    int unsent = 0;
    const int socket = http ? httpGetFd(http) : -1;
    return socket >= 0 && ::ioctl(socket, SIOCOUTQ, &unsent) == 0 ? qint64(unsent) : 0;
}

} // namespace cupsconnection
