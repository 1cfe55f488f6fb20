#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>

// A D-Bus daemon of the test's own in the system bus's place, stopped with the object. Its socket lies in
// a short folder of its own: a unix socket's path has room for little more than 100 characters.
class PrivateSystemBus
{
public:
    PrivateSystemBus() : mFolder(QStringLiteral("/tmp/tandrel-bus-XXXXXX"))
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty() || !mFolder.isValid())
            return;
        // colord is installed on this system: the bus could start it, though it is not started here.
        const QString services = mFolder.filePath(QStringLiteral("services"));
        QFile service(services + QStringLiteral("/org.freedesktop.ColorManager.service"));
        if (!QDir().mkpath(services) || !service.open(QIODevice::WriteOnly))
            return;
        service.write("[D-BUS Service]\nName=org.freedesktop.ColorManager\nExec=/bin/false\nUser=root\n");
        service.close();
        const QString config = mFolder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>system</type>\n"
                       "  <listen>unix:path=%1</listen>\n"
                       "  <servicedir>%2</servicedir>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow user=\"*\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "    <allow send_destination=\"*\"/>\n"
                       "    <allow receive_sender=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(mFolder.filePath(QStringLiteral("socket")), services)
                       .toUtf8());
        file.close();
        // The daemon ends with the test process, even one that crashes or is killed.
        mDaemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        mDaemon.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!mDaemon.waitForStarted(5000))
            return;
        while (!mDaemon.canReadLine() && mDaemon.waitForReadyRead(5000)) {
        }
        mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
    }
    ~PrivateSystemBus()
    {
        mDaemon.kill();
        mDaemon.waitForFinished();
    }
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    // For DBUS_SYSTEM_BUS_ADDRESS; empty when no daemon could be started.
    QString address() const { return mAddress; }

private:
    QTemporaryDir mFolder;
    QProcess mDaemon;
    QString mAddress;
};
