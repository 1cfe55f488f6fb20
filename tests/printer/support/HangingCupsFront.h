#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A socket in front of a print server that passes its first connections through and then hangs: every
// later connection is taken and never answered, as a server that answers the queue lookup and then stops.
// A pace makes the passed connections, or the later ones instead of hanging, a slow server: one that reads
// what it is sent a little at a time, or trickles its answers. Point CUPS_SERVER at path().
class HangingCupsFront
{
public:
    using Clock = std::chrono::steady_clock;

    // Bytes relayed each way every interval; 0 relays at once. Both ways go at once until the client has
    // sent the server `after` bytes (its document, say).
    struct Pace
    {
        int toServer = 0;
        int toClient = 0;
        std::chrono::milliseconds every{0};
        qint64 after = 0;
        // A client that hangs up while what it sent waits to be read: the rest goes to the server at once and
        // the connection ends after it, as a network delivers what a peer sent before it closed.
        bool passOnHangUp = false;
    };

    // server: the real server's Unix socket; passed: how many connections reach it.
    HangingCupsFront(const QString& server, int passed = 1);
    ~HangingCupsFront();
    HangingCupsFront(const HangingCupsFront&) = delete;
    HangingCupsFront& operator=(const HangingCupsFront&) = delete;

    // Both before the first connection: the pace of the passed connections numbered from to to (the first
    // is 1; a range set earlier keeps its connections), and of the later ones, which are then relayed
    // instead of held.
    void setPace(const Pace& pace, int from = 1, int to = std::numeric_limits<int>::max())
    {
        mPaces.push_back({pace, from, to});
    }
    // Before the first connection: the answer to what a client sends past its first `after` bytes (its
    // document) carries this IPP status instead of the server's, as a server that read the whole document
    // and refused it.
    void setAnswerStatus(int ippStatus, qint64 after)
    {
        mAnswerStatus = ippStatus;
        mAnswerStatusAfter = after;
    }
    void setLaterPace(const Pace& pace)
    {
        mLaterPace = pace;
        mLaterRelayed = true;
    }

    bool isListening() const { return mListener >= 0; }
    QString path() const { return mPath; }
    // Connections taken so far, passed and held.
    int connections() const { return mConnections.load(); }
    // Bytes of the server's answers handed to the clients so far.
    qint64 bytesToClients() const { return mToClients.load(); }
    // When a connection (the first is 1) was taken; none before.
    std::optional<Clock::time_point> takenAt(int connection) const;
    // When the client gave up a connection held unanswered (shut it or closed it); none while it waits.
    std::optional<Clock::time_point> givenUpAt(int connection) const;

private:
    void acceptLoop();
    void relay(int client, Pace pace);

    QString mServer;
    QString mPath;
    int mPassed;
    struct PacedRange
    {
        Pace pace;
        int from;
        int to;
    };
    std::vector<PacedRange> mPaces;
    Pace mLaterPace;
    int mAnswerStatus = -1;
    qint64 mAnswerStatusAfter = 0;
    bool mLaterRelayed = false;
    int mListener = -1;
    // Written once on destruction: every thread then ends.
    int mStop[2] = {-1, -1};
    std::atomic<int> mConnections{0};
    std::atomic<qint64> mToClients{0};
    struct Held
    {
        int socket;
        int connection;
        bool givenUp;
    };
    std::vector<Held> mHeld;
    mutable std::mutex mTimesMutex;
    std::vector<Clock::time_point> mTaken;
    std::vector<std::pair<int, Clock::time_point>> mGivenUp;
    std::vector<std::thread> mThreads;
    std::thread mAcceptor;
};
