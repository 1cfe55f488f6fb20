#pragma once

#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP port on the loopback that takes connections into its backlog and never answers them: a print
// server that hangs.
class SilentServer
{
public:
    SilentServer()
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(mSocket, 8) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close();
            return;
        }
        mPort = ntohs(address.sin_port);
    }
    ~SilentServer() { close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    void close()
    {
        if (mSocket >= 0)
            ::close(mSocket);
        mSocket = -1;
    }
    int port() const { return mPort; }
    // The value for CUPS_SERVER.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
    // Runs the event loop until a client's connection waits to be taken.
    bool waitForClient(int timeoutMs) const
    {
        return QTest::qWaitFor(
            [this] {
                pollfd waiting{mSocket, POLLIN, 0};
                return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN);
            },
            timeoutMs);
    }

private:
    int mSocket = -1;
    int mPort = 0;
};
