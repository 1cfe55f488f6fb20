/*
 * Backs the preferences page. Gamma, profile-version and target-luminosity choices pass straight
 * through to the settings service. Per-display technology-type and DDC choices are set on the
 * display branch's MonitorInfo and stored through the record manager under the monitor's display
 * name. Calibration matrices asked for with queryq9D3Calibrations come back through
 * onFoundCalibrationMatrices as sgUpdateTechnologyType, but only after registerListeners has
 * connected the driver's signal.
 */
#include "PreferencesModel.h"

#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IUtilities.h"

#include <QMetaMethod>

QString PreferencesModel::noneTechType()
{
    // setDisplayTechnologyType ignores this label, so choosing it never overwrites a stored key.
    return QObject::tr("No Entry");
}

PreferencesModel::PreferencesModel(IBrondoDriver* driverService, IBrondoSettings* settingsService,
                                   BaseWizardBranchData& data, DeviceProfileRecordManager& records,
                                   IUtilities* utilitiesService)
    : QObject(nullptr), driver(driverService), settings(settingsService), branchData(data),
      recordManager(&records), utilities(utilitiesService)
{
}

PreferencesModel::~PreferencesModel() = default;

eGamma PreferencesModel::getGammaIndex()
{
    return settings->getGamma();
}

void PreferencesModel::setGamma(eGamma gamma)
{
    settings->setGamma(gamma);
}

bool PreferencesModel::isVersion2DisplayProfile()
{
    return settings->isVersion2DisplayProfile();
}

bool PreferencesModel::isVersion2PrinterProfile()
{
    return settings->isVersion2PrinterProfile();
}

void PreferencesModel::setDisplayProfileVersion(ProfileVersion version)
{
    // Only a version-2 flag is stored, so any version other than PROFILE_VERSION_2 stores false.
    settings->setVersion2DisplayProfile(version == PROFILE_VERSION_2);
}

void PreferencesModel::setPrinterProfileVersion(ProfileVersion version)
{
    settings->setVersion2PrinterProfile(version == PROFILE_VERSION_2);
}

bool PreferencesModel::isTargetLuminosityEnabled()
{
    return settings->isTargetLuminosityEnabled();
}

void PreferencesModel::setTargetLuminosity(bool enabled)
{
    settings->setTargetLuminosity(enabled);
}

SolutionEnum PreferencesModel::edition()
{
    // Without a utilities service, the build-time flavor decides the edition.
    return utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
}

bool PreferencesModel::showPrinterSettings()
{
    const SolutionEnum flavor = edition();
    return flavor == TandrelStudio || flavor == TandrelSketch || flavor == ResellerEdition;
}

bool PreferencesModel::showHitTargetLumSettings()
{
    return edition() != Pellmora;
}

QMap<eGamma, QString> PreferencesModel::buildGammaMap()
{
    QMap<eGamma, QString> map;
    map.insert(GAMMA_18, QStringLiteral("1.8"));
    map.insert(GAMMA_22, QObject::tr("2.2 (default)"));
    return map;
}

QMap<ProfileVersion, QString> PreferencesModel::buildDisplayProfileVersionMap()
{
    QMap<ProfileVersion, QString> map;
    map.insert(PROFILE_VERSION_2, QObject::tr("Version 2"));
    // Version 4 is left out only when a utilities service reports OS version 0. With no service,
    // both versions are offered.
    if (!utilities || utilities->getOSVersion() != 0)
        map.insert(PROFILE_VERSION_4, QObject::tr("Version 4"));
    return map;
}

QMap<ProfileVersion, QString> PreferencesModel::buildPrinterProfileVersionMap()
{
    QMap<ProfileVersion, QString> map;
    map.insert(PROFILE_VERSION_2, QObject::tr("Version 2"));
    map.insert(PROFILE_VERSION_4, QObject::tr("Version 4"));
    return map;
}

bool PreferencesModel::monitors(QList<MonitorInfo*>& list)
{
    // Only display branch data has monitors. For any other branch, the list is emptied and false
    // is returned, so a caller never keeps a stale list.
    auto* display = dynamic_cast<DisplayBranchData*>(&branchData);
    if (!display) {
        list.clear();
        return false;
    }
    // The list is copied but holds the same MonitorInfo pointers, so changes made through them are
    // seen by the branch data.
    list = display->monitors;
    return true;
}

MonitorInfo* PreferencesModel::monitorAt(int displayIndex)
{
    QList<MonitorInfo*> list;
    // An out-of-range index, such as 2 with two monitors, gives nullptr instead of reaching at().
    if (!monitors(list) || displayIndex < 0 || displayIndex >= list.size())
        return nullptr;
    return list.at(displayIndex);
}

void PreferencesModel::setDisplayTechnologyType(const QString& internalKey, int displayIndex)
{
    if (internalKey.isEmpty() || internalKey == noneTechType())
        return;
    MonitorInfo* monitor = monitorAt(displayIndex);
    // An unchanged key writes nothing, so choosing the current entry again causes no record
    // update.
    if (!monitor || monitor->monitorMatrixCalibration == internalKey)
        return;
    monitor->monitorMatrixCalibration = internalKey;
    recordManager->updateDisplaySpecificSetting(DeviceProfileRecordManager::DISPLAY_Q9D3_CAL_MATRIX_KEY,
                                                QVariant(internalKey), monitor->monitorDisplayName);
}

void PreferencesModel::setCheckForDDC(bool enabled, int displayIndex)
{
    MonitorInfo* monitor = monitorAt(displayIndex);
    if (!monitor || monitor->monitorDDCEnabled == enabled)
        return;
    monitor->monitorDDCEnabled = enabled;
    recordManager->updateDisplaySpecificSetting(DeviceProfileRecordManager::DISPLAY_ENABLE_DDC_KEY,
                                                QVariant(enabled), monitor->monitorDisplayName);
}

void PreferencesModel::queryq9D3Calibrations()
{
    // Without a driver, the request is dropped and sgUpdateTechnologyType is never emitted.
    if (driver)
        driver->getCalibrationMatrices();
}

void PreferencesModel::onFoundCalibrationMatrices(const CalibrationMatrixList& calibrationMatrices)
{
    emit sgUpdateTechnologyType(calibrationMatrices);
}

void PreferencesModel::registerListeners()
{
    auto* driverObject = dynamic_cast<QObject*>(driver);
    // The stored connection prevents a second connect, which would deliver each matrix list twice.
    if (!driverObject || matrixConnection)
        return;
    // The signal is looked up by its normalized signature at run time because the driver is held
    // only as an IBrondoDriver pointer. A driver without this signal stays unconnected.
    const int index = driverObject->metaObject()->indexOfSignal(
        QMetaObject::normalizedSignature("sgFoundCalibrationMatrices(CalibrationMatrixList)").constData());
    if (index < 0)
        return;
    const QMetaMethod slot =
        metaObject()->method(metaObject()->indexOfSlot("onFoundCalibrationMatrices(CalibrationMatrixList)"));
    matrixConnection = connect(driverObject, driverObject->metaObject()->method(index), this, slot);
}

void PreferencesModel::unRegisterListeners()
{
    if (matrixConnection)
        disconnect(matrixConnection);
    // Reset so that a later registerListeners can connect again.
    matrixConnection = QMetaObject::Connection();
}
