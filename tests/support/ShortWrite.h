#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A nearly full disk, made real: the child runs with a file-size limit (RLIMIT_FSIZE) and SIGXFSZ ignored,
// so that any write past `limitBytes` in any file is cut short, as when the disk fills part-way.
//
// Typical use: the test executable starts itself again with the test function's name and an environment
// variable that makes that function act as the child (write, then return), and the parent checks the files.
namespace ShortWrite {

// Sets the limit in the child between fork and exec; a limit below a file's present size still lets the
// child open and read it.
void limitFileSize(QProcess& process, qint64 limitBytes);

// Starts `program` with `arguments` and `extraEnvironment` ("NAME=value" entries) under the limit, waits
// up to `timeoutMs` for it and returns its exit code (-1 when it did not end normally in time).
int run(const QString& program, const QStringList& arguments, const QStringList& extraEnvironment,
        qint64 limitBytes, int timeoutMs = 60000);

} // namespace ShortWrite
