/*
 * Fetches an appcast and parses it as it arrives. Each readyRead chunk is checked for HTTP 200 and
 * the size bound, then fed to the QXmlStreamReader and read as far as it goes, so tag and item
 * strings carry over between chunks. finished reads the last bytes and emits only for a reply
 * without error and a complete document. Every failure ends through abortRequest.
 */
#include "UpdateFetcher.h"

#include "AppModel.h"
#include "AppUpdate.h"
#include "Logger.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

UpdateFetcher::UpdateFetcher() : mNetwork(new QNetworkAccessManager(this)) {}

UpdateFetcher::~UpdateFetcher()
{
    // Aborting first keeps a late reply signal from reaching the fetcher while mUpdate is deleted.
    abortRequest();
    delete mUpdate;
}

void UpdateFetcher::log(int line, const QString& text)
{
    Logger::getInstance(AppModel::getLoggerName())->error(QStringLiteral(__FILE__ ":%1").arg(line), text);
}

void UpdateFetcher::abortRequest()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    // mReply is cleared and the reply disconnected before abort, because abort emits finished,
    // which must not reach finished() again. deleteLater is used because this may run inside one
    // of the reply's own signals.
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void UpdateFetcher::fetchUpdates(const QString& url)
{
    abortRequest();
    mXml.clear();
    mXmlFailed = false;
    mReceived = 0;
    mCurrentTag.clear();
    mLinkString.clear();
    mTitleString.clear();
    mVersionString.clear();
    mLengthString.clear();
    delete mUpdate;
    // The previous descriptor is deleted here, so a pointer from an earlier sgFetchedUpdate is
    // valid only until the next fetch.
    mUpdate = new AppUpdate;

    QNetworkRequest request{QUrl(url)};
    // Redirects are followed up to MAX_REDIRECTS, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    request.setTransferTimeout(TRANSFER_TIMEOUT_MS);
    mReply = mNetwork->get(request);
    connect(mReply, &QIODevice::readyRead, this, &UpdateFetcher::readData);
    connect(mReply, &QNetworkReply::finished, this, &UpdateFetcher::finished);
    log(__LINE__, QStringLiteral("Checking for updates at: ") + url);
}

bool UpdateFetcher::checkStatus()
{
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200)
        return true;
    log(__LINE__, QStringLiteral("HTTP Error while fetching updates. Error: %1").arg(status));
    abortRequest();
    return false;
}

void UpdateFetcher::readData()
{
    if (!mReply || !checkStatus())
        return;
    const QByteArray data = mReply->readAll();
    mReceived += data.size();
    // The count spans all chunks: three chunks of 400 KiB make 1,228,800 bytes, above 1,048,576,
    // so the third chunk aborts the request.
    if (mReceived > MAX_FEED_BYTES) {
        log(__LINE__, QStringLiteral("Update feed larger than %1 bytes.").arg(MAX_FEED_BYTES));
        abortRequest();
        return;
    }
    mXml.addData(data);
    parseXml();
}

void UpdateFetcher::finished()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A real HTTP error code is logged by checkStatus; network failures and errors that came
        // with status 200 get the generic line.
        if (status != 0 && status != 200) {
            checkStatus();
            return;
        }
        log(__LINE__, QStringLiteral("Received error during HTTP fetch."));
        abortRequest();
        return;
    }
    // Picks up bytes that no readyRead delivered. It can abort on status, size or XML, leaving
    // mReply null.
    readData();
    if (!mReply)
        return;
    // Cleared before deleteLater so that a later abortRequest leaves this finished reply alone.
    mReply = nullptr;
    reply->deleteLater();
    if (mXmlFailed)
        return;
    // The whole feed is here: a document that is still unfinished is broken.
    if (mXml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        log(__LINE__, QStringLiteral("XML ERROR: %2 at line: %1 of the XML.")
                          .arg(mXml.lineNumber())
                          .arg(mXml.errorString()));
        return;
    }
    emit sgFetchedUpdate(mUpdate);
}

void UpdateFetcher::parseXml()
{
    while (!mXml.atEnd()) {
        mXml.readNext();
        if (mXml.isStartElement()) {
            if (mXml.name() == QLatin1String("item")) {
                mLinkString = mXml.attributes().value(QLatin1String("rss:about")).toString();
            } else if (mXml.name() == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = mXml.attributes();
                // An item without rss:about starts the link empty, so the link becomes the url.
                // Each enclosure overwrites mUpdate, so the feed's last enclosure wins.
                mLinkString += attributes.value(QLatin1String("url")).toString();
                mVersionString += attributes.value(QLatin1String("readableVersionString")).toString();
                mLengthString += attributes.value(QLatin1String("length")).toString();
                mUpdate->setPackage(mLinkString);
                mUpdate->setVersion(mVersionString);
                mUpdate->setPackageSize(mLengthString.toLong());
                log(__LINE__, QStringLiteral("link: %1").arg(mLinkString));
                log(__LINE__, QStringLiteral("version: %1").arg(mVersionString));
                log(__LINE__, QStringLiteral("file size: %1").arg(mLengthString));
            }
            mCurrentTag = mXml.name().toString();
        } else if (mXml.isEndElement()) {
            if (mXml.name() == QLatin1String("item")) {
                mTitleString.clear();
                mLinkString.clear();
                mVersionString.clear();
                mLengthString.clear();
            }
        } else if (mXml.isCharacters() && !mXml.isWhitespace()) {
            if (mCurrentTag == QLatin1String("title")) {
                // Title text can arrive in pieces, split by entities or chunk ends, so it is
                // appended and the name set again each time.
                mTitleString += mXml.text().toString();
                mUpdate->setName(mTitleString);
            }
        }
    }
    // A premature end only means more data is to come; any other error is final.
    if (mXml.hasError() && mXml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        mXmlFailed = true;
        log(__LINE__, QStringLiteral("XML ERROR: %2 at line: %1 of the XML.")
                          .arg(mXml.lineNumber())
                          .arg(mXml.errorString()));
        abortRequest();
    }
}
