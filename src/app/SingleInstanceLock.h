#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The per-user lock that decides which of several instances started together keeps running. It lives
// in the user's runtime folder; the kernel drops it with the process, and a stale one is taken over.
// A path that cannot hold a lock (a folder there, another user's file) is passed over for the next
// place; when none can, the instance runs without the lock and says why.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& applicationName);
    // The places to try, in order (for tests).
    explicit SingleInstanceLock(const QStringList& paths);
    ~SingleInstanceLock();

    // True when this process holds the lock now, or when no place could hold one.
    bool tryLock();
    // The lock in use, or the first place when none could be used.
    QString path() const { return mPath; }
    bool usable() const { return mUsable; }
    // Why places were passed over, one sentence each.
    QStringList problems() const { return mProblems; }

private:
    QStringList mPaths;
    QString mPath;
    bool mUsable = true;
    QStringList mProblems;
    std::unique_ptr<QLockFile> mLock;
};
