#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

// An X server of the test's own (Xvfb on the first free display number), stopped with the object. What a
// client set on it (monitors, properties) stays when that client disconnects, as on a desktop. Its memory
// can be made short for a while, as on a machine that runs out of it.
class PrivateXServer
{
public:
    explicit PrivateXServer(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        mServer.setStandardErrorFile(QProcess::nullDevice());
        // Large blocks the server frees go back to the system at once, so that its address space is what it
        // holds now (glibc would otherwise keep some for later).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GLIBC_TUNABLES"),
                           QStringLiteral("glibc.malloc.mmap_threshold=131072"));
        mServer.setProcessEnvironment(environment);
        // The server ends with the test process, even one that crashes or is killed.
        mServer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The server says its display number on stdout once it takes connections.
        mServer.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), screen, QStringLiteral("-noreset"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!mServer.waitForStarted(5000))
            return;
        while (!mServer.canReadLine() && mServer.waitForReadyRead(10000)) {
        }
        const QByteArray number = mServer.readLine().trimmed();
        if (!number.isEmpty())
            mDisplay = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~PrivateXServer()
    {
        mServer.terminate();
        if (!mServer.waitForFinished(5000)) {
            mServer.kill();
            mServer.waitForFinished();
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":<n>" for DISPLAY; empty when no server could be started.
    QString display() const { return mDisplay; }

    // The server may take `bytes` more address space than it has now; beyond that an allocation fails,
    // and the server answers BadAlloc. False when the limit could not be set.
    bool limitMemory(qint64 bytes)
    {
        rlimit limit{};
        const qint64 now = addressSpace();
        if (now <= 0 || ::prlimit(pid_t(mServer.processId()), RLIMIT_AS, nullptr, &limit) != 0)
            return false;
        limit.rlim_cur = std::min<rlim_t>(rlim_t(now + bytes), limit.rlim_max);
        return ::prlimit(pid_t(mServer.processId()), RLIMIT_AS, &limit, nullptr) == 0;
    }
    // As much as the server had before.
    bool unlimitMemory()
    {
        rlimit limit{};
        if (::prlimit(pid_t(mServer.processId()), RLIMIT_AS, nullptr, &limit) != 0)
            return false;
        limit.rlim_cur = limit.rlim_max;
        return ::prlimit(pid_t(mServer.processId()), RLIMIT_AS, &limit, nullptr) == 0;
    }

private:
    // The server's address space in bytes (VmSize); 0 when it cannot be read.
    qint64 addressSpace() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(mServer.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        }
        return 0;
    }

    QProcess mServer;
    QString mDisplay;
};
