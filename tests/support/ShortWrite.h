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

// Cuts this process's writes short past `limitBytes` while it lives (the soft limit, SIGXFSZ ignored), and
// restores both after. For a child that must first get somewhere (a page deep in a wizard) before the disk
// fills: started by run() with a limit far above anything, it lowers its own for the step under test.
class Limit
{
public:
    explicit Limit(qint64 limitBytes);
    ~Limit();
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

private:
    qint64 mOldLimit = -1;
    void (*mOldHandler)(int) = nullptr;
};

// A limit far above any file a test writes, for run() when the child sets its own with Limit.
constexpr qint64 NoLimit = qint64(1) << 40;

// Starts `program` with `arguments` and `extraEnvironment` ("NAME=value" entries) under the limit, waits
// up to `timeoutMs` for it and returns its exit code (-1 when it did not end normally in time).
int run(const QString& program, const QStringList& arguments, const QStringList& extraEnvironment,
        qint64 limitBytes, int timeoutMs = 60000);

// run() on this test executable for the test function (and data row) now running, with `variable` set to
// `value` so that the function acts as the child.
int runThisTest(const char* variable, const QString& value, qint64 limitBytes, int timeoutMs = 60000);

} // namespace ShortWrite
