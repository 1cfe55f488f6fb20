#pragma once

#include <QByteArray>
#include <QObject>

class QWidget;

// The thin wrapper over the update framework's two calls.
class AutoUpdater : public QObject
{
    Q_OBJECT

public:
    // The appcast used while the setting "updateURL" is empty.
    static constexpr char DEFAULT_APPCAST_URL[] =
        "https://downloads.varnholt.com/Downloads/AutoUpdate/TandrelStudio/TandrelStudio_mac_appcast.xml";

    AutoUpdater();

    // Stores the window, hands the framework the appcast address and returns its result (0: success);
    // a failure is logged.
    int init(QWidget* window);
    // Starts a check; true when the user asked for it.
    void checkForUpdate(bool userInitiated);

    // The appcast address as the framework gets it: the setting "updateURL" in Latin-1, else the built-in.
    static QByteArray appcastAddress();

    // Framework callbacks that nothing hands to the framework.
    static int ApplicationBusyCallback(void* context);
    static void UpdateCheckFinishedCallback(void* context);

signals:
    void sgUpdateFinished();

private:
    QWidget* mWindow = nullptr;
};
