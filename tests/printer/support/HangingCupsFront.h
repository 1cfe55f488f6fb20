#pragma once

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// A socket in front of a print server that passes its first connections through and then hangs: every
// later connection is taken and never answered, as a server that answers the queue lookup and then stops.
// Point CUPS_SERVER at path().
class HangingCupsFront
{
public:
    // server: the real server's Unix socket; passed: how many connections reach it.
    HangingCupsFront(const QString& server, int passed = 1);
    ~HangingCupsFront();
    HangingCupsFront(const HangingCupsFront&) = delete;
    HangingCupsFront& operator=(const HangingCupsFront&) = delete;

    bool isListening() const { return mListener >= 0; }
    QString path() const { return mPath; }
    // Connections taken so far, passed and held.
    int connections() const { return mConnections.load(); }

private:
    void acceptLoop();
    void relay(int client);

    QString mServer;
    QString mPath;
    int mPassed;
    int mListener = -1;
    // Written once on destruction: every thread then ends.
    int mStop[2] = {-1, -1};
    std::atomic<int> mConnections{0};
    std::vector<int> mHeld;
    std::vector<std::thread> mThreads;
    std::thread mAcceptor;
};
