/*
 * Finds the program's pictures and videos under the application folder, opens web links and plays
 * video instructions, and reports what cannot be opened in message boxes that do not block. One
 * shared instance holds the video state. launchMediaPlayer() stores the video name and the server
 * address, and the dialog's cancel, onVideoRequestFinished() and launchLocalVideo() read them
 * later. Locale, app flavour and server reachability come through replaceable functions in
 * mEnvironment. Every address opened passes through launchBrowser(), which accepts only http,
 * https and file.
 */
#include "ControlResourceHelper.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "NetworkLaunchManager.h"
#include "SourceLocation.h"
#include "UrlOpener.h"
#include "Utilities.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>
#include <QUrl>

const QString ControlResourceHelper::SUFFIX_NORMAL_IMAGE = QString();
const QString ControlResourceHelper::SUFFIX_PRESSED_IMAGE = QStringLiteral("Pr");
const QString ControlResourceHelper::SUFFIX_DISABLED_IMAGE = QStringLiteral("Dis");
const QString ControlResourceHelper::SUFFIX_HOVER_IMAGE = QStringLiteral("Hov");
const QColor ControlResourceHelper::TEXT_COLOR_ENABLED = QColor(255, 255, 255);
const QColor ControlResourceHelper::TEXT_COLOR_DISABLED = QColor(125, 125, 125);
// Empty until first use; imagePath() and reportMissingImagesFolderOnce() then fill it with the
// application folder.
QString ControlResourceHelper::basePath;
QString ControlResourceHelper::imageFolder = QStringLiteral("/Images/");
QString ControlResourceHelper::videoFolder = QStringLiteral("/Images/");
// Template whose %1, %2 and %3 take the video name, the language and the platform type; the
// constructor may replace it from the settings.
QString ControlResourceHelper::VIDEO_URL_BASE =
    QStringLiteral("https://videos.varnholt.com/videos?name=%1&lang=%2&type=%3&product=TANSCRN");

namespace {

const char VIDEO_URL_KEY[] = "VideoURL";
const char VIDEO_SITE[] = "https://videos.varnholt.com/videos";

void logError(const QString& location, const QString& text)
{
    Logger::getInstance(DISPLAY_LOGGER)->error(location, text);
}

// Tells the user what could not be opened and where it is, without stopping the program's work.
void reportNotOpened(const QString& what, const QString& where)
{
    logError(TANDREL_SOURCE_LOCATION, what + QLatin1Char(' ') + where);
    // Parented to the active window when there is one. open() shows it without waiting, and
    // WA_DeleteOnClose frees it once it is dismissed.
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), what,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("openFailedMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(where);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
}

} // namespace

ControlResourceHelper* ControlResourceHelper::getInstance()
{
    static ControlResourceHelper instance;
    return &instance;
}

ControlResourceHelper::ControlResourceHelper()
{
    // A stored value replaces the whole address template, placeholders included.
    QSettings settings;
    if (settings.contains(QLatin1String(VIDEO_URL_KEY)))
        VIDEO_URL_BASE = settings.value(QLatin1String(VIDEO_URL_KEY)).toString();

    // Defaults that call the program's utilities; setEnvironment() swaps all three at once.
    mEnvironment.locale = [] { return Utilities::getInstance()->getLocale(); };
    mEnvironment.appFlavor = [] { return Utilities::getInstance()->getAppFlavor(); };
    mEnvironment.pingServer = [] { return Utilities::pingVarnholtServer(); };
}

// The helper outlives the application object; a dialog it still holds then must already be gone.
ControlResourceHelper::~ControlResourceHelper() = default;

QProgressDialog* ControlResourceHelper::getProgressDialog()
{
    if (progressDialog)
        return progressDialog;
    // Made once and reused. If a parent deletes it, the guarded pointer reads null and the next
    // call makes another.
    progressDialog = new QProgressDialog(QApplication::activeWindow());
    static bool releaseRegistered = false;
    // A dialog without a parent would otherwise never be deleted, so a post routine frees it when
    // the application object goes. The routine is registered once per run.
    if (!progressDialog->parent() && !releaseRegistered) {
        qAddPostRoutine(releaseProgressDialog);
        releaseRegistered = true;
    }
    // Two steps: 0 while the server is asked, 2 once it has answered. With auto-reset off,
    // reaching 2 does not hide the dialog, so the callers hide it themselves.
    progressDialog->setRange(0, 2);
    progressDialog->setMinimumDuration(2000);
    progressDialog->setAutoClose(true);
    progressDialog->setAutoReset(false);
    auto* label = new QLabel(progressDialog);
    label->setTextFormat(Qt::RichText);
    label->setText(tr("Searching For Video on %1")
                       .arg(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(VIDEO_SITE))));
    connect(label, &QLabel::linkActivated, this, [](const QString& link) { launchBrowser(link); });
    progressDialog->setLabel(label);
    connect(progressDialog, &QProgressDialog::canceled, this, &ControlResourceHelper::onVideoCancel);
    // A progress dialog shows itself after its minimum duration once made; keep it hidden until asked.
    progressDialog->reset();
    progressDialog->hide();
    return progressDialog;
}

void ControlResourceHelper::releaseProgressDialog()
{
    ControlResourceHelper* helper = getInstance();
    // A parented dialog is deleted by its parent, so only a parentless one is freed here.
    if (helper->progressDialog && !helper->progressDialog->parent())
        delete helper->progressDialog.data();
}

void ControlResourceHelper::setEnvironment(const Environment& environment)
{
    mEnvironment = environment;
}

QColor ControlResourceHelper::getTextColor(bool enabled)
{
    return enabled ? TEXT_COLOR_ENABLED : TEXT_COLOR_DISABLED;
}

bool ControlResourceHelper::reportMissingImagesFolderOnce(QWidget* asking)
{
    if (basePath.isEmpty())
        basePath = QCoreApplication::applicationDirPath();
    const QString folder = QDir::cleanPath(basePath + imageFolder);
    // An existing folder answers false. A missing one answers true on every call but is reported
    // only on the first.
    if (QFileInfo(folder).isDir())
        return false;
    static bool reported = false;
    if (reported)
        return true;
    reported = true;
    const QString text = tr("The Images folder %1 is missing, so pictures are drawn plainly. Installing the "
                            "program again brings them back.")
                             .arg(folder);
    qWarning("%s", qUtf8Printable(text));
    logError(TANDREL_SOURCE_LOCATION, text);
    // Shown once the asking widget is in its window; it does not hold up start-up.
    const QPointer<QWidget> guarded(asking);
    // The zero-delay timer runs after control returns to the event loop. If the asking widget was
    // deleted by then, the guarded pointer is null and the box gets no parent.
    QTimer::singleShot(0, qApp, [guarded, text] {
        auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                                    QMessageBox::Ok, guarded ? guarded->window() : nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("MissingImagesFolderBox"));
        box->open();
    });
    return true;
}

QString ControlResourceHelper::imagePath(const QString& name)
{
    if (basePath.isEmpty())
        basePath = QCoreApplication::applicationDirPath();
    // With the default base, name N gives <application folder>/Images/N.png.
    return basePath + imageFolder + name + QStringLiteral(".png");
}

void ControlResourceHelper::loadImagePixmapFromFile(QPixmap& pixmap, const QString& name)
{
    QPixmap loaded;
    // Loads into a separate pixmap, so the caller's pixmap stays as it was when the file is
    // missing or unreadable.
    if (loaded.load(imagePath(name)))
        pixmap = loaded;
}

void ControlResourceHelper::launchBrowser(const QString& url)
{
    const QByteArray ascii = url.toLatin1();
    const QUrl address = QUrl(QString::fromUtf8(ascii), QUrl::StrictMode);
    // An address that does not parse in strict mode, or is empty, is dropped without a message.
    if (!address.isValid() || address.isEmpty())
        return;
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file")) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Refused to open the address \"%1\": only http, https "
                                "and local files are opened.")
                     .arg(address.toDisplayString()));
        return;
    }
    if (!UrlOpener::open(address))
        reportNotOpened(tr("The web page could not be opened: no web browser was found."),
                        tr("Address: %1").arg(address.toDisplayString()));
}

void ControlResourceHelper::launchMediaPlayer(const QString& name)
{
    videoName = name;
    // A locale such as zh_CN becomes lang zh-cn and code ZH.
    const QString lang = mEnvironment.locale().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
    const QString code = lang.left(2).toUpper();

    // The server is pinged only when the flavour and language tests have not already chosen the
    // local video.
    if (mEnvironment.appFlavor() == TandrelStudio || code == QLatin1String("EN") ||
        !mEnvironment.pingServer()) {
        launchLocalVideo();
        return;
    }

    QProgressDialog* progress = getProgressDialog();
    progress->setValue(0);
    progress->show();
    // Centred over the active window in integer halves; without an active window the dialog stays
    // where it is.
    if (QWidget* active = QApplication::activeWindow()) {
        const QRect activeRect = active->geometry();
        const QRect dialogRect = progress->geometry();
        progress->move(activeRect.x() + activeRect.width() / 2 - dialogRect.width() / 2,
                       activeRect.y() + activeRect.height() / 2 - dialogRect.height() / 2);
    }

    // The template is copied before replace(), so VIDEO_URL_BASE keeps its placeholders. Chinese
    // passes the full lang, such as zh-cn; other languages pass the two-letter code, such as DE.
    remoteVideoUrl = QString(VIDEO_URL_BASE)
                         .replace(QLatin1String("%1"), videoName)
                         .replace(QLatin1String("%2"), code == QLatin1String("ZH") ? lang : code)
                         .replace(QLatin1String("%3"), QStringLiteral("MAC"));
    // The answer arrives later in onVideoRequestFinished(bool), which reads remoteVideoUrl as set
    // here.
    NetworkLaunchManager::getInstance()->isFilePresent(remoteVideoUrl, this,
                                                       SLOT(onVideoRequestFinished(bool)));
}

void ControlResourceHelper::onVideoRequestFinished(bool success)
{
    getProgressDialog()->setValue(2);
    if (success) {
        launchBrowser(remoteVideoUrl);
        getProgressDialog()->hide();
    } else {
        // When the server has no video, playback falls back to the installed file, which also
        // hides the dialog.
        launchLocalVideo();
    }
}

void ControlResourceHelper::onVideoCancel()
{
    NetworkLaunchManager::getInstance()->terminateActiveConnections();
    launchLocalVideo();
}

void ControlResourceHelper::launchLocalVideo()
{
    if (progressDialog)
        progressDialog->hide();
    const QString path = localVideoPath(videoName);
    // A missing file is reported with its path, and no player is started.
    if (!QFileInfo(path).isFile()) {
        reportNotOpened(tr("The video instructions \"%1\" are not installed.").arg(videoName),
                        tr("File: %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!UrlOpener::open(QUrl::fromLocalFile(path)))
        reportNotOpened(tr("The video instructions could not be opened: no video player was found."),
                        tr("File: %1").arg(QDir::toNativeSeparators(path)));
}

QString ControlResourceHelper::localVideoPath(const QString& name)
{
    // Always under the application folder, whatever the image base path is. The video folder is
    // the same Images folder, so name N gives <application folder>/Images/N.mov.
    return QCoreApplication::applicationDirPath() + videoFolder + name + QStringLiteral(".mov");
}

bool ControlResourceHelper::canPlayVideo(const QString& name) const
{
    if (QFileInfo(localVideoPath(name)).isFile())
        return true;
    // Other editions in another language look for the video on the server first.
    const QString code = mEnvironment.locale().left(2).toUpper();
    // Mirrors the choice in launchMediaPlayer() without the ping. It can answer true even when the
    // server has no video, and launchLocalVideo() then reports the missing file.
    return mEnvironment.appFlavor() != TandrelStudio && code != QLatin1String("EN");
}

void ControlResourceHelper::offerVideo(QWidget& control, const QString& name) const
{
    const bool playable = canPlayVideo(name);
    control.setEnabled(playable);
    control.setToolTip(playable ? tr("Play the video instructions")
                                : tr("The video instructions are not installed (%1).")
                                      .arg(QDir::toNativeSeparators(localVideoPath(name))));
}

void ControlResourceHelper::launchRemoteVideo()
{
    // Before any launchMediaPlayer() call the address is empty, and launchBrowser() opens nothing.
    launchBrowser(remoteVideoUrl);
}
