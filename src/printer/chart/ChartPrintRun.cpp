/*
 * Tracks a print run's files under a mutex. After end(), a file passed to keep is removed at once
 * instead of listed, and files already listed are removed outside the lock.
 */
#include "ChartPrintRun.h"

#include <QFile>

ChartPrintRun::ChartPrintRun(int waitLimitMs) : mBudget(waitLimitMs) {}

bool ChartPrintRun::keep(const QString& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mEnded) {
        QFile::remove(path);
        return false;
    }
    mFiles << path;
    return true;
}

void ChartPrintRun::removeFiles()
{
    QStringList files;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        files.swap(mFiles);
    }
    for (const QString& path : std::as_const(files))
        QFile::remove(path);
}

void ChartPrintRun::end()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEnded = true;
    }
    mBudget.stop();
    removeFiles();
}
