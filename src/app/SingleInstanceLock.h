#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The per-user lock that decides which of several instances started together keeps running. It lives
// in the user's runtime folder; the kernel drops it with the process, and a stale one is taken over.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& applicationName);
    ~SingleInstanceLock();

    // True when this process holds the lock now.
    bool tryLock();
    QString path() const { return mPath; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
};
