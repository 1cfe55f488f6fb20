#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A D-Bus session daemon of the test's own, stopped with the object.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return;
        mDaemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!mDaemon.waitForStarted(5000) || !mDaemon.waitForReadyRead(5000))
            return;
        mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        mDaemon.kill();
        mDaemon.waitForFinished();
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when no daemon could be started.
    QString address() const { return mAddress; }

private:
    QProcess mDaemon;
    QString mAddress;
};
