#include "HangingCupsFront.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    return address;
}

bool writeAll(int to, const char* data, ssize_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(to, data, size_t(count));
        if (written <= 0)
            return false;
        data += written;
        count -= written;
    }
    return true;
}

// Sets the IPP status of an HTTP answer whose head and the start of its IPP message it holds; false while it
// holds too little.
bool replaceStatus(QByteArray& answer, int status)
{
    const qsizetype head = answer.indexOf("\r\n\r\n");
    if (head < 0)
        return false;
    qsizetype message = head + 4;
    // A chunked body starts with the chunk's size line.
    if (answer.left(head).toLower().contains("transfer-encoding: chunked")) {
        const qsizetype line = answer.indexOf("\r\n", message);
        if (line < 0)
            return false;
        message = line + 2;
    }
    if (answer.size() < message + 4)
        return false;
    answer[message + 2] = char((status >> 8) & 0xff);
    answer[message + 3] = char(status & 0xff);
    return true;
}

} // namespace

HangingCupsFront::HangingCupsFront(const QString& server, int passed)
    : mServer(server), mPath(QFileInfo(server).dir().filePath(QStringLiteral("front.sock"))), mPassed(passed)
{
    if (::pipe2(mStop, O_CLOEXEC) != 0)
        return;
    QFile::remove(mPath);
    const sockaddr_un address = addressOf(mPath);
    mListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListener < 0 ||
        ::bind(mListener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(mListener, 16) != 0) {
        if (mListener >= 0)
            ::close(mListener);
        mListener = -1;
        return;
    }
    mAcceptor = std::thread([this] { acceptLoop(); });
}

HangingCupsFront::~HangingCupsFront()
{
    if (mStop[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(mStop[1], &byte, 1);
    }
    if (mAcceptor.joinable())
        mAcceptor.join();
    for (std::thread& thread : mThreads)
        thread.join();
    for (const Held& held : mHeld)
        ::close(held.socket);
    if (mListener >= 0)
        ::close(mListener);
    for (int end : mStop) {
        if (end >= 0)
            ::close(end);
    }
    QFile::remove(mPath);
}

void HangingCupsFront::acceptLoop()
{
    for (;;) {
        // Besides new connections, the held ones: a client that gives one up shuts it or closes it.
        std::vector<pollfd> waiting = {{mListener, POLLIN, 0}, {mStop[0], POLLIN, 0}};
        for (const Held& held : mHeld)
            waiting.push_back({held.givenUp ? -1 : held.socket, POLLRDHUP, 0});
        if (::poll(waiting.data(), nfds_t(waiting.size()), -1) < 0)
            continue;
        if (waiting[1].revents)
            return;
        for (size_t i = 0; i < mHeld.size(); ++i) {
            if (waiting[i + 2].fd >= 0 && waiting[i + 2].revents) {
                mHeld[i].givenUp = true;
                std::lock_guard<std::mutex> lock(mTimesMutex);
                mGivenUp.emplace_back(mHeld[i].connection, Clock::now());
            }
        }
        if (!waiting[0].revents)
            continue;
        const int client = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            // Known before the connection is counted.
            std::lock_guard<std::mutex> lock(mTimesMutex);
            mTaken.push_back(Clock::now());
        }
        const int number = ++mConnections;
        const bool passed = number <= mPassed;
        if (passed || mLaterRelayed) {
            Pace pace = passed ? Pace() : mLaterPace;
            for (auto range = mPaces.rbegin(); passed && range != mPaces.rend(); ++range) {
                if (number >= range->from && number <= range->to)
                    pace = range->pace;
            }
            mThreads.emplace_back([this, client, pace] { relay(client, pace); });
        } else {
            mHeld.push_back({client, number, false});
        }
    }
}

std::optional<HangingCupsFront::Clock::time_point> HangingCupsFront::takenAt(int connection) const
{
    std::lock_guard<std::mutex> lock(mTimesMutex);
    if (connection < 1 || size_t(connection) > mTaken.size())
        return std::nullopt;
    return mTaken[size_t(connection) - 1];
}

std::optional<HangingCupsFront::Clock::time_point> HangingCupsFront::givenUpAt(int connection) const
{
    std::lock_guard<std::mutex> lock(mTimesMutex);
    for (const auto& [number, when] : mGivenUp) {
        if (number == connection)
            return when;
    }
    return std::nullopt;
}

void HangingCupsFront::relay(int client, Pace pace)
{
    const sockaddr_un address = addressOf(mServer);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (server >= 0)
            ::close(server);
        ::close(client);
        return;
    }
    // Per side (read from the client, read from the server): bytes a read takes, and when it may read next.
    Clock::time_point next[2] = {Clock::now(), Clock::now()};
    char buffer[16384];
    bool open = true;
    qint64 toServer = 0;
    // The server's answer held back until its IPP status can be replaced.
    QByteArray answer;
    bool replacing = mAnswerStatus >= 0;
    // The client hung up: what it sent goes at once.
    bool hungUp = false;
    // The server stopped reading what the client sends (it answered with a refusal and closed): what it said
    // still reaches the client, as over a network, and the connection ends after it.
    bool serverGone = false;
    while (open) {
        const Clock::time_point now = Clock::now();
        const bool paced = toServer >= pace.after && !hungUp;
        const int limits[2] = {paced ? pace.toServer : 0, paced ? pace.toClient : 0};
        int timeout = -1;
        pollfd waiting[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {mStop[0], POLLIN, 0}};
        for (int side = 0; side < 2; ++side) {
            if (limits[side] > 0 && next[side] > now) {
                // Not this side's turn yet: wait for it, or for the client to hang up.
                if (side == 0 && pace.passOnHangUp)
                    waiting[side].events = 0;
                else
                    waiting[side].fd = -1;
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(next[side] - now).count();
                timeout = timeout < 0 ? int(left) : std::min(timeout, int(left));
            }
        }
        if (serverGone)
            waiting[0].fd = -1;
        if (::poll(waiting, 3, timeout) < 0)
            continue;
        if (waiting[2].revents)
            break;
        for (int side = 0; side < 2 && open; ++side) {
            if (waiting[side].fd < 0 || !waiting[side].revents)
                continue;
            if (!waiting[side].events) {
                hungUp = true;
                continue;
            }
            size_t wanted = limits[side] > 0 ? size_t(limits[side]) : sizeof(buffer);
            // Up to where the pace begins, so that it begins there.
            if (side == 0 && toServer < pace.after)
                wanted = std::min<size_t>(wanted, size_t(pace.after - toServer));
            const ssize_t count = ::read(waiting[side].fd, buffer, wanted);
            if (side == 0 && count > 0)
                toServer += count;
            const int to = side == 0 ? server : client;
            if (side == 1 && count > 0 && replacing && toServer > mAnswerStatusAfter) {
                answer.append(buffer, count);
                if (!replaceStatus(answer, mAnswerStatus))
                    continue;
                replacing = false;
                open = writeAll(to, answer.constData(), answer.size());
                next[side] = Clock::now() + pace.every;
                continue;
            }
            const bool passed = count > 0 && writeAll(to, buffer, count);
            if (!passed && side == 0 && count > 0) {
                serverGone = true;
                continue;
            }
            open = passed;
            if (open && side == 1)
                mToClients += count;
            next[side] = Clock::now() + pace.every;
        }
    }
    ::close(server);
    ::close(client);
}
