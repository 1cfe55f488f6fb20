/*
 * Maps an edition number to names, log file names, menu visibility and device support. Each method
 * without an edition asks Utilities for the current one on every call and forwards to the overload
 * taking it, so any edition can be asked about directly. Most answers come from switches or
 * isOneOf lists; a few compare against ranges of edition enumerators and so rely on their numeric
 * order. The only shared state is the style factory, filled by setStyleFactory and read by
 * setStyleSheet.
 */
#include "AppModel.h"

#include <QApplication>
#include <QObject>
#include <QSettings>
#include <QStyle>

#include <initializer_list>
#include <utility>

#include "MeasurementDevice.h"
#include "SolutionEnum.h"
#include "Utilities.h"

namespace {
// The stored switch read by isQuitActionVisible for editions outside the range that always shows
// Quit.
constexpr char MENU_ICON_SHOW_QUIT_KEY[] = "MenuIconShowQuit";

// Linear search of a short list; an empty list gives false.
bool isOneOf(int flavor, std::initializer_list<int> flavors)
{
    for (int candidate : flavors) {
        if (flavor == candidate)
            return true;
    }
    return false;
}

// A function-local static, so one factory is shared by every call; it stays empty until
// setStyleFactory fills it.
std::function<QStyle*()>& styleFactory()
{
    static std::function<QStyle*()> factory;
    return factory;
}
} // namespace

// Nothing here caches the edition; each answer reflects what Utilities reports at that moment.
int AppModel::appFlavor()
{
    return Utilities::getInstance()->getAppFlavor();
}

QString AppModel::companyName()
{
    // Every edition is made by the same company; the edition is asked for and not needed.
    Q_UNUSED(appFlavor());
    return QStringLiteral("Varnholt");
}

QString AppModel::getFlareMeasurementsID()
{
    return getFlareMeasurementsID(appFlavor());
}

QString AppModel::getFlareMeasurementsID(int flavor)
{
    // Only these three editions get the plural identifier; every other value, unknown ones
    // included, gets the singular.
    if (isOneOf(flavor, {Kelm2Edition, TandrelScreen, TandrelBrisa}))
        return QStringLiteral("FlareMeasurements");
    return QStringLiteral("FlareMeasurement");
}

QString AppModel::deviceOfficialName()
{
    return deviceOfficialName(appFlavor());
}

QString AppModel::deviceOfficialName(int flavor)
{
    switch (flavor) {
    case TandrelScreen:
        return QStringLiteral("Tandrel");
    case TandrelBrisa:
        return QStringLiteral("TandrelBrisa");
    case Lumetrica:
    case LumetricaClassic:
        return QStringLiteral("q9Display");
    // Editions without a device name get an empty string, which callers must handle.
    default:
        return QString();
    }
}

QString AppModel::applicationCreatorName()
{
    return applicationCreatorName(appFlavor());
}

QString AppModel::applicationCreatorName(int flavor)
{
    switch (flavor) {
    case TandrelStudio:
        return QStringLiteral("TandrelStudio");
    case TandrelScreen:
        return QStringLiteral("TandrelScreen");
    case Lumetrica:
        return QStringLiteral("Lumetrica");
    case LumetricaClassic:
        return QStringLiteral("LumetricaClassic");
    case TandrelBrisa:
        return QStringLiteral("TandrelBrisa");
    default:
        return QString();
    }
}

QString AppModel::applicationInstanceName()
{
    return applicationInstanceName(appFlavor());
}

QString AppModel::applicationInstanceName(int flavor)
{
    switch (flavor) {
    case TandrelScreen:
        return QStringLiteral("Tandrel Screen");
    case Lumetrica:
        return QStringLiteral("Lumetrica");
    case LumetricaClassic:
        return QStringLiteral("LumetricaClassic");
    case TandrelBrisa:
        return QStringLiteral("Tandrel Brisa");
    default:
        return QString();
    }
}

QByteArray AppModel::displayCalibrationMacAppName()
{
    return displayCalibrationMacAppName(appFlavor());
}

QByteArray AppModel::displayCalibrationMacAppName(int flavor)
{
    switch (flavor) {
    case TandrelScreen:
        return QByteArrayLiteral("Tandrel Screen.app");
    case Lumetrica:
        return QByteArrayLiteral("Lumetrica.app");
    case LumetricaClassic:
        return QByteArrayLiteral("LumetricaClassic.app");
    case TandrelBrisa:
        return QByteArrayLiteral("Tandrel Brisa.app");
    default:
        return QByteArray();
    }
}

QByteArray AppModel::displayCalibrationMacBundleName()
{
    return displayCalibrationMacBundleName(appFlavor());
}

QByteArray AppModel::displayCalibrationMacBundleName(int flavor)
{
    switch (flavor) {
    case TandrelScreen:
        return QByteArrayLiteral("com.varnholt.TandrelScreen");
    case Lumetrica:
        return QByteArrayLiteral("com.varnholt.Lumetrica");
    case LumetricaClassic:
        return QByteArrayLiteral("com.varnholt.LumetricaClassic");
    case TandrelBrisa:
        return QByteArrayLiteral("com.varnholt.TandrelBrisa");
    default:
        return QByteArray();
    }
}

QString AppModel::getLoggerName()
{
    return getLoggerName(appFlavor());
}

// Unlike the other name lookups, an unknown edition falls to a fixed file name here rather than to
// an empty string, so this method never returns empty.
QString AppModel::getLoggerName(int flavor)
{
    switch (flavor) {
    case TandrelForge:
        return QStringLiteral("TandrelForgeTrayLogger.txt");
    case TandrelSketch:
        return QStringLiteral("TandrelSketchTrayLogger.txt");
    case TandrelStudio:
        return QStringLiteral("TandrelStudioTrayLogger.txt");
    case Pellmora:
        return QStringLiteral("PellmoraTrayLogger.txt");
    case TandrelScreen:
        return QStringLiteral("TandrelScreenTrayLogger.txt");
    case Lumetrica:
        return QStringLiteral("LumetricaTrayLogger.txt");
    case LumetricaClassic:
        return QStringLiteral("LumetricaClassicTrayLogger.txt");
    case TandrelBrisa:
        return QStringLiteral("TandrelBrisaTrayLogger.txt");
    default:
        return QStringLiteral("LumetricaClassicLogger.txt");
    }
}

QString AppModel::getMeasurementLoggerName()
{
    return getMeasurementLoggerName(appFlavor());
}

// The measurement and display logs share the edition's single log file; both forward to
// getLoggerName.
QString AppModel::getMeasurementLoggerName(int flavor)
{
    return getLoggerName(flavor);
}

QString AppModel::getDisplayLoggerName()
{
    return getDisplayLoggerName(appFlavor());
}

QString AppModel::getDisplayLoggerName(int flavor)
{
    return getLoggerName(flavor);
}

QString AppModel::correctDisplayName()
{
    return correctDisplayName(appFlavor());
}

QString AppModel::correctDisplayName(int flavor)
{
    // The pattern keeps its %1 for the caller; filling 2 gives "DISPLAY2" for these editions and
    // "Display 2" for the rest, before translation.
    if (isOneOf(flavor, {Lumetrica, LumetricaClassic, TandrelBrisa}))
        return QObject::tr("DISPLAY%1");
    return QObject::tr("Display %1");
}

QString AppModel::messageForLaunchinApp()
{
    return messageForLaunchinApp(appFlavor());
}

QString AppModel::messageForLaunchinApp(int flavor)
{
    switch (flavor) {
    case TandrelScreen:
        return QObject::tr("Launch Tandrel Screen...", "MenuItem");
    case Lumetrica:
        return QObject::tr("Launch Lumetrica...", "MenuItem");
    case LumetricaClassic:
        return QObject::tr("Launch LumetricaClassic...", "MenuItem");
    case TandrelBrisa:
        return QObject::tr("Launch Tandrel Brisa...", "MenuItem");
    // Editions without their own launcher get the generic profiling menu item.
    default:
        return QObject::tr("&Profile my Display...", "MenuItem");
    }
}

bool AppModel::isTandrelScreenDeviceSupported()
{
    return isTandrelScreenDeviceSupported(appFlavor());
}

bool AppModel::isTandrelScreenDeviceSupported(int flavor)
{
    // Every edition but one supports this device, unknown numbers included.
    return flavor != Lumetrica;
}

bool AppModel::isQ9D3DeviceSupported()
{
    return isQ9D3DeviceSupported(appFlavor());
}

bool AppModel::isQ9D3DeviceSupported(int flavor)
{
    // Note that this answers true for editions that isDeviceSupportedForAppFlavor rejects for
    // every device; the two checks are independent.
    return !isOneOf(flavor, {TandrelScreen, TandrelBrisa});
}

bool AppModel::isUsingLumetricaStyle()
{
    return isUsingLumetricaStyle(appFlavor());
}

bool AppModel::isUsingLumetricaStyle(int flavor)
{
    return isOneOf(flavor, {Lumetrica, LumetricaClassic});
}

bool AppModel::isDeviceMatrixSupported()
{
    return isDeviceMatrixSupported(appFlavor());
}

bool AppModel::isDeviceMatrixSupported(int flavor)
{
    return isOneOf(flavor, {TandrelScreen, Lumetrica, LumetricaClassic});
}

bool AppModel::isProfileReminderVisible()
{
    return isProfileReminderVisible(appFlavor());
}

bool AppModel::isProfileReminderVisible(int flavor)
{
    return isOneOf(flavor, {TandrelScreen, Lumetrica, LumetricaClassic, TandrelBrisa});
}

bool AppModel::isLaunchPaletteActionVisible()
{
    return isLaunchPaletteActionVisible(appFlavor());
}

bool AppModel::isLaunchPaletteActionVisible(int flavor)
{
    // The range test depends on enumerator order: any value from Kelm2Edition through TandrelBrisa
    // hides the action, so an enumerator added inside that range is hidden too.
    return flavor != PellanEdition && !(flavor >= Kelm2Edition && flavor <= TandrelBrisa);
}

bool AppModel::isPreferencesActionVisible()
{
    return isPreferencesActionVisible(appFlavor());
}

bool AppModel::isPreferencesActionVisible(int flavor)
{
    return isOneOf(flavor, {TandrelScreen, Lumetrica, TandrelBrisa});
}

bool AppModel::isAmbientMonitoringActionVisible()
{
    return isAmbientMonitoringActionVisible(appFlavor());
}

bool AppModel::isAmbientMonitoringActionVisible(int flavor)
{
    return isOneOf(flavor, {TandrelScreen, Lumetrica});
}

bool AppModel::isLaunchProfileDisplayActionVisible()
{
    return isLaunchProfileDisplayActionVisible(appFlavor());
}

bool AppModel::isLaunchProfileDisplayActionVisible(int flavor)
{
    return isOneOf(flavor, {TandrelForge, TandrelSketch, Pellmora, TandrelScreen, Lumetrica, LumetricaClassic,
                            TandrelBrisa});
}

bool AppModel::shouldShowMessageTextAction()
{
    return shouldShowMessageTextAction(appFlavor());
}

bool AppModel::shouldShowMessageTextAction(int flavor)
{
    // Uses the same inclusive range as shouldShowProfileMessage, so for any edition exactly one of
    // the two is true.
    return !(flavor >= TandrelScreen && flavor <= TandrelBrisa);
}

bool AppModel::shouldShowProfileMessage()
{
    return shouldShowProfileMessage(appFlavor());
}

bool AppModel::shouldShowProfileMessage(int flavor)
{
    return flavor >= TandrelScreen && flavor <= TandrelBrisa;
}

bool AppModel::isSensoryDeviceSupported(bool enabled)
{
    return isSensoryDeviceSupported(enabled, appFlavor());
}

bool AppModel::isSensoryDeviceSupported(bool enabled, int flavor)
{
    // True only when both the caller's flag is set and the edition matches; the flag alone is not
    // enough.
    return flavor == Kelm2Edition && enabled;
}

bool AppModel::isDeviceSupportedForAppFlavor(int device)
{
    return isDeviceSupportedForAppFlavor(device, appFlavor());
}

bool AppModel::isDeviceSupportedForAppFlavor(int device, int flavor)
{
    // Only three editions accept any device; every other edition, and any device number not
    // listed, gives false.
    switch (flavor) {
    case TandrelScreen:
    case Lumetrica:
        return device == DEVICE_Q9D3;
    case LumetricaClassic:
        return device == DEVICE_Q9_DISPLAY || device == DEVICE_Q9D3;
    default:
        return false;
    }
}

bool AppModel::isQuitActionVisible()
{
    return isQuitActionVisible(appFlavor());
}

bool AppModel::isQuitActionVisible(int flavor)
{
    // Editions in this range show Quit without reading settings; the others read the stored switch
    // and default to hidden when it is absent.
    if (flavor >= TandrelScreen && flavor <= TandrelBrisa)
        return true;
    // A default-constructed QSettings uses the organization and application names set on
    // QCoreApplication.
    return QSettings().value(MENU_ICON_SHOW_QUIT_KEY, false).toBool();
}

void AppModel::setStyleSheet()
{
    setStyleSheet(appFlavor());
}

void AppModel::setStyleSheet(int flavor)
{
    // Edition 8 installs a fresh application style, which the application takes over; every other edition
    // keeps the style it has.
    if (flavor != TandrelScreen)
        return;
    // With no factory handed down yet nothing changes, so setStyleFactory has to run before this
    // for the style to apply.
    const auto& factory = styleFactory();
    if (!factory)
        return;
    // A factory returning null leaves the current style; a non-null style is passed to
    // QApplication::setStyle, which takes ownership of it.
    if (QStyle* style = factory())
        QApplication::setStyle(style);
}

void AppModel::setStyleFactory(std::function<QStyle*()> factory)
{
    // Replaces any earlier factory; an empty function turns the style change off again.
    styleFactory() = std::move(factory);
}
