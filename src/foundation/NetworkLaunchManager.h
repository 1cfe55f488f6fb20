#pragma once

#include <QString>

class NetworkLaunchManagerSignalConnector;
class QNetworkAccessManager;
class QObject;
class QUrl;

// Answers, asynchronously and exactly once, whether a file at a web address answers.
// GUI thread only; getInstance() is safe on any thread.
class NetworkLaunchManager
{
public:
    // Redirects followed in one question; one more answers false.
    static constexpr int MAX_REDIRECTS = 5;
    // A question that gets no answer within this time answers false.
    static constexpr int TRANSFER_TIMEOUT_MS = 30000;

    static NetworkLaunchManager* getInstance();

    // The answer arrives at slot of receiver as one bool: true when the file answered,
    // false on a network error or an HTTP error status.
    void isFilePresent(QString const& url, QObject* receiver, char const* slot);
    // Asks again at the redirect target of the connector's reply; the connector follows.
    void resendRedirect(NetworkLaunchManagerSignalConnector* connector);
    // Drops every open question: none of them answers.
    void terminateActiveConnections();

    NetworkLaunchManager(const NetworkLaunchManager&) = delete;
    NetworkLaunchManager& operator=(const NetworkLaunchManager&) = delete;

private:
    NetworkLaunchManager();
    ~NetworkLaunchManager();

    void send(const QUrl& url, NetworkLaunchManagerSignalConnector* connector);

    QNetworkAccessManager* mNetwork = nullptr;
};
