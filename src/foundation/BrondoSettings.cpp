/*
 * Wraps one INI-format QSettings store as a singleton created on first use. Construction decides
 * from the file on disk whether to keep it aside, reads it and copies it aside if needed, and only
 * then writes defaults for missing keys, so a damaged user file is saved before anything
 * overwrites it. Reads go straight to QSettings with a default per call; writes go through store,
 * which checks that the file may be written and syncs at once. Gamma and the last update check are
 * stored as text and parsed back on read.
 */
#include "BrondoSettings.h"

#include "IniSettingsFormat.h"
#include "Logger.h"
#include "SettingsStoreCheck.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringList>

namespace {
// The record store's key; written here at start-up so the welcome screen shows on the first run.
constexpr char WELCOME_SCREEN_SHOW_KEY[] = "ShowWelcomeScreenOnStartUp";
// Fallback for getDeltaForPuckOffScreen when its key is absent.
constexpr double DEFAULT_DELTA_FOR_PUCK_OFF_SCREEN = 5.0;
// Three space-separated key=value pairs; lastCheckUpdate splits on spaces, then getIntValue on
// '='.
constexpr char LAST_CHECK_UPDATE_FORMAT[] = "year=%1 month=%2 day=%3";

// The stored texts of the gamma targets.
constexpr char GAMMA_18_TEXT[] = "Gamma_18";
constexpr char GAMMA_20_TEXT[] = "Gamma_20";
constexpr char GAMMA_22_TEXT[] = "Gamma_22";
constexpr char GAMMA_SRGB_TEXT[] = "Gamma_sRGB";
} // namespace

// Created by the first getInstance and never deleted; getInstance does no locking.
BrondoSettings* BrondoSettings::_instance = nullptr;

BrondoSettings* BrondoSettings::getInstance()
{
    if (!_instance)
        _instance = new BrondoSettings;
    return _instance;
}

BrondoSettings::BrondoSettings()
    : m_copyAside(SettingsStoreCheck::needsCopyAside(SettingsStoreCheck::defaultStoreFile())),
      m_settings(IniSettingsFormat::format(), QSettings::UserScope, QCoreApplication::organizationName(),
                 QCoreApplication::applicationName())
{
    // The store is copied aside before initSettings writes defaults into the same file; swapping
    // these two calls would save the already-overwritten file.
    keepUnreadableStore();
    initSettings();
}

void BrondoSettings::keepUnreadableStore()
{
    // Qt drops every key after a malformed line, and the defaults written next would replace the
    // user's file: keep it beside the new one first. What Qt's reader reports as a format error is
    // caught here; what it silently mis-reads was found by the check before it read.
    // The store is read on first use of its keys; only then does its status tell of a format error.
    static_cast<void>(m_settings.allKeys());
    if (m_copyAside || m_settings.status() == QSettings::FormatError)
        SettingsStoreCheck::keepAside(m_settings.fileName());
}

void BrondoSettings::store(QAnyStringView key, const QVariant& value)
{
    // Written at once, so that what is there is checked when it is written, not at some later sync.
    if (!SettingsStoreCheck::mayWriteStore(m_settings.fileName()))
        return;
    // Skipped entirely when mayWriteStore refuses, so a refused write changes neither the file nor
    // the in-memory value, and the caller gets no error.
    m_settings.setValue(key, value);
    m_settings.sync();
}

void BrondoSettings::initSettings()
{
    // When the store may not be written no defaults are written at all; reads then rely on the
    // default passed at each call.
    if (!SettingsStoreCheck::mayWriteStore(m_settings.fileName()))
        return;
    // Only absent keys get a value, so a setting the user changed survives every start.
    const auto writeMissing = [this](const char* key, const QVariant& value) {
        if (!m_settings.contains(key))
            m_settings.setValue(key, value);
    };

    writeMissing(MAX_DELTA_E_BETWEEN_PATCHES_KEY, DEFAULT_DELTA_E_BETWEEN_PATCHES);
    writeMissing(MAX_DELTA_E_VERIFICATION_PRINT_KEY, DEFAULT_MAX_DELTA_E_VERIFICATION_PRINT);
    writeMissing(MAX_DELTA_E_VERIFICATION_DISPLAY_KEY, DEFAULT_MAX_DELTA_E_VERIFICATION_DISPLAY);
    writeMissing(MAX_DELTA_E_DISPLAY_KEY, DEFAULT_MAX_DELTA_E_DISPLAY);
    writeMissing(MAX_DELTA_E_PROJECTOR_KEY, DEFAULT_MAX_DELTA_E_PROJECTOR_ALIGNMENT);
    writeMissing(MIN_PROJECTOR_WHITE_LIGHTNESS_KEY, DEFAULT_MIN_PROJECTOR_WHITE_LIGHTNESS);

    if (!m_settings.contains(GAMMA_KEY))
        configureDefaultGamma();

    writeMissing(WELCOME_SCREEN_SHOW_KEY, true);
    writeMissing(PERFORM_DDC_CHECKING_KEY, true);
    writeMissing(PRINTER_PROFILE_VERSION_TWO_KEY, false);
    writeMissing(DISPLAY_ENABLE_TARGET_LUMINOSITY_KEY, false);
    writeMissing(ENABLE_TARGET_LUMINOSITY_RESET_KEY, false);
    writeMissing(DISPLAY_PROFILE_VERSION_TWO_KEY, false);
    writeMissing(SETTINGS_SETTLE_TIME, DEFAULT_SETTLE_TIME);
    writeMissing(SETTINGS_CONTRAST_RATIO, DEFAULT_CONTRAST_RATIO);
    writeMissing(SETTINGS_CHECK_UPDATES_AT_STARTUP, DEFAULT_SETTINGS_CHECK_UPDATES_AT_STARTUP);
    // One sync writes all the defaults together instead of one per key.
    m_settings.sync();
}

bool BrondoSettings::getValue(const QString& key, bool defaultValue)
{
    return m_settings.value(key, defaultValue).toBool();
}

// Booleans are stored as 1 or 0; getValue reads them back with toBool, which accepts both.
void BrondoSettings::setValue(const QString& key, bool value)
{
    store(key, value ? 1 : 0);
}

// These getters never write: an absent key stays absent and each call returns the default given
// here.
bool BrondoSettings::isNoDeviceIgnored()
{
    return m_settings.value(IGNORE_NO_DEVICE_KEY, false).toBool();
}

bool BrondoSettings::isNoKELM2Connected()
{
    return m_settings.value(IGNORE_NO_KELM2_DEVICE_KEY, false).toBool();
}

bool BrondoSettings::isKELM2DemoMode()
{
    return m_settings.value(KELM2_DEMO_MODE_KEY, false).toBool();
}

bool BrondoSettings::isDataGenerationSkipped()
{
    return m_settings.value(SKIP_DATA_GENERATION_KEY, false).toBool();
}

bool BrondoSettings::isCmykPrinterProfilingAllowed()
{
    return m_settings.value(ALLOW_CMYK_PRINTER_PROFILING_KEY, false).toBool();
}

// A stored text that is not a number reads as 0, not as the default; the default applies only when
// the key is absent.
int BrondoSettings::getMaxDeltaEBetweenPatches()
{
    return m_settings.value(MAX_DELTA_E_BETWEEN_PATCHES_KEY, DEFAULT_DELTA_E_BETWEEN_PATCHES).toInt();
}

int BrondoSettings::getMaxDeltaEVerificationPrint()
{
    return m_settings.value(MAX_DELTA_E_VERIFICATION_PRINT_KEY, DEFAULT_MAX_DELTA_E_VERIFICATION_PRINT)
        .toInt();
}

int BrondoSettings::getMaxDeltaEVerificationDisplay()
{
    return m_settings.value(MAX_DELTA_E_VERIFICATION_DISPLAY_KEY, DEFAULT_MAX_DELTA_E_VERIFICATION_DISPLAY)
        .toInt();
}

int BrondoSettings::getDisplayDelta()
{
    return m_settings.value(MAX_DELTA_E_DISPLAY_KEY, DEFAULT_MAX_DELTA_E_DISPLAY).toInt();
}

int BrondoSettings::getProjectorAlignmentMaxDeltaE()
{
    return m_settings.value(MAX_DELTA_E_PROJECTOR_KEY, DEFAULT_MAX_DELTA_E_PROJECTOR_ALIGNMENT).toInt();
}

int BrondoSettings::getProjectorWhitePointLightness()
{
    return m_settings.value(MIN_PROJECTOR_WHITE_LIGHTNESS_KEY, DEFAULT_MIN_PROJECTOR_WHITE_LIGHTNESS).toInt();
}

QString BrondoSettings::getHostValue()
{
    return m_settings.value(SERVER_HOST, QString()).toString();
}

bool BrondoSettings::isUsingBrondoDevice()
{
    return m_settings.value(USE_BRONDO_DEVICE_KEY, true).toBool();
}

bool BrondoSettings::isProjectorProfilingAllowed()
{
    return m_settings.value(ALLOW_PROJECTOR_PROFILING_KEY, false).toBool();
}

bool BrondoSettings::isPhotoEnabled()
{
    return m_settings.value(TANDREL_PHOTO_SETTINGS_KEY, false).toBool();
}

bool BrondoSettings::isVersion2PrinterProfile()
{
    return m_settings.value(PRINTER_PROFILE_VERSION_TWO_KEY, false).toBool();
}

void BrondoSettings::setVersion2PrinterProfile(bool value)
{
    store(PRINTER_PROFILE_VERSION_TWO_KEY, value);
}

bool BrondoSettings::isVersion2DisplayProfile()
{
    return m_settings.value(DISPLAY_PROFILE_VERSION_TWO_KEY, false).toBool();
}

void BrondoSettings::setVersion2DisplayProfile(bool value)
{
    store(DISPLAY_PROFILE_VERSION_TWO_KEY, value);
}

void BrondoSettings::setGamma(eGamma gamma)
{
    // An eGamma value outside the four cases leaves text null, and nothing is stored.
    const char* text = nullptr;
    switch (gamma) {
    case GAMMA_18:
        text = GAMMA_18_TEXT;
        break;
    case GAMMA_20:
        text = GAMMA_20_TEXT;
        break;
    case GAMMA_22:
        text = GAMMA_22_TEXT;
        break;
    case GAMMA_SRGB:
        text = GAMMA_SRGB_TEXT;
        break;
    }
    if (text)
        store(GAMMA_KEY, QString::fromLatin1(text));
}

eGamma BrondoSettings::getGamma()
{
    // Older versions stored the gamma as a number.
    const double number = m_settings.value(GAMMA_KEY).toDouble();
    if (number == 1.8)
        return GAMMA_18;
    if (number == 2.2)
        return GAMMA_22;

    const QString text = m_settings.value(GAMMA_KEY, QString::fromLatin1(GAMMA_22_TEXT)).toString();
    if (text == QLatin1String(GAMMA_18_TEXT))
        return GAMMA_18;
    if (text == QLatin1String(GAMMA_20_TEXT))
        return GAMMA_20;
    if (text == QLatin1String(GAMMA_SRGB_TEXT))
        return GAMMA_SRGB;
    // Unmatched values end here, e.g. a stored 2.0 is neither 1.8 nor 2.2 and matches no text, so
    // it reads as 2.2.
    return GAMMA_22;
}

double BrondoSettings::getDeltaForPuckOffScreen()
{
    return m_settings.value(DEFAULT_DELTA_CALVANE_PUCK_OFF_SCREEN, DEFAULT_DELTA_FOR_PUCK_OFF_SCREEN)
        .toDouble();
}

void BrondoSettings::setTargetLuminosity(bool value)
{
    store(DISPLAY_ENABLE_TARGET_LUMINOSITY_KEY, value);
}

bool BrondoSettings::isTargetLuminosityEnabled()
{
    // While the reset flag is unset, the first call forces the stored switch off and sets the
    // flag; later calls return the switch as stored, so this getter can write the store.
    if (!isTargetLuminosityReset()) {
        store(DISPLAY_ENABLE_TARGET_LUMINOSITY_KEY, false);
        setTargetLuminosityReset(true);
    }
    return m_settings.value(DISPLAY_ENABLE_TARGET_LUMINOSITY_KEY, false).toBool();
}

QString BrondoSettings::getUpdateURL()
{
    // The default applies only when the key is absent; a stored empty string is returned empty,
    // which AutoUpdater then replaces with its own address.
    return m_settings.value(SETTINGS_KEY_UPDATE_URL, QString::fromLatin1(DEFAULT_UPDATE_URL)).toString();
}

eGamma BrondoSettings::configureDefaultGamma()
{
    // A stored 1.8 or 2.2 is kept; any other recognized value is rewritten as the 2.2 text, e.g.
    // "Gamma_sRGB" becomes "Gamma_22". An absent key reads as 2.2 here and returns without
    // writing.
    const eGamma gamma = getGamma();
    if (gamma == GAMMA_18 || gamma == GAMMA_22)
        return gamma;
    store(GAMMA_KEY, QString::fromLatin1(GAMMA_22_TEXT));
    return GAMMA_22;
}

QString BrondoSettings::getCalibrationMatrixURL()
{
    return m_settings
        .value(SETTINGS_KEY_CALIBRATION_MATRIX_URL, QString::fromLatin1(DEFAULT_CALIBRATION_MATRIX_URL))
        .toString();
}

bool BrondoSettings::isCalibrationMatrixDownloaded()
{
    return m_settings.value(SETTINGS_KEY_CALIBRATION_MATRIX_DOWNLOADED, false).toBool();
}

void BrondoSettings::setCalibrationMatrixDownloaded(bool value)
{
    store(SETTINGS_KEY_CALIBRATION_MATRIX_DOWNLOADED, value);
}

int BrondoSettings::getSettleTime()
{
    return m_settings.value(SETTINGS_SETTLE_TIME, DEFAULT_SETTLE_TIME).toInt();
}

void BrondoSettings::setTargetLuminosityReset(bool value)
{
    store(ENABLE_TARGET_LUMINOSITY_RESET_KEY, value);
}

bool BrondoSettings::isTargetLuminosityReset()
{
    return m_settings.value(ENABLE_TARGET_LUMINOSITY_RESET_KEY, false).toBool();
}

double BrondoSettings::getContrastRatio()
{
    return m_settings.value(SETTINGS_CONTRAST_RATIO, DEFAULT_CONTRAST_RATIO).toDouble();
}

bool BrondoSettings::checkUpdatesAtStartup()
{
    return m_settings.value(SETTINGS_CHECK_UPDATES_AT_STARTUP, DEFAULT_SETTINGS_CHECK_UPDATES_AT_STARTUP)
        .toBool();
}

void BrondoSettings::setCheckUpdatesAtStartup(bool value)
{
    store(SETTINGS_CHECK_UPDATES_AT_STARTUP, value);
}

bool BrondoSettings::lastCheckUpdate(QDateTime& date)
{
    const QString text = m_settings.value(SETTINGS_LAST_CHECK_UPDATE, QString()).toString();
    // An absent or empty value means no check was recorded.
    if (text.isEmpty())
        return false;

    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // Exactly three space-separated pieces are needed; the key names before each '=' are not
    // checked, only their order.
    if (parts.size() != 3)
        return false;

    int year = 0;
    int month = 0;
    int day = 0;
    if (!getIntValue(parts.at(0), year) || !getIntValue(parts.at(1), month) || !getIntValue(parts.at(2), day))
        return false;

    const QDate stored(year, month, day);
    // QDate rejects impossible values such as month 13 or day 0, so those also give false.
    if (!stored.isValid())
        return false;
    // setDate keeps date's time part; on every failure above, date is left untouched.
    date.setDate(stored);
    return true;
}

void BrondoSettings::setLastCheckUpdate()
{
    // currentDateTime is local time, so the stored day is the local date.
    const QDate today = QDateTime::currentDateTime().date();
    store(
        SETTINGS_LAST_CHECK_UPDATE,
        QString::fromLatin1(LAST_CHECK_UPDATE_FORMAT).arg(today.year()).arg(today.month()).arg(today.day()));
}

bool BrondoSettings::getIntValue(const QString& text, int& value)
{
    // "day=" splits into "day" and "", whose toInt fails; "day" alone gives one piece and fails;
    // pieces after a second '=' are ignored.
    const QStringList pieces = text.split(QLatin1Char('='));
    if (pieces.size() < 2)
        return false;
    bool ok = false;
    const int number = pieces.at(1).toInt(&ok, 10);
    if (!ok)
        return false;
    value = number;
    return true;
}
