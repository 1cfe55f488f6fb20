/*
 * Keeps the display settings page's state in the shared DisplayBranchData and turns the view's
 * choices into a calibration target. On the first showing it picks the controls for the edition
 * and loads the display's stored record, which selects advanced or easy parameters. Each later
 * change goes through setAdvancedParameters or setEasyParameters, which recompute the profile's
 * file name and path and push defaults to the view by signals. Forward showings in the OEM edition
 * probe the OEM monitor, leaving a wait cursor for the view to release. A resolution or colour
 * depth below the minimums raises a refusal box that either walks back one page or quits.
 */
#include "DisplayCalibrationSettingsPageModel.h"

#include "AmbientLevelTypes.h"
#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "DisplayUtility.h"
#include "IDeviceProfileRecordManager.h"
#include "IPellanDriver.h"
#include "IUtilities.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "ProfileFileUtility.h"
#include "SourceLocation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>

namespace {

// Errors go to the logger registered under DISPLAY_LOGGER.
void logError(const QString& location, const QString& text)
{
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(location, text);
}

} // namespace

// branchData and records are kept as references, so both must outlive the model. The forwarding
// connect is string-based and is made only if the parent is also a QObject; otherwise this page
// never re-emits a completion.
DisplayCalibrationSettingsPageModel::DisplayCalibrationSettingsPageModel(
    IWizardPageModel* parent, DisplayBranchData& data, IBrondoSettings* settingsService,
    IUtilities* utilitiesService, IDeviceProfileRecordManager& records, IPellanDriver* driver)
    : parentModel(parent), branchData(data), settings(settingsService), utilities(utilitiesService),
      pellanDriver(driver), recordManager(records)
{
    // Next and Back are the common model part's: its completion is this page's.
    if (auto* parentObject = dynamic_cast<QObject*>(parentModel))
        connect(parentObject, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

DisplayCalibrationSettingsPageModel::~DisplayCalibrationSettingsPageModel() = default;

// The checks run in order. Settings pages turned off, or an OEM laptop, hide the page. An OEM LCD
// with the monitor present is shown going forward; going back it is hidden only when a
// recalibration was requested and there are two or more monitors (a request with three monitors
// gives false, with one monitor gives true). Any other case is left to the common model part, and
// with no parent the page shows.
bool DisplayCalibrationSettingsPageModel::shouldShowPage(PageAction pageAction)
{
    if (!branchData.showSettingsPages)
        return false;
    if (branchData.monitorType == MONITOR_TYPE_LAPTOP_PELLAN)
        return false;
    if (branchData.monitorType == MONITOR_TYPE_LCD_PELLAN && pellanDriver &&
        pellanDriver->hasPellanMonitor()) {
        if (pageAction != PagePrevious)
            return true;
        if (branchData.recalibrateRequested)
            return branchData.monitors.size() < 2;
        return true;
    }
    return parentModel ? parentModel->shouldShowPage(pageAction) : true;
}

MonitorType DisplayCalibrationSettingsPageModel::getDeviceTypeSelected()
{
    return branchData.monitorType;
}

MonitorType DisplayCalibrationSettingsPageModel::monitorType() const
{
    return branchData.monitorType;
}

DisplayPreset* DisplayCalibrationSettingsPageModel::currentDisplayPreset() const
{
    return branchData.currentPreset();
}

bool DisplayCalibrationSettingsPageModel::isAdvancedCalibration() const
{
    return branchData.advancedCalibration();
}

QList<DisplayPreset*> DisplayCalibrationSettingsPageModel::getDisplayPresetList()
{
    return branchData.getDisplayPresetList();
}

// Reapplies the settings right after the preset changes, so the view's defaults and the page
// numbers follow the new preset.
void DisplayCalibrationSettingsPageModel::setCurrentDisplayPreset(QString key)
{
    branchData.setDisplayPreset(key);
    onCalibrationSettings();
}

void DisplayCalibrationSettingsPageModel::releaseWaitCursor()
{
    // Only the cursor set here: another page's override stays theirs.
    if (!waitCursorSet)
        return;
    waitCursorSet = false;
    QApplication::restoreOverrideCursor();
}

void DisplayCalibrationSettingsPageModel::onPageShown(PageAction pageAction)
{
    // Cleared on every showing, so shouldShowPage only sees a recalibration request made after
    // this page was last shown.
    branchData.recalibrateRequested = false;
    // The edition setup and the stored-record load run once per model; later showings keep the
    // user's edits.
    if (firstShow) {
        setupEdition();
        loadStoredRecord();
        firstShow = false;
    }
    // The OEM probe runs only when arriving forward in the OEM edition, and only if utilities is
    // present.
    if (utilities && utilities->getAppFlavor() == PellanEdition && pageAction == PageNext)
        checkPellanMonitor();
    // Emitted last, so the view sees any type that loadStoredRecord or checkPellanMonitor has just
    // set.
    emit sgSetMonitorType(branchData.monitorType);
}

void DisplayCalibrationSettingsPageModel::onPreviousPageClicked() {}

void DisplayCalibrationSettingsPageModel::onNextPageClicked() {}

void DisplayCalibrationSettingsPageModel::setupEdition()
{
    // Without utilities the edition is taken as TandrelStudio. An edition not listed emits nothing
    // and leaves the controls as they were.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : TandrelStudio;
    switch (edition) {
    case TandrelSketch:
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
        emit sgSetProjectorEnable(true);
        emit sgSetPellanMonitorEnable(false);
        break;
    case TandrelForge:
        emit sgSetProjectorEnable(false);
        emit sgSetPellanMonitorEnable(false);
        break;
    case PellanEdition:
        if (pellanDriver && pellanDriver->hasPellanMonitor()) {
            emit sgPellanMonitorName(pellanDriver->getPellanMonitorName());
            emit sgSetPellanMonitorEnable(true);
        } else {
            emit sgSetPellanMonitorEnable(false);
        }
        emit sgSetProjectorEnable(false);
        break;
    default:
        break;
    }
}

void DisplayCalibrationSettingsPageModel::loadStoredRecord()
{
    // The record store turns the display's name into a settings group of its own: a name from the
    // display's EDID cannot reach another group.
    storedRecord =
        recordManager.getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, branchData.deviceName, QString());
    // The record's type is used unless the edition is TandrelScreen or a projector was already
    // chosen. A record holding MONITOR_TYPE_NONE falls back to MONITOR_TYPE_LCD.
    const bool keepType = (utilities && utilities->getAppFlavor() == TandrelScreen) ||
                          branchData.monitorType == MONITOR_TYPE_PROJECTOR;
    if (!keepType) {
        branchData.monitorType =
            storedRecord.monitorType == MONITOR_TYPE_NONE ? MONITOR_TYPE_LCD : storedRecord.monitorType;
    }
    // The record's own flag decides the mode, and the record is passed so that its values replace
    // the branch's.
    if (storedRecord.advancedCalibration)
        setAdvancedParameters(&storedRecord);
    else
        setEasyParameters(&storedRecord);
}

void DisplayCalibrationSettingsPageModel::checkPellanMonitor()
{
    // With no driver, or a device the driver does not recognise, the OEM tile is disabled and the
    // type stays unchanged.
    if (!pellanDriver || !pellanDriver->isPellanMonitor(branchData.deviceName)) {
        emit sgSetPellanMonitorEnable(false);
        return;
    }
    branchData.monitorType = MONITOR_TYPE_LCD_PELLAN;
    // The query runs once per branch. pellanStateRead stays false if connecting or reading fails,
    // so the next forward showing tries again.
    if (!branchData.pellanStateRead) {
        // The view's showPage takes the cursor back.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        waitCursorSet = true;
        // The box is modeless, and events are processed around each driver call so that it is
        // drawn before those calls block.
        auto* box = new QMessageBox(QMessageBox::NoIcon, tr("Querying Display"),
                                    tr("Please wait, querying display..."), QMessageBox::NoButton,
                                    QApplication::activeWindow());
        box->setStandardButtons(QMessageBox::NoButton);
        box->show();
        QCoreApplication::processEvents();
        pellanDriver->setMonitorList(branchData.monitors);
        const MonitorInfo* active = branchData.getActiveMonitorInfo();
        // With no active monitor a default-constructed QString is passed as the serial.
        const QString serial = active ? active->monitorPellanValue : QString();
        branchData.pellanConnected = pellanDriver->connectToMonitor(serial);
        QCoreApplication::processEvents();
        if (branchData.pellanConnected)
            branchData.pellanStateRead = pellanDriver->readCalibrationState(serial);
        QCoreApplication::processEvents();
        box->hide();
        box->deleteLater();
    }
    emit sgSetPellanMonitorEnable(true);
}

void DisplayCalibrationSettingsPageModel::setAdvancedParameters(const DeviceProfileRecord* record)
{
    branchData.setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    // A projector always gets print simulation, flare correction and pre-calibration turned off,
    // and only its white point is taken from a record. For other types, a null record leaves the
    // branch's current values in place.
    if (branchData.monitorType == MONITOR_TYPE_PROJECTOR) {
        branchData.setPrintSimulation(false);
        branchData.setFlareCorrection(false);
        branchData.setPreCal(false);
        if (record)
            branchData.setWhitePoint(record->whitePoint);
    } else if (record) {
        branchData.setAmbientLuminanceMode(record->ambientMode);
        branchData.setNativeLuminance(record->nativeLuminance);
        branchData.setTargetLuminance(record->targetLuminance);
        branchData.setPrintSimulation(record->printSimulation);
        branchData.setFlareCorrection(record->flareCorrection);
        branchData.setPreCal(record->preCal);
        branchData.setWhitePoint(record->whitePoint);
    }
    // Runs after every field is set, so the profile name reflects the final values.
    updateProfileFileName();
    setupDefaults();
}

void DisplayCalibrationSettingsPageModel::setEasyParameters(const DeviceProfileRecord* record)
{
    // With a null record the current preset stays.
    if (record)
        branchData.setDisplayPreset(record->presetKeyName);
    updateProfileFileName();
    setupDefaults();
}

void DisplayCalibrationSettingsPageModel::setupDefaults()
{
    emit sgSetDefaultDisplayPreset(branchData.displayPresetName());
    emit sgSetDefaultAdvCalibration(branchData.advancedCalibration());
    // Advanced-only values are pushed only in advanced mode. The projector's default white point
    // is always native, whatever the branch holds.
    if (branchData.advancedCalibration()) {
        emit sgSetDefaultOptLuminance(branchData.ambientLuminanceMode());
        emit sgSetDefaultWhitePoint(DisplayUtility::convertWhitePointToQString(branchData.whitePoint()));
        emit sgSetDefaultWhitePointForProjector(
            DisplayUtility::convertWhitePointToQString(WHITE_POINT_NATIVE));
        emit sgSetPrintOptimization(branchData.printSimulation());
        emit sgSetFlare(branchData.doFlareCorrection());
    }
    emit sgSetDefaultManualLuminance(branchData.manualLuminance(), branchData.targetLuminance(),
                                     branchData.isNativeLuminance());
}

void DisplayCalibrationSettingsPageModel::updateProfileFileName()
{
    // Both helpers clean the display's name: it comes from the EDID and may hold separators.
    branchData.profileFileName = ProfileFileUtility::profileFileName(branchData);
    // The path is built from the file name computed just above, so these two lines must stay in
    // this order.
    branchData.profilePath = ProfileFileUtility::profileFilePath(branchData.profileFileName);
}

void DisplayCalibrationSettingsPageModel::onMonitorTypeSelected(MonitorType type)
{
    QString picture;
    bool expertOptions = true;
    switch (type) {
    case MONITOR_TYPE_LCD:
    case MONITOR_TYPE_LCD_PELLAN:
        picture = QStringLiteral("LCD_Monitor");
        break;
    case MONITOR_TYPE_LAPTOP:
        picture = QStringLiteral("Laptop");
        break;
    case MONITOR_TYPE_PROJECTOR:
        picture = QStringLiteral("Projector");
        expertOptions = false;
        break;
    default:
        // A slot must not throw: the type is refused and nothing changes.
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Unknown MonitorType detected."));
        return;
    }
    // The type is stored before onCalibrationSettings, so the projector rules in
    // setAdvancedParameters apply to the new type.
    branchData.monitorType = type;
    emit sgEnableLuminanceAndExpertOptions(expertOptions);
    onCalibrationSettings();
    emit sgSetMonitorType(type);
    emit sgSetDeviceTypePixmap(picture);
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationSettingsPageModel::onCalibrationSettings()
{
    // A null record keeps the branch's current values and only refreshes the file name and
    // defaults. In easy mode the common model part is then shown again as if arriving forward.
    if (branchData.advancedCalibration()) {
        setAdvancedParameters(nullptr);
    } else {
        setEasyParameters(nullptr);
        if (parentModel)
            parentModel->onPageShown(PageNext);
    }
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationSettingsPageModel::onCalibrationSettingsData(
    bool isPreCal, bool isLum, QString const& ambientLevelSelected, QString const& whitePointSelected,
    QString const& whitePointSelectedForProjector)
{
    // Any data from the advanced panel switches the branch to advanced calibration.
    branchData.setAdvancedCalibration(true);
    if (branchData.monitorType == MONITOR_TYPE_PROJECTOR) {
        onWhitePointIndexChangedForProjector(whitePointSelectedForProjector);
    } else {
        // Pre-calibration is turned on when either box is ticked, but it is never turned off here.
        if (isPreCal || isLum)
            branchData.setPreCal(true);
        setManualLuminance(isPreCal, ambientLevelSelected);
        // isLum picks ambient-light mode; otherwise fixed luminance is used, which also sets
        // manual luminance.
        onLuminanceStateChanged(isLum ? AMBIENT_MODE_FROM_AMBIENT_LIGHT : AMBIENT_MODE_FIXED_LUMINANCE);
        onWhitePointIndexChanged(whitePointSelected);
    }
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationSettingsPageModel::setManualLuminance(bool state, QString targetLuminance)
{
    // Only a true state changes the target. The level is looked up by its display text: text with
    // no match falls back to AMBIENT_LEVEL_80, and native is flagged only for
    // AMBIENT_LEVEL_NATIVE.
    if (state) {
        AmbientLevel level = AMBIENT_LEVEL_80;
        const QMap<AmbientLevel, QString> levels = AmbientLevelTypes::getAmbientLevelType();
        for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
            if (it.value() == targetLuminance) {
                level = it.key();
                break;
            }
        }
        branchData.setTargetLuminance(AmbientLevelTypes::convertToDouble(level));
        branchData.setNativeLuminance(level == AMBIENT_LEVEL_NATIVE);
    }
    branchData.setManualLuminance(state);
}

void DisplayCalibrationSettingsPageModel::onLuminanceStateChanged(AmbientMode mode)
{
    // A projector always gets manual luminance, whatever the mode.
    branchData.setManualLuminance(branchData.monitorType == MONITOR_TYPE_PROJECTOR ||
                                  mode == AMBIENT_MODE_FIXED_LUMINANCE);
    emit sgRecalculatePageNumbers();
    if (parentModel)
        parentModel->onPageShown(PageNext);
}

void DisplayCalibrationSettingsPageModel::onWhitePointIndexChanged(QString const& text)
{
    // D50 and D55 must match exactly, while D65 only needs to appear in the text, in any case.
    // Anything else means native; for example, a label holding d65 among other words becomes
    // WHITE_POINT_D65.
    WhitePoint point = WHITE_POINT_NATIVE;
    if (text == QLatin1String(DisplayUtility::WHITE_POINT_D50))
        point = WHITE_POINT_D50;
    else if (text == QLatin1String(DisplayUtility::WHITE_POINT_D55))
        point = WHITE_POINT_D55;
    else if (text.contains(QLatin1String(DisplayUtility::WHITE_POINT_D65), Qt::CaseInsensitive))
        point = WHITE_POINT_D65;
    branchData.setWhitePoint(point);
    // The file name is recomputed after the white point changes, since it is computed from the
    // branch data.
    updateProfileFileName();
}

void DisplayCalibrationSettingsPageModel::onWhitePointIndexChangedForProjector(QString const& text)
{
    if (branchData.monitorType == MONITOR_TYPE_PROJECTOR)
        onWhitePointIndexChanged(text);
}

void DisplayCalibrationSettingsPageModel::onFlareChanged(bool on)
{
    branchData.setFlareCorrection(on);
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationSettingsPageModel::onShownResolution(int width, int height)
{
    // Both minimums must hold: 1024 by 768 passes, while 1280 by 720 fails on height and is
    // refused.
    if (width >= MIN_WIDTH && height >= MIN_HEIGHT)
        return;
    refuseDisplay(
        tr("Monitor Resolution Too Low"),
        tr("The resolution of the selected monitor is below 1024 by 768. Increase the resolution to "
           "continue calibration."));
}

void DisplayCalibrationSettingsPageModel::onShownColorDepth(int bitsPerPixel)
{
    if (bitsPerPixel < MIN_BITS_PER_PIXEL) {
        refuseDisplay(
            tr("Color Depth Too Low"),
            tr("The color depth of the selected monitor is below 24 bits per pixel. Increase the color "
               "depth to continue calibration."));
    }
    // Page numbers are recalculated whether or not the depth was refused.
    emit sgRecalculatePageNumbers();
}

void DisplayCalibrationSettingsPageModel::refuseDisplay(const QString& title, const QString& text)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // With one display only the user cannot move the program elsewhere: offer to quit.
    if (branchData.monitors.size() < 2)
        buttons |= QMessageBox::Cancel;
    // exec blocks until the box is closed. The object name lets the box be found by name.
    QMessageBox box(QMessageBox::Critical, title, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("displayRefusalBox"));
    if (box.exec() == QMessageBox::Cancel) {
        // Quitting: the wizard is not walked back on its way out.
        quitRequested = true;
        quitApplication();
        return;
    }
    // Any answer other than Cancel walks the wizard back one page through the common model part.
    if (parentModel)
        parentModel->onPreviousPageClicked();
}

int DisplayCalibrationSettingsPageModel::calibratedScreenIndex() const
{
    return branchData.monitorIndex();
}

// Virtual so that a subclass can replace the real quit. QCoreApplication::quit asks the event loop
// to exit rather than stopping at once.
void DisplayCalibrationSettingsPageModel::quitApplication()
{
    QCoreApplication::quit();
}
