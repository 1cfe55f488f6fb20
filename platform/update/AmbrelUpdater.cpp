/*
 * Runs one update check at a time. checkForUpdates sends a bounded GET for the appcast,
 * onReadyRead and onFinished collect the body into mBuffer under a size limit, and evaluate parses
 * it and chooses between offer, up to date and failure. Every ending passes through finish, which
 * resets the user flag and emits sgCheckFinished. Up-to-date and failure dialogs appear only for
 * user-initiated checks, while an offer is always shown. A non-null mReply is what marks a check
 * as running, so each path clears it before reporting.
 */
#include "AmbrelUpdater.h"

#include "AmbrelAppcast.h"
#include "AmbrelText.h"
#include "AmbrelVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcAmbrel, "ambrel")

namespace {

// A function-local static, so a default opener exists before first use. setUrlOpener replaces it
// for every later dialog.
AmbrelUpdater::UrlOpener& urlOpener()
{
    static AmbrelUpdater::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

bool isXmlContentType(const QString& header)
{
    // After a redirect the reply can carry the redirect's content type too, joined with a comma: the
    // final answer's type comes last.
    const QString last = header.section(QLatin1Char(','), -1);
    // Example: "text/html, application/rss+xml; charset=utf-8" gives the last section
    // "application/rss+xml; charset=utf-8", then "application/rss+xml", which is accepted.
    const QString type = last.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type == QLatin1String("application/rss+xml") || type == QLatin1String("application/xml") ||
           type == QLatin1String("text/xml");
}

} // namespace

AmbrelUpdater* AmbrelUpdater::instance()
{
    // Created on first use and kept for the rest of the process.
    static AmbrelUpdater* const theInstance = new AmbrelUpdater;
    return theInstance;
}

AmbrelUpdater::AmbrelUpdater() = default;

void AmbrelUpdater::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void AmbrelUpdater::setHost(const AmbrelHost& host)
{
    mHost = host;
}

int AmbrelUpdater::initialize(const QString& appcastAddress)
{
    // Uses the same rules as the appcast's web addresses: absolute, with a host, and http or
    // https. On refusal the previous address stays.
    const QUrl url(appcastAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return kAmbrelBadAppcastAddress;
    mAppcastUrl = url;
    return kAmbrelSuccess;
}

void AmbrelUpdater::checkForUpdates(bool userInitiated)
{
    // An invalid mAppcastUrl means initialize never succeeded, so the call is ignored.
    if (!isInitialized())
        return;
    if (isChecking()) {
        // The running check answers the user as well.
        mUserInitiated = mUserInitiated || userInitiated;
        return;
    }
    // Created on the first check, with the updater as its parent, and reused for every later
    // check.
    if (!mNetwork)
        mNetwork = new QNetworkAccessManager(this);
    // Fresh state for a new check. The buffer is cleared so that no bytes from an aborted download
    // carry over.
    mUserInitiated = userInitiated;
    mBuffer.clear();
    emit sgCheckStarted(userInitiated);

    QNetworkRequest request(mAppcastUrl);
    // Redirects to plain HTTP from HTTPS are refused, and loops end after a few steps.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    request.setTransferTimeout(TRANSFER_TIMEOUT_MS);
    request.setRawHeader("Accept", "application/rss+xml, application/xml;q=0.9, text/xml;q=0.8");
    mReply = mNetwork->get(request);
    // Qt stops reading from the network once this many bytes wait unread, so the body cannot pile
    // up between readyRead signals.
    mReply->setReadBufferSize(MAX_APPCAST_BYTES);
    connect(mReply, &QNetworkReply::readyRead, this, &AmbrelUpdater::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &AmbrelUpdater::onFinished);
}

void AmbrelUpdater::onReadyRead()
{
    // mReply is already null after an abort. A refusal from takeData means the limit would be
    // passed.
    if (mReply && !takeData(mReply))
        abortTooLarge();
}

bool AmbrelUpdater::takeData(QNetworkReply* reply)
{
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the limit is refused at once, before any body is kept. Without the
    // header, only the running total counts.
    if (declared.isValid() && declared.toLongLong() > MAX_APPCAST_BYTES)
        return false;
    // Example: with 900000 bytes held and 200000 available, the total of 1100000 exceeds 1048576
    // and the download is aborted.
    if (mBuffer.size() + reply->bytesAvailable() > MAX_APPCAST_BYTES)
        return false;
    mBuffer += reply->readAll();
    return true;
}

void AmbrelUpdater::abortTooLarge()
{
    // mReply is cleared and the reply disconnected before abort, because abort emits finished and
    // onFinished must not run a second ending.
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    fail(QStringLiteral("Update check failed: the appcast at %1 is larger than %2 bytes.")
             .arg(mAppcastUrl.toString(), QString::number(MAX_APPCAST_BYTES)));
}

void AmbrelUpdater::onFinished()
{
    // Ignored when an abort has already ended the check.
    if (!mReply)
        return;
    // Bytes that arrived together with the final signal still count against the limit.
    if (!takeData(mReply)) {
        abortTooLarge();
        return;
    }
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    reply->deleteLater();

    // The status is checked before the network error, so an HTTP error reports its code. A reply
    // without a status, such as a failed connection, reads 0 and falls through to the error check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        fail(QStringLiteral("Update check failed: HTTP status %1 for %2.")
                 .arg(status)
                 .arg(reply->url().toString()));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("Update check failed: %1 (%2).")
                 .arg(reply->errorString(), mAppcastUrl.toString()));
        return;
    }
    // The buffer is copied out and cleared so that the next check starts empty.
    const QByteArray document = mBuffer;
    mBuffer.clear();
    evaluate(document, reply->header(QNetworkRequest::ContentTypeHeader).toString());
}

void AmbrelUpdater::evaluate(const QByteArray& document, const QString& contentType)
{
    // The content type is checked before parsing, so a document served as HTML fails even when it
    // holds RSS.
    if (!isXmlContentType(contentType)) {
        fail(QStringLiteral("Update check failed: the appcast has the content type \"%1\", not XML.")
                 .arg(contentType));
        return;
    }
    AmbrelAppcast appcast;
    QString error;
    if (!appcast.parse(document, &error)) {
        fail(QStringLiteral("Update check failed: the appcast is not valid: %1.").arg(error));
        return;
    }
    const AmbrelAppcastItem* newest = appcast.newest();
    if (newest == nullptr) {
        fail(QStringLiteral("Update check failed: the appcast lists no version."));
        return;
    }

    // The display version is used only in the texts; the comparison always uses mHost.version.
    const QString running = mHost.displayVersion.isEmpty() ? mHost.version : mHost.displayVersion;
    // Only a strictly newer appcast version counts as an update; equal versions report up to date.
    if (AmbrelVersion::compare(newest->version, mHost.version) > 0) {
        log(false, QStringLiteral("Update check: version %1 is available; running %2.")
                       .arg(newest->version, mHost.version));
        showDialog(
            AmbrelUpdateDialog::UpdateAvailable,
            ambrelText("A new version of %1 is available!").arg(mHost.name),
            ambrelText("%1 %2 is now available - you have %3. Would you like to open the download page?")
                .arg(mHost.name, newest->shortVersionString, running),
            newest->downloadPage, newest->releaseNotes);
        // finish runs after showDialog, so listeners to sgCheckFinished can already reach the new
        // window through dialog().
        finish(UpdateAvailable, newest->version);
        return;
    }
    log(false, QStringLiteral("Update check: %1 is up to date; the newest version is %2.")
                   .arg(mHost.version, newest->version));
    if (mUserInitiated)
        showDialog(AmbrelUpdateDialog::UpToDate, ambrelText("You're up to date!"),
                   ambrelText("%1 %2 is currently the newest version available.").arg(mHost.name, running));
    finish(UpToDate, newest->version);
}

void AmbrelUpdater::fail(const QString& logLine)
{
    log(true, logLine);
    if (mUserInitiated)
        showDialog(AmbrelUpdateDialog::Failure, ambrelText("Update Error!"),
                   ambrelText("An error occurred in retrieving update information. Please try again later."));
    // A failure reports an empty newest version.
    finish(Failed, QString());
}

void AmbrelUpdater::finish(Outcome outcome, const QString& newestVersion)
{
    // Reset so that a user request joined into this check does not carry over into the next
    // background check.
    mUserInitiated = false;
    emit sgCheckFinished(outcome, newestVersion);
}

void AmbrelUpdater::showDialog(AmbrelUpdateDialog::Kind kind, const QString& heading, const QString& text,
                               const QUrl& downloadPage, const QUrl& releaseNotes)
{
    // The dialogs need a widget application; a console process only gets the log line.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Only one framework window is open at a time. The previous one is closed and, being
    // delete-on-close, goes away.
    if (mDialog)
        mDialog->close();
    mDialog = new AmbrelUpdateDialog(kind, heading, text, downloadPage, releaseNotes,
                                     [](const QUrl& url) { return urlOpener() && urlOpener()(url); });
    mDialog->show();
    mDialog->raise();
    mDialog->activateWindow();
}

void AmbrelUpdater::log(bool isError, const QString& line) const
{
    // A host log callback receives every line. Otherwise errors go out as warnings and the rest as
    // info on the ambrel category.
    if (mHost.log)
        mHost.log(isError, line);
    else if (isError)
        qCWarning(lcAmbrel, "%s", qUtf8Printable(line));
    else
        qCInfo(lcAmbrel, "%s", qUtf8Printable(line));
}
