#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QStyle;

// Answers that differ by edition, computed on every call from the edition number.
// Each operation has an overload taking the edition; the one without forwards with this build's edition.
class AppModel
{
public:
    AppModel() = delete;

    static QString companyName();
    static QString getFlareMeasurementsID();
    static QString getFlareMeasurementsID(int flavor);
    static QString deviceOfficialName();
    static QString deviceOfficialName(int flavor);
    // The value of the profile metadata key "CreatorApp" for profiles this application builds.
    static QString applicationCreatorName();
    static QString applicationCreatorName(int flavor);
    static QString applicationInstanceName();
    static QString applicationInstanceName(int flavor);
    static QByteArray displayCalibrationMacAppName();
    static QByteArray displayCalibrationMacAppName(int flavor);
    static QByteArray displayCalibrationMacBundleName();
    static QByteArray displayCalibrationMacBundleName(int flavor);
    static QString getLoggerName();
    static QString getLoggerName(int flavor);
    static QString getMeasurementLoggerName();
    static QString getMeasurementLoggerName(int flavor);
    static QString getDisplayLoggerName();
    static QString getDisplayLoggerName(int flavor);
    // A pattern whose "%1" the caller fills with a display number.
    static QString correctDisplayName();
    static QString correctDisplayName(int flavor);
    static QString messageForLaunchinApp();
    static QString messageForLaunchinApp(int flavor);

    static bool isTandrelScreenDeviceSupported();
    static bool isTandrelScreenDeviceSupported(int flavor);
    static bool isQ9D3DeviceSupported();
    static bool isQ9D3DeviceSupported(int flavor);
    static bool isUsingLumetricaStyle();
    static bool isUsingLumetricaStyle(int flavor);
    static bool isDeviceMatrixSupported();
    static bool isDeviceMatrixSupported(int flavor);
    static bool isProfileReminderVisible();
    static bool isProfileReminderVisible(int flavor);
    static bool isLaunchPaletteActionVisible();
    static bool isLaunchPaletteActionVisible(int flavor);
    static bool isPreferencesActionVisible();
    static bool isPreferencesActionVisible(int flavor);
    static bool isAmbientMonitoringActionVisible();
    static bool isAmbientMonitoringActionVisible(int flavor);
    static bool isLaunchProfileDisplayActionVisible();
    static bool isLaunchProfileDisplayActionVisible(int flavor);
    static bool shouldShowMessageTextAction();
    static bool shouldShowMessageTextAction(int flavor);
    static bool shouldShowProfileMessage();
    static bool shouldShowProfileMessage(int flavor);
    static bool isSensoryDeviceSupported(bool enabled);
    static bool isSensoryDeviceSupported(bool enabled, int flavor);
    // device is a MeasurementDevice number.
    static bool isDeviceSupportedForAppFlavor(int device);
    static bool isDeviceSupportedForAppFlavor(int device, int flavor);
    // Editions 8 to 11 always show Quit; the others follow the stored switch "MenuIconShowQuit".
    static bool isQuitActionVisible();
    static bool isQuitActionVisible(int flavor);

    static void setStyleSheet();
    static void setStyleSheet(int flavor);
    // The application style lives in the UI kit above this library; start-up hands down how to make one.
    static void setStyleFactory(std::function<QStyle*()> factory);

private:
    static int appFlavor();
};
