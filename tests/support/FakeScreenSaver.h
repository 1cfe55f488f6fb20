/*
 * Records the ScreenSaver D-Bus calls as text lines in arrival order. Every read, clear and append
 * of the list takes one mutex, so the slots and the test's own calls may run on different threads.
 * Inhibit hands out a fixed cookie, which lets a test predict the matching UnInhibit line.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>

// Stands in for the desktop's org.freedesktop.ScreenSaver and records the calls it receives.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Every Inhibit returns this one value, so a test expects "UnInhibit 7" after a release no
    // matter how many inhibits came before.
    static constexpr quint32 COOKIE = 7;

    // "Inhibit <application> <reason>", "UnInhibit <cookie>", "SimulateUserActivity", in order.
    QStringList calls() const
    {
        QMutexLocker lock(&mMutex);
        return mCalls;
    }
    void clear()
    {
        QMutexLocker lock(&mMutex);
        mCalls.clear();
    }

public slots:
    quint32 Inhibit(const QString& application, const QString& reason)
    {
        record(QStringLiteral("Inhibit %1 %2").arg(application, reason));
        return COOKIE;
    }
    void UnInhibit(quint32 cookie) { record(QStringLiteral("UnInhibit %1").arg(cookie)); }
    void SimulateUserActivity() { record(QStringLiteral("SimulateUserActivity")); }

private:
    void record(const QString& call)
    {
        QMutexLocker lock(&mMutex);
        mCalls.append(call);
    }

    // Mutable so that the const calls() can lock it too; mCalls is never touched without it.
    mutable QMutex mMutex;
    QStringList mCalls;
};
