#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

// Runs this test executable again in a child process whose offscreen platform has one screen of that size,
// with these arguments (a test function, a row) and further environment. The child's exit code, -1 when
// it did not end normally; its output in `output` when given (else it goes to this process's output).
inline int runChildOnScreen(const QSize& size, const QStringList& arguments,
                            const QProcessEnvironment& extra = QProcessEnvironment(),
                            QString* output = nullptr)
{
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly))
        return -1;
    config.write(QStringLiteral(
                     R"({ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2 } ] })")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(output ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted(30000))
        return -1;
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
