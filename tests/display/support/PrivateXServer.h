#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// An X server of the test's own (Xvfb on the first free display number), stopped with the object. What a
// client set on it (monitors, properties) stays when that client disconnects, as on a desktop.
class PrivateXServer
{
public:
    explicit PrivateXServer(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        mServer.setStandardErrorFile(QProcess::nullDevice());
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

private:
    QProcess mServer;
    QString mDisplay;
};
