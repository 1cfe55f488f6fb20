#pragma once

#include <QString>

// The running processes as the kernel lists them under /proc.
class ProcessTable
{
public:
    ProcessTable() = delete;

    // The number of this user's running processes whose executable file name (the last part of
    // /proc/<pid>/exe) equals `name` exactly, letter case included. Other users' processes, and those
    // whose executable cannot be read (one that ended meanwhile), are not counted.
    static int countByExecutableName(const QString& name);

    // The executable file name of a process, "" when it cannot be read.
    static QString executableName(qint64 pid);
};
