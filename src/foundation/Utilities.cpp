/*
 * Provides the application's shared helpers through one lazily created instance. These cover
 * edition-dependent names, versions and web addresses; locale and language codes from QLocale and
 * the LC_ALL, LC_MESSAGES and LANG variables; profile, sound and data-folder paths; Delta E
 * between measurements; message boxes, the browser and sounds; a keep-awake timer; and process
 * helpers. The instance caches the paths built at construction, the OS version (5 standing for not
 * yet known), one sound effect per status and the timer.
 */
#include "Utilities.h"

#include "BrondoSettings.h"
#include "FileUtility.h"
#include "Logger.h"
#include "ProcessTable.h"
#include "UrlOpener.h"
#include "UserActivity.h"
#include "ZqDeviceCenter.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>
#include <QtMath>

#include <cerrno>
#include <cmath>
#include <ctime>

const QString PRIMARY_MONITOR_TAG = QStringLiteral(" (Primary Display)");

namespace {

const char* const APPLICATION_NAME = "Tandrel Studio";
const char* const RESELLER_HELP_URL = "http://www.varnholt.com/reseller/help?country=";
const int PING_PORT = 80;
const int PING_TIMEOUT_MS = 5000;

QString sourceLocation(int line)
{
    return QStringLiteral(__FILE__ ":%1").arg(line);
}

Logger* mainLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

// The part of a locale identifier such as "zh_TW.UTF-8@stroke" before its encoding and modifier.
QString bareLocale(const QString& identifier)
{
    QString name = identifier;
    // Cuts at the first '.' or '@'; text with neither stays whole, and empty text stays empty.
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);
    return name;
}

} // namespace

Utilities* Utilities::getInstance()
{
    // Built on the first call, only once even with concurrent first callers, and kept for the rest
    // of the process.
    static Utilities* const theInstance = new Utilities;
    return theInstance;
}

Utilities::Utilities() : mSettings(BrondoSettings::getInstance())
{
    const QString dir = QCoreApplication::applicationDirPath();
    mLabProfilePath = dir + QLatin1String(PROFILE_FOLDER) + QLatin1String(LAB_PROFILE);
    mRgbProfilePath = dir + QLatin1String(PROFILE_FOLDER) + QLatin1String(RGB_PROFILE);
    mCmykProfilePath = dir + QLatin1String(PROFILE_FOLDER) + QLatin1String(CMYK_PROFILE);
    mAppDirectoryName = QLatin1String(APP_DIRECTORY_VELKO);
    const QString sounds = dir + QLatin1String(SOUND_FOLDER);
    mSoundCalibrationStarted = sounds + QLatin1String(SOUND_CALIBRATION_STARTED);
    mSoundCalibrationFailed = sounds + QLatin1String(SOUND_CALIBRATION_FAILED);
    mSoundOpenLid = sounds + QLatin1String(SOUND_OPENLID);
    mSoundNextMeasurement = sounds + QLatin1String(SOUND_NEXT_MEASUREMENT);
}

SolutionEnum Utilities::appFlavor()
{
    return BUILD_APP_FLAVOR;
}

MeasurementDevice Utilities::deviceSupported()
{
    return DEVICE_TANDREL;
}

QString Utilities::applicationName()
{
    return QString::fromLatin1(APPLICATION_NAME);
}

// ---- edition, names, versions and folders

SolutionEnum Utilities::getAppFlavor()
{
    return appFlavor();
}

MeasurementDevice Utilities::getDeviceSupported()
{
    return deviceSupported();
}

QString Utilities::getApplicationName()
{
    return applicationName();
}

AppVersion Utilities::versionFromBuildStrings(const QString& shortVersion, const QString& bundleVersion)
{
    if (shortVersion.isEmpty())
        return AppVersion(0, 0, 0, 0);
    QStringList parts = shortVersion.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    // Leading digits count, as the platform reads a number from text; none reads 0.
    auto leadingNumber = [](const QString& text) {
        int end = 0;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        return text.left(end).toInt();
    };
    // Missing parts read 0 and parts past the third are ignored. With "2.1" and "345b" the result
    // is 2.1.0 with build 345; "1.x.3" gives minor 0.
    return AppVersion(leadingNumber(parts.at(0)), leadingNumber(parts.at(1)), leadingNumber(parts.at(2)),
                      leadingNumber(bundleVersion));
}

AppVersion Utilities::getApplicationVersion()
{
    return versionFromBuildStrings(QStringLiteral(TANDREL_SHORT_VERSION),
                                   QStringLiteral(TANDREL_BUILD_VERSION));
}

QString Utilities::getVersionNumber()
{
    // Two editions report fixed texts; the others report the built version without its revision.
    switch (getAppFlavor()) {
    case PellanEdition:
        return QStringLiteral("2.0.0");
    case ResellerEdition:
        return QStringLiteral("1.0.0");
    default:
        return getApplicationVersion().toQStringNoRevision();
    }
}

QString Utilities::getPellanVersionNumber()
{
    return getVersionNumber();
}

int Utilities::getOSVersion()
{
    // A kernel text that does not parse returns 5 without caching it, so the next call tries
    // again.
    if (mOsVersion != 5)
        return mOsVersion;
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    if (kernel.isNull())
        return 5;
    // Kernels below 2.6 give 3 and the rest give 4: "2.4.37" gives 3, "6.5.0" gives 4.
    mOsVersion = kernel < QVersionNumber(2, 6) ? 3 : 4;
    return mOsVersion;
}

QString Utilities::getLabProfilePath()
{
    return mLabProfilePath;
}

QString Utilities::getLABProfileNameFullPath()
{
    return mLabProfilePath;
}

QString Utilities::getRgbProfilePath()
{
    return mRgbProfilePath;
}

QString Utilities::getCMYKProfilePath()
{
    return mCmykProfilePath;
}

QString Utilities::getAppDir(bool palette)
{
    // The application's folder stands for its bundle; the companions' folders lie beside it.
    const QString bundle = QCoreApplication::applicationDirPath();
    // Cutting at the last '/' gives the containing folder: "/opt/app/bin" gives "/opt/app".
    const QString parent = bundle.left(bundle.lastIndexOf(QLatin1Char('/')));
    // Both companion paths are refreshed on every call; palette only picks which one is returned.
    mCalibrationAppPath = parent + QLatin1Char('/') + QLatin1String(TANDREL_APP_NAME);
    mPaletteAppPath = parent + QLatin1Char('/') + QLatin1String(TINTRIX_APP_NAME);
    return palette ? mPaletteAppPath : mCalibrationAppPath;
}

QString Utilities::getAppDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty or uncreatable standard location falls back to ~/.local/share.
    if (base.isEmpty() || !QDir().mkpath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString company = base + QLatin1String(VARNHOLT_DIRECTORY);
    const QString data = company + mAppDirectoryName;
    // Both folders are tried even when the first fails. mkdir makes one level only, so the data
    // folder needs the company folder, and an empty result means either failed.
    const bool companyMade = createDirIfDoesNotExist(company);
    const bool dataMade = createDirIfDoesNotExist(data);
    if (companyMade && dataMade)
        return data;
    mainLog()->error(sourceLocation(__LINE__),
                     QStringLiteral("Error creating Application Folder : %1").arg(data));
    return QString();
}

QString Utilities::getLogFolder()
{
    return FileUtility::getLogFolder();
}

bool Utilities::createDirIfDoesNotExist(QString const& path)
{
    if (QDir(path).exists())
        return true;
    // Creates only the last component; a missing parent makes this fail.
    return QDir().mkdir(path);
}

QString Utilities::getAppDirectoryName()
{
    return mAppDirectoryName;
}

// ---- web addresses and language

QString Utilities::getHost()
{
    const QString host = mSettings->getHostValue();
    // An empty setting falls back to DEFAULT_HOST.
    return host.isEmpty() ? QString::fromLatin1(DEFAULT_HOST) : host;
}

QString Utilities::getAppLevelUrlAbbreviation()
{
    // Every edition other than these two uses "studio".
    switch (getAppFlavor()) {
    case TandrelSketch:
        return QStringLiteral("sketch");
    case TandrelForge:
        return QStringLiteral("forge");
    default:
        return QStringLiteral("studio");
    }
}

// Each address ends in an open language parameter that constructUrl completes.
QString Utilities::getUpdateUrlBase()
{
    const QString host = getHost();
    switch (getAppFlavor()) {
    case ResellerEdition:
        return QStringLiteral("http://") + host +
               QStringLiteral("/product_overview.aspx?ID=1301&Action=Support&lang=");
    case Kelm2Edition:
        return QStringLiteral("http://") + host + QStringLiteral("/update/NorvikKELM?lang=");
    case PellanEdition:
        return QStringLiteral("http://") + host +
               QStringLiteral("/product_overview.aspx?ID=1144&Action=Support&lang=");
    default:
        return QStringLiteral("http://") + host + QStringLiteral("/software/updates?type=") +
               getAppLevelUrlAbbreviation() + QStringLiteral("&version=") + getVersionNumber() +
               QStringLiteral("&language=");
    }
}

QString Utilities::getHelpUrlBase()
{
    return QStringLiteral("http://") + getHost() + QStringLiteral("/software/online_help?type=") +
           getAppLevelUrlAbbreviation() + QStringLiteral("&language=");
}

QString Utilities::getUpdateUrl()
{
    return constructUrl(getUpdateUrlBase());
}

QString Utilities::getHelpUrl()
{
    if (getAppFlavor() == ResellerEdition) {
        // Takes the last two characters of the locale name: "en_GB" gives "GB", which is sent as
        // "UK", and a bare "de" gives "DE".
        QString country = getLocale().right(2).toUpper();
        if (country == QLatin1String("GB"))
            country = QStringLiteral("UK");
        else if (country == QLatin1String("BA"))
            country = QStringLiteral("BH");
        return QLatin1String(RESELLER_HELP_URL) + country;
    }
    return constructUrl(getHelpUrlBase());
}

QString Utilities::constructUrl(QString const& base)
{
    const QString language = getTwoLetterLanguageCode();
    // "de_DE" appends "de". Chinese appends "zh-CHS" for a locale ending in CN and "zh-CHT"
    // otherwise, so "zh_TW" and "zh_HK" both give CHT.
    if (language != QLatin1String("zh"))
        return base + language;
    const QString variant =
        getLocale().endsWith(QLatin1String("CN")) ? QStringLiteral("CHS") : QStringLiteral("CHT");
    return base + QStringLiteral("zh") + QStringLiteral("-") + variant;
}

QString Utilities::getLocale()
{
    QString name = systemLocaleName();
    // QLocale can report zh_CN where the environment asks for zh_TW; the environment wins then,
    // compared without regard to case.
    if (name.compare(QLatin1String("zh_CN"), Qt::CaseInsensitive) == 0 &&
        platformLocaleIdentifier().compare(QLatin1String("zh_TW"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("zh_TW");
    return name;
}

QString Utilities::systemLocaleName()
{
    return QLocale::system().name();
}

QString Utilities::platformLocaleIdentifier()
{
    // Checked in POSIX precedence. The first variable that is non-empty after its encoding and
    // modifier are stripped wins; with none set, QLocale's name is used.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = bareLocale(qEnvironmentVariable(variable));
        if (!value.isEmpty())
            return value;
    }
    return QLocale::system().name();
}

QString Utilities::getTwoLetterLanguageCode()
{
    // "pt_BR" gives "pt".
    return getLocale().left(2);
}

QString Utilities::getShortLocalName()
{
    const QLocale locale;
    // Reads the default QLocale, not the system one. Only an environment of exactly zh_TW gives
    // ZH-CHT, so zh_HK gives ZH-CHS.
    if (locale.language() == QLocale::Chinese) {
        return platformLocaleIdentifier().compare(QLatin1String("zh_TW"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("ZH-CHT")
                   : QStringLiteral("ZH-CHS");
    }
    return locale.name().left(2);
}

QString Utilities::getThreeLetterLanguageCode()
{
    const QString identifier = platformLocaleIdentifier();
    const int separator = identifier.indexOf(QLatin1Char('_'));
    // Takes the part after '_': "de_AT" gives "AT", while "C" has none and gives an empty text.
    // The result is also printed to the debug output.
    const QString country = separator < 0 ? QString() : identifier.mid(separator + 1);
    qDebug("%s", qUtf8Printable(country));
    return country;
}

bool Utilities::pingVarnholtServer()
{
    QTcpSocket socket;
    // Opens a plain TCP connection to port 80 and blocks up to PING_TIMEOUT_MS. Nothing is sent,
    // and the socket is aborted at once.
    socket.connectToHost(getInstance()->getHost(), PING_PORT, QIODevice::ReadWrite);
    const bool connected = socket.waitForConnected(PING_TIMEOUT_MS);
    socket.abort();
    return connected;
}

// ---- colour differences and names

double Utilities::calculateDeltaE(PatchMeasurementData const& first, PatchMeasurementData const& second)
{
    // Euclidean Lab distance: L 50 and 52, a 10 and 13, b 0 and 6 give sqrt(4 + 9 + 36) = 7. When
    // either side lacks Lab, the XYZ distance is used instead.
    if (first.isLabDataAvailable() && second.isLabDataAvailable()) {
        return std::sqrt(qPow(first.L - second.L, 2) + qPow(first.a - second.a, 2) +
                         qPow(first.b - second.b, 2));
    }
    // Not-available markers would enter the sum as values: no difference can be given then.
    if (!first.isXYZDataAvailable() || !second.isXYZDataAvailable())
        return -1.0;
    return std::sqrt(qPow(first.X - second.X, 2) + qPow(first.Y - second.Y, 2) + qPow(first.Z - second.Z, 2));
}

double Utilities::calculateDeltaEforCollection(QList<PatchMeasurementData> const& first,
                                               QList<PatchMeasurementData> const& second)
{
    // Pairs only exist as far as the shorter list goes.
    const qsizetype count = qMin(first.size(), second.size());
    // With lists of 3 and 5 items, the sum of 3 pairs is divided by 3. An empty list gives 0
    // rather than a division by zero.
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i < count; ++i)
        sum += calculateDeltaE(first.at(i), second.at(i));
    return sum / double(count);
}

QString Utilities::removeInvalidCharacters(QString const& name)
{
    QString result = name;
    // "Monitor 1 (primary display) " gives "Monitor 1".
    result.remove(PRIMARY_MONITOR_TAG, Qt::CaseInsensitive);
    return result.trimmed();
}

QString Utilities::removeInvalidCharactersAndTrim(QString const& name)
{
    QString result = name;
    // Each of / " * ? < > | : ; and the backslash is removed wherever it stands, then whitespace
    // is trimmed: " a/b:c " gives "abc".
    for (const QChar c : QStringLiteral("/\"*?<>|:;"))
        result.remove(c);
    result.remove(QLatin1Char('\\'));
    return result.trimmed();
}

// ---- messages, browser and sounds

void Utilities::showMessageBox(QString const& title, QString const& text, bool learnMore, QWidget* parent)
{
    QMessageBox box(parent);
    // Asks for a title bar without close, minimise or maximise buttons, since CustomizeWindowHint
    // drops the default hints.
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    box.setText(text);
    box.setWindowTitle(title);
    QPushButton* learnMoreButton = nullptr;
    // Without learnMore, QMessageBox shows its own OK button.
    if (learnMore) {
        box.addButton(tr("OK"), QMessageBox::YesRole);
        learnMoreButton = box.addButton(tr("Learn More..."), QMessageBox::AcceptRole);
    }
    box.exec();
    // The address goes through tr, so a translation can point it elsewhere.
    if (learnMoreButton && box.clickedButton() == learnMoreButton)
        launchBrowserWithUrl(tr("http://www.varnholt.com"));
}

void Utilities::launchBrowserWithUrl(QString const& url)
{
    const QUrl address(url, QUrl::StrictMode);
    // An empty text, or one that QUrl rejects in strict mode, is dropped without notice.
    if (url.isEmpty() || !address.isValid())
        return;
    UrlOpener::open(address);
}

QString Utilities::soundFile(SoundStatus status) const
{
    switch (status) {
    case SOUND_STATUS_NEXT_MEASUREMENT:
        return mSoundNextMeasurement;
    case SOUND_STATUS_CALIBRATION_FAILED:
        return mSoundCalibrationFailed;
    case SOUND_STATUS_CALIBRATION_STARTED:
        return mSoundCalibrationStarted;
    case SOUND_STATUS_OPEN_LID:
        return mSoundOpenLid;
    }
    // Reached for values outside the enum; the empty text makes playSound do nothing.
    return QString();
}

void Utilities::playSound(SoundStatus status)
{
    const QString file = soundFile(status);
    if (file.isEmpty())
        return;
    // Without an audio device the program stays silent.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        // Logged once per process, however often sounds are asked for.
        static bool logged = false;
        if (!logged) {
            logged = true;
            mainLog()->message(QStringLiteral("No audio output device: sounds are not played."));
        }
        return;
    }
    // One effect per status, created at first use with this object as parent and then reused; its
    // source is set only at creation.
    QSoundEffect*& effect = mSoundEffects[int(status)];
    if (effect == nullptr) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
}

// ---- keep-awake timer

void Utilities::deactivateScreenSaver()
{
    // A second call while the timer runs does nothing.
    if (mKeepAwakeTimer)
        return;
    // No parent: the timer runs on the calling thread's event loop.
    mKeepAwakeTimer = new QTimer;
    mKeepAwakeTimer->setInterval(KEEP_AWAKE_INTERVAL_MS);
    // With a direct connection, the report runs on the timer's thread. The first report is sent at
    // once rather than after a full interval.
    connect(mKeepAwakeTimer, &QTimer::timeout, this, &Utilities::reportUserActivity, Qt::DirectConnection);
    mKeepAwakeTimer->start();
    reportUserActivity();
}

void Utilities::activateScreenSaver()
{
    if (!mKeepAwakeTimer)
        return;
    // Stopped and deleted here, so a later deactivateScreenSaver starts a fresh timer.
    mKeepAwakeTimer->stop();
    delete mKeepAwakeTimer;
    mKeepAwakeTimer = nullptr;
}

void Utilities::reportUserActivity()
{
    const PowerAssertion::Status status = UserActivity::simulate();
    static bool logged = false;
    // Only the first failure in the process is logged; later ones, of any status, stay silent.
    if (status == PowerAssertion::Success || logged)
        return;
    logged = true;
    mainLog()->message(
        QStringLiteral("The screen saver cannot be held off: %1").arg(PowerAssertion::describe(status)));
}

// ---- processes, events and the tray

int Utilities::numInstancesOfProcessRunning(QString const& name)
{
    return ProcessTable::countByExecutableName(name);
}

void Utilities::processAllEvents()
{
    // Runs one pass of the device center's loop; Qt's own event queue is not processed here.
    ZqDeviceCenterRunLoopOnce(ZqDeviceCenterGetDistributedCenter());
}

void Utilities::ensureTrayRunning()
{
    // The tray is started only when no process with its executable name runs. startDetached lets
    // it outlive this program, and a failed start is logged.
    if (numInstancesOfProcessRunning(QLatin1String(TRAY_PROCESS_NAME)) != 0)
        return;
    const QString program = QLatin1String(TRAY_APPLICATION_PATH);
    if (!QProcess::startDetached(program, QStringList()))
        mainLog()->error(sourceLocation(__LINE__),
                         QStringLiteral("Could not start the tray application %1").arg(program));
}

int Utilities::XSysSleep(unsigned long ms)
{
    struct timespec request;
    request.tv_sec = time_t(ms / 1000);
    // 2500 ms gives 2 s and 500,000,000 ns. The result is nanosleep's: 0, or -1 with errno set, as
    // when a signal cuts the sleep short; the remaining time is not reported.
    request.tv_nsec = long(ms % 1000) * 1000000L;
    return nanosleep(&request, nullptr);
}

// ---- desktop composition of another platform

bool Utilities::isAeroEnable()
{
    // Always false here, and enableAero ignores its argument, so saving and restoring the state
    // changes nothing.
    return false;
}

void Utilities::enableAero(bool enable)
{
    Q_UNUSED(enable);
}

void Utilities::saveAeroState()
{
    mAeroState = isAeroEnable();
}

void Utilities::restoreAeroState()
{
    enableAero(mAeroState);
}

bool Utilities::isWin7OrLater()
{
    // Fills the OS version cache first while it still holds 5.
    if (mOsVersion == 5)
        getOSVersion();
    return mWin7OrLater;
}
