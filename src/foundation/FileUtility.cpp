/*
 * Resolves the program's folders by chaining bases: the generic data location, then the company
 * folder, then the application folder, with both names taken from Customization. Logs live under
 * the user's state folder instead. Most folder answers end in "/". The remaining helpers make
 * folders, replace characters that file names cannot hold, probe a folder for write access and
 * pull the first name out of a drop event. FileUtility is a lazily made singleton that holds no
 * state.
 */
#include "FileUtility.h"

#include "Customization.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

namespace {

const char* const COMPANY_LOG_FOLDER = "/Varnholt/Logs";

} // namespace

QString FileUtility::getStateHome()
{
    // Qt 6.4 has no StateLocation.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored, so a setting such as "state" never resolves against the working
    // directory.
    if (!state.isEmpty() && QDir::isAbsolutePath(state)) {
        return state;
    }
    return QDir::homePath() + QStringLiteral("/.local/state");
}

FileUtility* FileUtility::getInstance()
{
    static FileUtility* const theInstance = new FileUtility;
    return theInstance;
}

QString FileUtility::getCommonAppDataPath() const
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // When the data location is empty or cannot be made, the answer falls back to ~/.local/share/,
    // which is returned without being created.
    if (location.isEmpty() || !QDir().mkpath(location)) {
        return QDir::homePath() + QStringLiteral("/.local/share/");
    }
    return location + QStringLiteral("/");
}

QString FileUtility::getVarnholtDataPath() const
{
    return getCommonAppDataPath() + Customization::instance()->companyName + QStringLiteral("/");
}

QString FileUtility::getApplicationDataPath() const
{
    return getVarnholtDataPath() + Customization::instance()->applicationName + QStringLiteral("/");
}

QString FileUtility::getLoggerPath() const
{
    const QString path = getStateHome() + QLatin1String(COMPANY_LOG_FOLDER);
    // A folder that cannot be made is still answered; the loggers report it.
    QDir().mkpath(path);
    return path + QStringLiteral("/");
}

bool FileUtility::createDirIfDoesNotExist(QString const& path) const
{
    if (QDir(path).exists()) {
        return true;
    }
    return QDir().mkpath(path);
}

QString FileUtility::getUserPicturesPath() const
{
    const QString pictures =
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).canonicalFilePath();
    if (!pictures.isEmpty()) {
        return pictures;
    }
    return QFileInfo(QDir::homePath()).canonicalFilePath();
}

QString FileUtility::legalFileName(QString& name) const
{
    static const QString illegal = QStringLiteral("<>:\"/|?*");
    // The name is changed in place, so the caller's string changes too. For example, "a:b?.icc"
    // becomes "a_b_.icc", and that edited string is also returned.
    for (QChar& c : name) {
        if (illegal.contains(c)) {
            c = QLatin1Char('_');
        }
    }
    return name;
}

bool FileUtility::canWriteToFolder(QString const& folder) const
{
    // A uniquely named probe, so that a user's file in the folder is never opened or removed.
    QTemporaryFile probe(folder + QStringLiteral("/fhgufy-XXXXXX.txt"));
    probe.setAutoRemove(true);
    if (!probe.open()) {
        return false;
    }
    // Closing is enough here, because autoRemove deletes the probe when it leaves scope.
    probe.close();
    return true;
}

QString FileUtility::takeFirstNameFromDroppedFileEvent(QDropEvent* event) const
{
    if (event == nullptr || event->mimeData() == nullptr) {
        return QString();
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        return QString();
    }
    const QUrl& url = urls.first();
    const QString text = url.toString();
    if (text.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive)) {
        // Same as dropping "file://", but percent-encoded characters give the real file name.
        return url.toLocalFile();
    }
    return text;
}

QString FileUtility::getLogFolder()
{
    FileUtility* const utility = getInstance();
    const QString path = utility->getLoggerPath();
    // getLoggerPath has already tried mkpath; this checks the folder again and turns failure into
    // an empty answer.
    return utility->createDirIfDoesNotExist(path) ? path : QString();
}
