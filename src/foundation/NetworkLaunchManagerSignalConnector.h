#pragma once

#include <QAuthenticator>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

// One open presence question: follows redirects and emits its one answer, then deletes itself.
class NetworkLaunchManagerSignalConnector : public QObject
{
    Q_OBJECT

public:
    explicit NetworkLaunchManagerSignalConnector(QNetworkReply* reply);
    ~NetworkLaunchManagerSignalConnector() override;

    // True when the reply is a redirect; it has then been followed, or answered false when it
    // leads nowhere safe (too many steps, or not to http or https).
    bool handleRedirect();

    QNetworkReply* reply() const { return mReply; }
    // Holds the reply of the request in flight and listens to it.
    void setReply(QNetworkReply* reply);
    int redirectCount() const { return mRedirects; }
    void countRedirect() { ++mRedirects; }
    bool isReported() const { return mReported; }

signals:
    void sgReplyFinished(bool present);

public slots:
    void onReplyError(QNetworkReply::NetworkError code);
    void onReplyFinished();
    void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);

private:
    void answer(bool present);
    void listen(QNetworkReply* reply);
    void stopListening(QNetworkReply* reply);

    bool mReported = false;
    QPointer<QNetworkReply> mReply;
    int mRedirects = 0;
};
