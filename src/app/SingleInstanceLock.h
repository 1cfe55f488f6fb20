#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The per-user lock that decides which of several instances started together keeps running. Two locks
// are taken: one on the settings folder in the user's home (flock on a folder that is already there, so it
// needs no free space), which every session on the same home shares whatever its runtime or state folder;
// and one in the user's runtime folder. The kernel drops both with the process, and a stale one is taken
// over. A path that cannot hold a lock (a folder there, another user's file) is passed over (for the
// runtime lock, for the next place); when nothing can hold a lock, usable() says so and why.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& applicationName);
    // The folder locked in the user's home (none when empty) and the places to try for the runtime lock,
    // in order (for tests).
    SingleInstanceLock(const QString& homePath, const QStringList& paths);
    explicit SingleInstanceLock(const QStringList& paths);
    ~SingleInstanceLock();

    // True when this process holds the locks now, or when no place could hold one.
    bool tryLock();
    // The lock in use, or the first place when none could be used; the home lock when another instance
    // holds it.
    QString path() const { return mPath; }
    QString homePath() const { return mHomePath; }
    bool usable() const { return mUsable; }
    // Why places were passed over, one sentence each.
    QStringList problems() const { return mProblems; }

private:
    enum class Outcome
    {
        Taken,
        HeldElsewhere,
        Unfit
    };
    Outcome take(const QString& path, std::unique_ptr<QLockFile>& lock);
    Outcome takeHome();
    void note(const QString& problem);

    QString mHomePath;
    QStringList mPaths;
    QString mPath;
    bool mUsable = true;
    bool mHeld = false;
    QStringList mProblems;
    // The open settings folder holding the home lock, -1 when none is held.
    int mHomeLock = -1;
    std::unique_ptr<QLockFile> mLock;
};
