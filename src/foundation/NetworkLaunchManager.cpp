#include "NetworkLaunchManager.h"

#include "NetworkLaunchManagerSignalConnector.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

// The answer comes with the first data; nothing more is kept.
const qint64 READ_BUFFER_BYTES = 64 * 1024;

} // namespace

NetworkLaunchManager* NetworkLaunchManager::getInstance()
{
    // Never destroyed: it lives until the process ends, after the application object.
    static NetworkLaunchManager* const theInstance = new NetworkLaunchManager;
    return theInstance;
}

NetworkLaunchManager::NetworkLaunchManager() : mNetwork(new QNetworkAccessManager) {}

NetworkLaunchManager::~NetworkLaunchManager()
{
    delete mNetwork;
}

void NetworkLaunchManager::send(const QUrl& url, NetworkLaunchManagerSignalConnector* connector)
{
    QNetworkRequest request(url);
    // Redirects are followed here, one step at a time, so that they can be counted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(TRANSFER_TIMEOUT_MS);
    QNetworkReply* reply = mNetwork->get(request);
    reply->setReadBufferSize(READ_BUFFER_BYTES);
    connector->setReply(reply);
}

void NetworkLaunchManager::isFilePresent(QString const& url, QObject* receiver, char const* slot)
{
    auto* connector = new NetworkLaunchManagerSignalConnector(nullptr);
    send(QUrl(url), connector);
    QObject::connect(mNetwork, &QNetworkAccessManager::authenticationRequired, connector,
                     &NetworkLaunchManagerSignalConnector::onAuthenticationRequired);
    // Questions dropped with the access object go quietly with it.
    QObject::connect(mNetwork, &QObject::destroyed, connector, &QObject::deleteLater);
    QObject::connect(connector, SIGNAL(sgReplyFinished(bool)), receiver, slot);
}

void NetworkLaunchManager::resendRedirect(NetworkLaunchManagerSignalConnector* connector)
{
    if (connector == nullptr || connector->reply() == nullptr)
        return;
    QNetworkReply* old = connector->reply();
    const QUrl target = old->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    connector->countRedirect();
    send(old->url().resolved(target), connector);
}

void NetworkLaunchManager::terminateActiveConnections()
{
    QNetworkAccessManager* old = mNetwork;
    mNetwork = new QNetworkAccessManager;
    // Deleting the access object aborts and deletes every reply it made.
    delete old;
}
