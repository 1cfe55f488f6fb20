#pragma once

#include "CupsWaitBudget.h"

#include <QString>
#include <QStringList>

#include <mutex>

// One print of a chart off the GUI thread: the time it may wait for the print server, all of its calls
// together, and the temporary files it writes. The print removes its files however it ends; end() does it
// at once for a print whose owner goes while it waits (the program ends), and stops its waits.
class ChartPrintRun
{
public:
    explicit ChartPrintRun(int waitLimitMs);
    ChartPrintRun(const ChartPrintRun&) = delete;
    ChartPrintRun& operator=(const ChartPrintRun&) = delete;

    // For the print's own thread only (CupsWaitBudget::Scope).
    CupsWaitBudget& budget() { return mBudget; }
    // Takes a file the print has written, to be removed with the others; false when the run has ended,
    // the file then removed at once.
    bool keep(const QString& path);
    // Removes every file taken.
    void removeFiles();
    // Stops the print's waits and removes its files; any thread.
    void end();

private:
    CupsWaitBudget mBudget;
    std::mutex mMutex;
    QStringList mFiles;
    bool mEnded = false;
};
