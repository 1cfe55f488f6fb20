/*
 * Sets the file-size limit that makes writes stop short, either in a child between fork and exec
 * (limitFileSize, run, runThisTest) or in this process for one object's lifetime (Limit). With
 * SIGXFSZ ignored, a write past the limit comes back short or fails instead of killing the
 * process, so the code under test sees an ordinary write error.
 */
#include "ShortWrite.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace ShortWrite {

void limitFileSize(QProcess& process, qint64 limitBytes)
{
    // The lambda runs in the child after fork and before exec, with limitBytes copied in by value.
    process.setChildProcessModifier([limitBytes] {
        // Only async-signal-safe calls here: the child has not exec'd yet.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        // Soft and hard limit alike, so the child cannot raise it again; a Limit inside such a
        // child can still lower its soft limit.
        limit.rlim_cur = static_cast<rlim_t>(limitBytes);
        limit.rlim_max = static_cast<rlim_t>(limitBytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

Limit::Limit(qint64 limitBytes)
{
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // -1 stands for RLIM_INFINITY, so the destructor can tell "no limit" from a number.
    mOldLimit = limit.rlim_cur == RLIM_INFINITY ? -1 : qint64(limit.rlim_cur);
    // signal() returns the handler in place before, which the destructor puts back.
    mOldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit read above goes back unchanged.
    limit.rlim_cur = static_cast<rlim_t>(limitBytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

Limit::~Limit()
{
    // The hard limit is read again so that only the soft limit is set back.
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = mOldLimit < 0 ? RLIM_INFINITY : static_cast<rlim_t>(mOldLimit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, mOldHandler);
}

int run(const QString& program, const QStringList& arguments, const QStringList& extraEnvironment,
        qint64 limitBytes, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : extraEnvironment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Entries with no '=' or an empty name are skipped; the value may hold '=' itself, so
        // "A=b=c" sets A to "b=c".
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    limitFileSize(process, limitBytes);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return -1;
    // The timeout counts for the start and the run separately, so the longest wait is about twice
    // timeoutMs plus the five seconds after kill.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int runThisTest(const char* variable, const QString& value, qint64 limitBytes, int timeoutMs)
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    // Qt Test runs a single row when given "function:tag", for example "save:disk full".
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    return run(QCoreApplication::applicationFilePath(), {function},
               {QStringLiteral("%1=%2").arg(QLatin1String(variable), value)}, limitBytes, timeoutMs);
}

} // namespace ShortWrite
