/*
 * Tracks one presence question from reply to answer. listen() sends the reply's first data and its
 * end to onReplyFinished, and its errors to onReplyError. Each decision follows a redirect through
 * the manager, which hands over a new reply, or answers. answer() emits once and schedules the
 * connector's deletion, and the destructor then schedules the reply's.
 */
#include "NetworkLaunchManagerSignalConnector.h"

#include "NetworkLaunchManager.h"

#include <QNetworkRequest>

NetworkLaunchManagerSignalConnector::NetworkLaunchManagerSignalConnector(QNetworkReply* reply)
{
    if (reply)
        setReply(reply);
}

NetworkLaunchManagerSignalConnector::~NetworkLaunchManagerSignalConnector()
{
    if (mReply)
        mReply->deleteLater();
}

void NetworkLaunchManagerSignalConnector::setReply(QNetworkReply* reply)
{
    if (mReply == reply)
        return;
    // The old reply is disconnected first so that its remaining signals cannot answer for the new
    // request.
    if (mReply) {
        stopListening(mReply);
        mReply->deleteLater();
    }
    mReply = reply;
    if (mReply)
        listen(mReply);
}

void NetworkLaunchManagerSignalConnector::listen(QNetworkReply* reply)
{
    // readyRead goes here too, so the answer comes with the first data instead of after the whole
    // body.
    connect(reply, &QIODevice::readyRead, this, &NetworkLaunchManagerSignalConnector::onReplyFinished);
    connect(reply, &QNetworkReply::finished, this, &NetworkLaunchManagerSignalConnector::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkLaunchManagerSignalConnector::onReplyError);
}

void NetworkLaunchManagerSignalConnector::stopListening(QNetworkReply* reply)
{
    disconnect(reply, nullptr, this, nullptr);
}

bool NetworkLaunchManagerSignalConnector::handleRedirect()
{
    if (!mReply)
        return false;
    const QUrl target = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (target.isEmpty())
        return false;
    const QString scheme = mReply->url().resolved(target).scheme().toLower();
    // With MAX_REDIRECTS 5, redirects one to five are followed, each counted by resendRedirect.
    // The sixth finds mRedirects at 5 and answers false, and so does a target such as ftp.
    if (mRedirects >= NetworkLaunchManager::MAX_REDIRECTS ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        answer(false);
        return true;
    }
    NetworkLaunchManager::getInstance()->resendRedirect(this);
    return true;
}

void NetworkLaunchManagerSignalConnector::onReplyFinished()
{
    if (!mReported) {
        if (handleRedirect())
            return;
        // An error page is no file, even when it arrives with data.
        const int status = mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        const bool failed =
            status >= 400 || (mReply && mReply->isFinished() && mReply->error() != QNetworkReply::NoError);
        answer(!failed);
        return;
    }
    deleteLater();
}

void NetworkLaunchManagerSignalConnector::onReplyError(QNetworkReply::NetworkError code)
{
    if (mReported)
        return;
    if (code != QNetworkReply::NoError) {
        answer(false);
        return;
    }
    if (handleRedirect())
        return;
    answer(true);
}

void NetworkLaunchManagerSignalConnector::onAuthenticationRequired(QNetworkReply* reply,
                                                                   QAuthenticator* authenticator)
{
    Q_UNUSED(authenticator);
    // No credentials are given; what the reply signals next is the answer.
    if (reply == mReply)
        reply->close();
}

void NetworkLaunchManagerSignalConnector::answer(bool present)
{
    mReported = true;
    emit sgReplyFinished(present);
    deleteLater();
}
