/*
 * Keeps a map from display keys to correction-matrix names, read from an XML list in the
 * application data folder when the object is built, and replaces that list by download on request.
 * A download streams into a separate file under a size cap, is checked as XML, copies the old list
 * to a backup, is renamed onto the list and is read again. Its end is reported by
 * sgDownloadCalibrationsComplete. mReply and mDownloadFile are set only while a download runs, and
 * mRequestId ties the finish to the current request. Look-ups never touch the network.
 */
#include "MatrixXMLParser.h"

#include "BrondoSettings.h"
#include "IBrondoSettings.h"
#include "IUtilities.h"
#include "InstrumentsSourceLocation.h"
#include "LogFileNames.h"
#include "MeasurementLogger.h"
#include "Utilities.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Created by the first getInstance call and never deleted here; the selectors that use it do not
// own it.
MatrixXMLParser* MatrixXMLParser::_instance = nullptr;

namespace {

IMeasurementLogger* miscLog()
{
    return MeasurementLogger::getInstance(QString::fromLatin1(MISC_LOGGER_DIRECTORY));
}

// Shows a modal box with no parent window, titled with the application name.
void showInformation(const QString& text)
{
    QMessageBox::information(nullptr, QString::fromLatin1(MatrixXMLParser::APPLICATION_NAME), text,
                             QMessageBox::Ok);
}

} // namespace

// The first call builds the holder over the utilities and settings singletons, and that
// construction already reads the list from disk.
MatrixXMLParser* MatrixXMLParser::getInstance()
{
    if (_instance == nullptr) {
        _instance = new MatrixXMLParser(*Utilities::getInstance(), BrondoSettings::getInstance());
    }
    return _instance;
}

// Both the list and the download file lie in the application data folder. The network manager is a
// child, so it goes away with this object.
MatrixXMLParser::MatrixXMLParser(IUtilities& utilities, IBrondoSettings* settings, QObject* parent)
    : QObject(parent), mSettings(settings), mNetwork(new QNetworkAccessManager(this))
{
    const QString folder = utilities.getAppDataFolder();
    mListPath = folder + QLatin1String(DISPLAY_TECH_TYPES_NAME);
    mDownloadPath = folder + QLatin1String(TEMP_TECH_TYPES_NAME);
    // The result is dropped: a missing or broken list only gets logged, and an empty map makes
    // every look-up answer the default matrix.
    queryMatricesFromDefaultPath();
}

MatrixXMLParser::~MatrixXMLParser()
{
    if (mReply != nullptr) {
        // Disconnecting before abort keeps the finished signal that abort raises from reaching a
        // parser that is being destroyed.
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
    delete mDownloadFile;
}

bool MatrixXMLParser::queryMatricesFromDefaultPath()
{
    QString errorText;
    return queryMatrices(mListPath, errorText);
}

// Counts only DISPLAY start elements that carry both KEY and TYPE. The matrix is the INTERNAL_KEY
// attribute when present, else DISPLAY_MATRIX_SELECTION filled in with the type. A key that
// appears again overwrites the earlier value in entries, but it still adds its own line.
bool MatrixXMLParser::readEntries(QIODevice& device, QMap<QString, QString>& entries, QStringList* lines,
                                  QString& readerError)
{
    QXmlStreamReader reader(&device);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String(DISPLAY)) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(QLatin1String(KEY)) || !attributes.hasAttribute(QLatin1String(TYPE))) {
            continue;
        }
        const QString key = attributes.value(QLatin1String(KEY)).toString();
        const QString type = attributes.value(QLatin1String(TYPE)).toString();
        const QString matrix = attributes.hasAttribute(QLatin1String(INTERNAL_KEY))
                                   ? attributes.value(QLatin1String(INTERNAL_KEY)).toString()
                                   : QString::fromLatin1(DISPLAY_MATRIX_SELECTION).arg(type);
        if (lines != nullptr) {
            lines->append(key + QLatin1Char(' ') + matrix);
        }
        entries.insert(key, matrix);
    }
    // Reading stops at the first XML error. Entries inserted before that point stay in the map,
    // and false is returned with the reader's message.
    if (reader.hasError()) {
        readerError = reader.errorString();
        return false;
    }
    return true;
}

// Merges into mMatrices without clearing it first, so keys that are absent from a newly read list
// keep their old values. The log gets untranslated text and errorText gets translated text.
bool MatrixXMLParser::queryMatrices(QString const& path, QString& errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        miscLog()->error(INSTRUMENTS_SOURCE_LOCATION,
                         QStringLiteral("Failed to parse xml file %1").arg(path));
        errorText = tr("Failed to parse xml file %1").arg(path);
        return false;
    }
    QStringList lines;
    QString readerError;
    const bool read = readEntries(file, mMatrices, &lines, readerError);
    // The lines are logged even when parsing failed; they then show the entries that were read
    // before the error.
    for (const QString& line : qAsConst(lines)) {
        miscLog()->write(line);
    }
    if (!read) {
        miscLog()->error(INSTRUMENTS_SOURCE_LOCATION,
                         QStringLiteral("Error parsing xml: %1").arg(readerError));
        errorText = tr("Error parsing xml: %1").arg(readerError);
        return false;
    }
    return true;
}

// A linear scan, because the QMap is ordered by case-sensitive keys. Example: a stored "ABC"
// answers a request for "abc". Keys that differ only in case yield the first one in map order.
QString MatrixXMLParser::getMatrixCalForDisplayEdid(QString const& displayKey) const
{
    for (auto it = mMatrices.constBegin(); it != mMatrices.constEnd(); ++it) {
        if (it.key().compare(displayKey, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return QString::fromLatin1(DISPLAY_DEFAULT_MATRIX);
}

// Returns false without starting when a download is already running, when the configured URL has
// no file name (no settings included), or when the download file cannot be opened. A true result
// means only that the request went out; the outcome arrives by signal.
bool MatrixXMLParser::beginDownloadAndParseCalibrationMatrix()
{
    // One download at a time: both would write the same download file.
    if (mReply != nullptr) {
        return false;
    }
    const QUrl url(mSettings != nullptr ? mSettings->getCalibrationMatrixURL() : QString());
    const QString name = url.fileName();
    if (name.isEmpty()) {
        return false;
    }

    QUrl requestUrl;
    requestUrl.setScheme(url.scheme().toLower() == QLatin1String("https") ? QStringLiteral("https")
                                                                          : QStringLiteral("http"));
    requestUrl.setHost(url.host());
    requestUrl.setPort(url.port());
    // Only what the configured address carries is sent; the program has no credentials of its own.
    if (!url.userName().isEmpty()) {
        requestUrl.setUserName(url.userName());
        requestUrl.setPassword(url.password());
    }
    // Percent-encodes the path but keeps '/' and the listed delimiters, so a space becomes %20
    // before TolerantMode parsing. An empty path becomes the root.
    QByteArray path = QUrl::toPercentEncoding(url.path(), "!$&'()*+,;=:@/");
    if (path.isEmpty()) {
        path = "/";
    }
    requestUrl.setPath(QString::fromLatin1(path), QUrl::TolerantMode);

    auto* file = new QFile(mDownloadPath);
    // Truncate throws away whatever an earlier download left in the file.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showInformation(tr("Unable to save calibration matrix file %1: %2.").arg(name, file->errorString()));
        delete file;
        return false;
    }
    mDownloadFile = file;
    mDownloadUrl = requestUrl;
    mReceived = 0;
    mTooLarge = false;
    mWriteFailed = false;

    QNetworkRequest request(requestUrl);
    // Redirects may not go from https to http, and their number is capped at MAX_REDIRECTS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    // Advanced for each request so that onHttpRequestFinished can recognise the current one.
    ++mRequestId;
    mReply = mNetwork->get(request);
    connect(mReply, &QNetworkReply::readyRead, this, &MatrixXMLParser::onReplyReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &MatrixXMLParser::onReplyFinished);
    return true;
}

void MatrixXMLParser::onReplyReadyRead()
{
    // Once a download has been flagged too large or failed to write, later chunks are ignored.
    if (mReply == nullptr || mDownloadFile == nullptr || mTooLarge || mWriteFailed) {
        return;
    }
    const QByteArray chunk = mReply->readAll();
    mReceived += chunk.size();
    // The size is checked before the chunk is written, so the file never holds more than
    // MAX_DOWNLOAD_SIZE bytes. mReceived still counts the rejected chunk.
    if (mReceived > MAX_DOWNLOAD_SIZE) {
        mTooLarge = true;
        mReply->abort();
        return;
    }
    if (mDownloadFile->write(chunk) != chunk.size()) {
        mWriteFailed = true;
        mReply->abort();
    }
}

void MatrixXMLParser::onReplyFinished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    // Ignores replies that are no longer current.
    if (reply == nullptr || reply != mReply) {
        return;
    }
    // Drains any bytes that arrived after the last readyRead before the outcome is judged.
    onReplyReadyRead();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    // The flags are checked ahead of reply->error(), because their own abort shows up as a
    // cancelled operation there. A status of 0, as when no HTTP status was received, also falls
    // outside 200 to 299.
    if (mTooLarge) {
        failure = QStringLiteral("the download is larger than %1 bytes").arg(MAX_DOWNLOAD_SIZE);
    } else if (mWriteFailed) {
        failure = mDownloadFile->errorString();
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
    } else if (status < 200 || status > 299) {
        failure = QStringLiteral("HTTP status %1").arg(status);
    }
    if (!failure.isEmpty()) {
        miscLog()->error(INSTRUMENTS_SOURCE_LOCATION,
                         withoutCredentials(QStringLiteral("Failed to download %1: %2")
                                                .arg(mDownloadUrl.toString(QUrl::RemoveUserInfo), failure)));
    }
    onHttpRequestFinished(mRequestId, !failure.isEmpty());
}

// Parses into a throwaway map, so checking a file never changes the map in use.
bool MatrixXMLParser::isWellFormedList(const QString& path, QString& reason) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reason = file.errorString();
        return false;
    }
    QMap<QString, QString> entries;
    return readEntries(file, entries, nullptr, reason);
}

bool MatrixXMLParser::installDownload(QString& failure)
{
    // The list stays in place until the download replaces it in one rename; the backup is a copy.
    if (QFileInfo::exists(mListPath)) {
        const QString backup =
            QFileInfo(mListPath).path() + QStringLiteral("//") + QLatin1String(BACKUP_TECH_TYPES_NAME);
        // The old backup is removed first, because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(backup);
        QFile list(mListPath);
        if (!list.copy(backup)) {
            failure = list.errorString();
            return false;
        }
    }
    if (std::rename(QFile::encodeName(mDownloadPath).constData(), QFile::encodeName(mListPath).constData()) !=
        0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

// Outcomes as signalled: a network failure or an invalid list removes the file and gives (false,
// false); a failed install shows a box and gives (true, false); a good install gives (true, result
// of reading) and marks the settings as downloaded even when that reading fails.
void MatrixXMLParser::onHttpRequestFinished(int id, bool error)
{
    if (id != mRequestId || mDownloadFile == nullptr) {
        return;
    }
    mDownloadFile->close();
    bool downloaded = !error;
    bool parsed = false;
    if (error) {
        mDownloadFile->remove();
    } else {
        QString reason;
        if (!isWellFormedList(mDownloadPath, reason)) {
            // A broken download never replaces the list in use.
            miscLog()->error(
                INSTRUMENTS_SOURCE_LOCATION,
                withoutCredentials(QStringLiteral("Downloaded list from %1 is not valid: %2")
                                       .arg(mDownloadUrl.toString(QUrl::RemoveUserInfo), reason)));
            mDownloadFile->remove();
            downloaded = false;
        } else {
            QString failure;
            if (installDownload(failure)) {
                QString errorText;
                parsed = queryMatrices(mListPath, errorText);
                if (mSettings != nullptr) {
                    mSettings->setCalibrationMatrixDownloaded(true);
                }
            } else {
                showInformation(tr("Download calibration matrix was successful, but was unable to configure "
                                   "it correctly.: %1.")
                                    .arg(withoutCredentials(failure)));
            }
        }
    }
    // Cleared before emitting, so a receiver may start a new download from its slot;
    // beginDownloadAndParseCalibrationMatrix refuses while mReply is set.
    finishDownload();
    emit sgDownloadCalibrationsComplete(downloaded, parsed);
}

void MatrixXMLParser::finishDownload()
{
    delete mDownloadFile;
    mDownloadFile = nullptr;
    if (mReply != nullptr) {
        mReply->disconnect(this);
        // deleteLater rather than delete, because this runs inside the reply's own finished
        // signal.
        mReply->deleteLater();
        mReply = nullptr;
    }
}

QString MatrixXMLParser::withoutCredentials(QString text) const
{
    const QString safe = mDownloadUrl.toString(QUrl::RemoveUserInfo);
    text.replace(mDownloadUrl.toString(), safe);
    text.replace(mDownloadUrl.toString(QUrl::FullyEncoded), safe);
    for (const QString& password :
         {mDownloadUrl.password(QUrl::FullyDecoded), mDownloadUrl.password(QUrl::FullyEncoded)}) {
        // An empty password is skipped: replacing the empty string would insert the mask
        // everywhere.
        if (!password.isEmpty()) {
            text.replace(password, QStringLiteral("***"));
        }
    }
    return text;
}
