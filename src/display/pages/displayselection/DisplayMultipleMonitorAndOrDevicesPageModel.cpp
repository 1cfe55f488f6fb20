/*
 * Builds and keeps the list of connected displays for the display branch, and turns the user's
 * choice into branch data. The constructor runs findMonitors. It fetches the records, hands them
 * to the window position model and adapts them per edition: under PellanEdition the driver renames
 * and types each display, and otherwise duplicate shown names get numeric suffixes. Under
 * Kelm2Edition the laptop panel is typed MONITOR_TYPE_LCD_KELM2. The same pointer list is shared
 * with branchData.monitors. onDisplaySelected and setUpSingleDisplay fill the branch's name,
 * monitor index, profile file and type. onMatchDisplay instead copies targets from another
 * display's profile and reports them through the sgMatchInfo signals. onNextPageClicked moves the
 * window onto the chosen display before sgPageCompleted.
 */
#include "DisplayMultipleMonitorAndOrDevicesPageModel.h"

#include "DisplayBranchData.h"
#include "DisplayPreset.h"
#include "DisplayUtility.h"
#include "IBrondoSettings.h"
#include "IDeviceProfileRecordManager.h"
#include "IMeasurementLogger.h"
#include "IPellanDriver.h"
#include "IUtilities.h"
#include "IWindowPositionModel.h"
#include "IZqLaptopIFSDKWrapper.h"
#include "OverrideCursor.h"
#include "ProfileFileUtility.h"
#include "ProfileMonitorSDKWrapper.h"
#include "SourceLocation.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMessageBox>
#include <QPoint>

// The white point tag that initDisplayBranchData appends to the default profile file name, so a
// display shown as "Display 1" gets "Display 1_D65" before the extension.
const char* const DisplayMultipleMonitorAndOrDevicesPageModel::WHITE_POINT_D65 = "D65";

namespace {

// Logged by onDisplaySelected and initDisplayBranchData when a name or a record cannot be
// resolved.
const char* const DISPLAY_NOT_FOUND = "Selected Monitor could not be found in MonitorInfo list";
// The shown name and the record name, the latter without spaces, that findMonitors gives a display
// whose shown name passes the upper-case check there.
const char* const PELLAN_WORKSTATION_NAME = "Calvane Corventa Workstation with Glintra Display";
const char* const PELLAN_WORKSTATION_RECORD = "Calvane_Corventa_Workstation_with_Glintra_Display";
// The OEM driver is asked for the monitor a little inside the screen's top-left corner.
constexpr int PELLAN_PROBE_OFFSET = 10;
// The built-in sensor of the OEM laptop module (edition 6); no instrument kind of the framework.
constexpr qint32 LAPTOP_MODULE_SENSOR = 5;

// The device the branch measures with under Kelm2Edition: the laptop module's sensor for the panel
// typed MONITOR_TYPE_LCD_KELM2, and DEVICE_Q9_DISPLAY for any other display. Callers pass a
// non-null record.
qint32 laptopModuleDevice(const MonitorInfo* display)
{
    return display->monitorType == MONITOR_TYPE_LCD_KELM2 ? LAPTOP_MODULE_SENSOR : qint32(DEVICE_Q9_DISPLAY);
}

// Six significant digits, so 250.0 prints as "250" and 0.3127 as "0.3127".
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// windowPositionModel and recordManager are taken from references and are used unchecked. The
// optional services are null-checked wherever they are used. findMonitors runs here, so the branch
// has its display list before any page is shown.
DisplayMultipleMonitorAndOrDevicesPageModel::DisplayMultipleMonitorAndOrDevicesPageModel(
    DisplayBranchData& branchData, IWindowPositionModel& windowPositionModel,
    IDeviceProfileRecordManager& recordManager, ProfileMonitorSDKWrapper* displayList,
    IMeasurementLogger* measurementLogger, IBrondoSettings* settings, IUtilities* utilities,
    IPellanDriver* pellanDriver, IZqLaptopIFSDKWrapper* laptopModule, IKelM2Driver* kelm2Driver)
    : branchData(branchData), windowPositionModel(&windowPositionModel), measurementLogger(measurementLogger),
      settings(settings), utilities(utilities), recordManager(&recordManager), displayList(displayList),
      pellanDriver(pellanDriver), kelm2Driver(kelm2Driver), laptopModule(laptopModule)
{
    // Lets onPageShown send the display list to the view once, on the first show only.
    firstShow = true;
    findMonitors();
}

DisplayMultipleMonitorAndOrDevicesPageModel::~DisplayMultipleMonitorAndOrDevicesPageModel()
{
    // A newer tree may already have handed the branch its own list; only ours is taken back.
    if (branchData.monitors == monitors)
        branchData.monitors.clear();
    // Frees the records, which the model owns. This comes after the branch check so the branch is
    // never left holding pointers to freed records.
    qDeleteAll(monitors);
}

SolutionEnum DisplayMultipleMonitorAndOrDevicesPageModel::edition() const
{
    // Without the utilities service the edition falls back to TandrelStudio, which takes neither
    // the Pellan path nor the Kelm2 path below.
    return utilities ? utilities->getAppFlavor() : TandrelStudio;
}

void DisplayMultipleMonitorAndOrDevicesPageModel::logMessage(const QString& text)
{
    // With no logger the text is dropped.
    if (measurementLogger)
        measurementLogger->write(text);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::findMonitors()
{
    // Frees and forgets any earlier records before listing again. Without a display list the model
    // ends up with an empty list, and shouldShowPage then hides the page.
    qDeleteAll(monitors);
    monitors.clear();
    if (displayList)
        monitors = displayList->getDisplayListInfo();
    // The raw list is published first, because the Pellan loop asks the window position model for
    // each display's corner by its display id.
    windowPositionModel->setMonitorsInfo(monitors);

    const SolutionEnum solution = edition();
    if (solution == PellanEdition && pellanDriver) {
        for (MonitorInfo* display : std::as_const(monitors)) {
            const QPoint corner =
                windowPositionModel->getWindowTopLeftCoordinates(int(display->monitorDisplayId));
            // Keeps the listing name as the shown name before the driver's value is appended to
            // the record name. For example, "DELL" with driver value "X1" stays "DELL" on screen
            // and becomes "DELL X1" as a record.
            display->monitorDisplayName = display->monitorName;
            display->monitorPellanValue = pellanDriver->getMonitorNameAt(corner.x() + PELLAN_PROBE_OFFSET,
                                                                         corner.y() + PELLAN_PROBE_OFFSET);
            display->monitorName += QLatin1Char(' ') + display->monitorPellanValue;
            // A shown name equal to "LGD" in any letter case has both of its names replaced by the
            // fixed workstation names.
            if (display->monitorDisplayName.toUpper() == QLatin1String("LGD")) {
                display->monitorDisplayName = QString::fromLatin1(PELLAN_WORKSTATION_NAME);
                display->monitorName = QString::fromLatin1(PELLAN_WORKSTATION_RECORD);
            }
            // Republished after each display's names change, again after the loop, and then handed
            // to the driver.
            windowPositionModel->setMonitorsInfo(monitors);
            // The type is set from the driver only when it recognises the record name as a monitor
            // or as a laptop; otherwise the listing's type stays.
            if (pellanDriver->isPellanMonitor(display->monitorName))
                display->monitorType = MONITOR_TYPE_LCD_PELLAN;
            else if (pellanDriver->isPellanLaptop(display->monitorName))
                display->monitorType = MONITOR_TYPE_LAPTOP_PELLAN;
        }
        windowPositionModel->setMonitorsInfo(monitors);
        pellanDriver->setMonitorList(monitors);
    } else {
        // Also taken under PellanEdition when no driver was given.
        checkMonitorNames();
    }

    if (solution == Kelm2Edition) {
        // With no Kelm2 device connected, or in its demo mode, the main screen stands in as the
        // laptop panel; otherwise the laptop module decides by hardware id. Without settings the
        // module decides. Types are only raised to MONITOR_TYPE_LCD_KELM2 here, never cleared.
        const bool mainIsPanel = settings && (settings->isNoKELM2Connected() || settings->isKELM2DemoMode());
        for (MonitorInfo* display : std::as_const(monitors)) {
            if (mainIsPanel) {
                if (display->isMainScreen)
                    display->monitorType = MONITOR_TYPE_LCD_KELM2;
            } else if (laptopModule && laptopModule->isLaptopPanel(display->monitorHardwareId)) {
                display->monitorType = MONITOR_TYPE_LCD_KELM2;
            }
        }
    }

    dumpMonitorInfos();
    // The branch gets the very same pointers, which is what the destructor compares, and the
    // record manager is updated from the branch afterwards.
    branchData.monitors = monitors;
    recordManager->updateDisplaysConnected(branchData);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::checkMonitorNames()
{
    // One counter for the whole list, so that two pairs of twins become "(2)" and "(3)".
    int counter = 2;
    // Three displays all shown as "A" become "A", "A(2)" and "A(3)". When the outer loop reaches
    // "A(2)", nothing later matches it any more.
    for (int i = 0; i < monitors.size(); ++i) {
        const QString displayName = monitors.at(i)->monitorDisplayName;
        const QString name = monitors.at(i)->monitorName;
        for (int j = i + 1; j < monitors.size(); ++j) {
            MonitorInfo* later = monitors.at(j);
            if (later->monitorDisplayName != displayName)
                continue;
            const QString suffix = QStringLiteral("(%1)").arg(counter);
            later->monitorDisplayName += suffix;
            // The record name gets the suffix only when it also repeats the earlier record's name,
            // so records with distinct names keep them.
            if (later->monitorName == name)
                later->monitorName += suffix;
            ++counter;
        }
    }
    windowPositionModel->setMonitorsInfo(monitors);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::dumpMonitorInfos()
{
    // Three log lines per display, after any renaming and typing.
    for (const MonitorInfo* display : std::as_const(monitors)) {
        logMessage(QStringLiteral("Monitor Name: %1").arg(display->monitorName));
        logMessage(QStringLiteral("Monitor Type: %1").arg(int(display->monitorType)));
        logMessage(QStringLiteral("Serial Number: %1").arg(display->monitorHardwareId));
    }
}

bool DisplayMultipleMonitorAndOrDevicesPageModel::shouldShowPage(PageAction)
{
    // The page shows only with two or more displays. With none it hides, and with one it hides as
    // well.
    if (monitors.size() >= 2)
        return true;
    if (monitors.isEmpty())
        return false;
    // A monitor index already set in the branch means a display was chosen before, so the single
    // display is not set up again.
    if (branchData.monitorIndex() >= 0)
        return false;
    setUpSingleDisplay(monitors.first());
    return false;
}

void DisplayMultipleMonitorAndOrDevicesPageModel::setUpSingleDisplay(const MonitorInfo* display)
{
    // Logs and returns on a null record. The Pellan branch below then checks the record again
    // before reading the driver's calibration state into pellanStateRead.
    initDisplayBranchData(display);
    if (display && pellanDriver &&
        (display->monitorType == MONITOR_TYPE_LCD_PELLAN ||
         display->monitorType == MONITOR_TYPE_LAPTOP_PELLAN))
        branchData.pellanStateRead = pellanDriver->readCalibrationState(display->monitorPellanValue);
}

int DisplayMultipleMonitorAndOrDevicesPageModel::getMonitorIndex()
{
    return branchData.monitorIndex();
}

bool DisplayMultipleMonitorAndOrDevicesPageModel::isProjectorWorkflow() const
{
    // The projector workflow is set outside this model; initDisplayBranchData never turns a
    // projector branch back into a display branch.
    return branchData.monitorType == MONITOR_TYPE_PROJECTOR;
}

void DisplayMultipleMonitorAndOrDevicesPageModel::setMeasurementDevice(MeasurementDevice device,
                                                                       bool recalculate)
{
    branchData.deviceSupported = device;
    // Recounting lets the wizard's page numbers follow the new device.
    if (recalculate)
        emit sgRecalculatePageNumbers();
}

void DisplayMultipleMonitorAndOrDevicesPageModel::setMeasurementDeviceForKelm2(SolutionEnum solution,
                                                                               const MonitorInfo* display)
{
    // No effect outside Kelm2Edition or without a record. The device is chosen exactly as
    // initDisplayBranchData chooses it.
    if (solution != Kelm2Edition || !display)
        return;
    branchData.deviceSupported = laptopModuleDevice(display);
}

bool DisplayMultipleMonitorAndOrDevicesPageModel::isPellanDisplay(QString name)
{
    if (!pellanDriver)
        return false;
    // Asks the driver at the display's exact top-left corner, unlike the offset probe in
    // findMonitors.
    const QPoint corner =
        windowPositionModel->getWindowTopLeftCoordinates(windowPositionModel->getSelectedMonitorIndex(name));
    return pellanDriver->isPellanMonitorAt(corner.x(), corner.y());
}

void DisplayMultipleMonitorAndOrDevicesPageModel::setWindowGeometry(const QRect&)
{
    // The rectangle is ignored. Under PellanEdition the display under the window position model's
    // current index is selected again, so the branch follows the window.
    if (edition() != PellanEdition)
        return;
    onDisplaySelected(windowPositionModel->getMonitorNameFromIndex(windowPositionModel->getMonitorIndex()));
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onPageShown()
{
    // Defaults to PageNext.
    onPageShown(PageNext);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onPageShown(PageAction)
{
    // Cleared on every show.
    branchData.recalibrateRequested = false;
    if (firstShow) {
        firstShow = false;
        emit sgMonitorInfo(monitors);
    }
    // Runs on every show, so the match list reflects the profiles that are active now.
    checkForMatchableDisplays();
}

void DisplayMultipleMonitorAndOrDevicesPageModel::checkForMatchableDisplays()
{
    QStringList names;
    // The projector workflow, or a missing display list, yields an empty list, which the view
    // treats as nothing to match.
    if (!isProjectorWorkflow() && displayList) {
        for (const MonitorInfo* display : std::as_const(branchData.monitors)) {
            const int index = int(display->monitorDisplayId);
            const QString path =
                displayList->getActiveDisplayProfileForIndex(index, display->monitorDisplayName);
            // A display is offered only when its active profile is a Varnholt profile that
            // TandrelScreen created for that display.
            if (displayList->isVarnholtProfile(path) &&
                displayList->isCreatedByTandrelScreen(index, display->monitorDisplayName))
                names.append(display->monitorDisplayName);
        }
    }
    emit sgMatchableDisplays(names);
}

const MonitorInfo* DisplayMultipleMonitorAndOrDevicesPageModel::findDisplay(const QString& name) const
{
    // An exact record name wins. The second pass only considers displays without a record name,
    // whose shown names were made unique.
    for (const MonitorInfo* display : monitors) {
        if (display->monitorName == name)
            return display;
    }
    for (const MonitorInfo* display : monitors) {
        if (display->monitorName.isEmpty() && display->monitorDisplayName == name)
            return display;
    }
    return nullptr;
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onDisplaySelected(const QString& displayName)
{
    // Stored even when the name cannot be resolved, because onMatchDisplay reselects it on leaving
    // matching.
    selectedMonitorName = displayName;
    const MonitorInfo* display = findDisplay(displayName);
    if (!display) {
        if (measurementLogger)
            measurementLogger->error(TANDREL_SOURCE_LOCATION, QString::fromLatin1(DISPLAY_NOT_FOUND));
        return;
    }
    initDisplayBranchData(display);

    const SolutionEnum solution = edition();
    if (solution == Kelm2Edition) {
        setMeasurementDeviceForKelm2(solution, display);
    } else if (solution == PellanEdition && pellanDriver) {
        // A Pellan type is given only when the driver also reports a Pellan monitor present; every
        // other display is typed MONITOR_TYPE_LCD, replacing the type that initDisplayBranchData
        // set.
        if (pellanDriver->isPellanMonitor(displayName) && pellanDriver->hasPellanMonitor())
            branchData.monitorType = MONITOR_TYPE_LCD_PELLAN;
        else if (pellanDriver->isPellanLaptop(displayName) && pellanDriver->hasPellanMonitor())
            branchData.monitorType = MONITOR_TYPE_LAPTOP_PELLAN;
        else
            branchData.monitorType = MONITOR_TYPE_LCD;
    }

    emit sgRecalculatePageNumbers();
    // The pixmap follows the record's type, which under PellanEdition can differ from the branch
    // type just set.
    emit sgSetDeviceTypePixmap(display->monitorType);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::initDisplayBranchData(const MonitorInfo* display)
{
    if (!display) {
        if (measurementLogger)
            measurementLogger->error(TANDREL_SOURCE_LOCATION, QString::fromLatin1(DISPLAY_NOT_FOUND));
        return;
    }
    branchData.deviceName = display->monitorDisplayName;
    // The window position model resolves the index from the shown name.
    branchData.setMonitorIndex(windowPositionModel->getSelectedMonitorIndex(branchData.deviceName));

    // A projector shown as "Display 2" becomes "Projector 2_D65". Kelm2Edition appends a timestamp
    // in the form _ddMMyyyy_hhmmss, so each calibration gets its own file.
    QString fileName = branchData.deviceName;
    if (isProjectorWorkflow())
        fileName.replace(QStringLiteral("Display"), QStringLiteral("Projector"), Qt::CaseSensitive);
    fileName += QLatin1Char('_') + QString::fromLatin1(WHITE_POINT_D65);
    if (edition() == Kelm2Edition)
        fileName += QDateTime::currentDateTime().toString(QStringLiteral("_ddMMyyyy_hhmmss"));
    // The name comes from the display's EDID: it becomes a file name only cleaned.
    branchData.profileFileName = ProfileFileUtility::removeInvalidCharactersAndChkExtension(
        fileName + ProfileFileUtility::getProfileFileExtension());
    branchData.profilePath = ProfileFileUtility::profileFilePath(branchData.profileFileName);

    // The projector type is sticky: a projector branch stays a projector whichever display is
    // picked.
    if (branchData.monitorType != MONITOR_TYPE_PROJECTOR)
        branchData.monitorType = display->monitorType;
    // Sets the same device as setMeasurementDeviceForKelm2.
    if (edition() == Kelm2Edition)
        branchData.deviceSupported = laptopModuleDevice(display);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onMatchDisplay(QString displayName)
{
    // Leaving matching: the branch is reset, the last chosen display is set up again from
    // defaults, and the settings pages and ambient measurement are brought back.
    if (displayName.isEmpty()) {
        branchData.reset();
        onDisplaySelected(selectedMonitorName);
        branchData.showSettingsPages = true;
        branchData.ambientMeasured = false;
        emit sgRecalculatePageNumbers();
        return;
    }

    // The display is found by its shown name; if none matches, the index stays -1 and the error
    // path below is taken.
    int displayIndex = -1;
    for (const MonitorInfo* display : std::as_const(branchData.monitors)) {
        if (display->monitorDisplayName == displayName) {
            displayIndex = int(display->monitorDisplayId);
            break;
        }
    }
    QString summary;
    if (displayIndex >= 0 && displayList &&
        displayList->updateFromMatchTargetProfile(displayIndex, branchData)) {
        PatchMeasurementData white;
        branchData.whitePointValue(white);
        const WhitePoint whitePoint = branchData.whitePoint();
        QString whiteText;
        // XYZ values are truncated to integers, so 95.04, 100, 108.88 reads "95, 100, 108 (XYZ)".
        // For Yxy only the x coordinate is shown; any other case uses the white point's name.
        if (whitePoint == WHITE_POINT_XYZ && white.isXYZDataAvailable())
            whiteText = QStringLiteral("%1, %2, %3 (XYZ)")
                            .arg(qint64(white.X))
                            .arg(qint64(white.Y))
                            .arg(qint64(white.Z));
        else if (whitePoint == WHITE_POINT_YXY && white.isYxyValueAvailable())
            whiteText = numberText(white.Yxy_x);
        else
            whiteText = DisplayUtility::convertWhitePointToQString(whitePoint);
        emit sgMatchInfoWhitePoint(whiteText);

        emit sgMatchInfoMeasuredAmbient(branchData.ambientLux);
        // -1 marks native luminance, which the view shows as "Native".
        emit sgMatchInfoTargetLuminance(branchData.isNativeLuminance() ? -1.0 : branchData.targetLuminance());

        const bool flare = branchData.doFlareCorrection();
        summary += flare ? tr("\nFlare Correct: Enabled") : tr("\nFlare Correct: Disabled");
        emit sgMatchInfoFlareCorrect(flare);

        const bool optimisation = branchData.printSimulation();
        summary += optimisation ? tr("\nAmbient Light Optimization: Enabled")
                                : tr("\nAmbient Light Optimization: Disabled");
        emit sgMatchInfoAmbientMonitoring(optimisation);

        // The file name is built from the matched settings instead of the display name.
        branchData.profileFileName = ProfileFileUtility::profileFileName(branchData);
        branchData.profilePath = ProfileFileUtility::profileFilePath(branchData.profileFileName);
        branchData.showSettingsPages = false;
        // A matched lux of zero counts as not measured.
        branchData.ambientMeasured = branchData.ambientLux > 0.0;
        branchData.settingsMatched = true;
    } else {
        summary += tr("Error retrieving data from the profile of the display to match.");
        branchData.settingsMatched = false;
        emit sgMatchInfoWhitePoint(QString());
        emit sgMatchInfoAmbientMonitoring(false);
        emit sgMatchInfoFlareCorrect(false);
        emit sgMatchInfoMeasuredAmbient(0.0);
        emit sgMatchInfoTargetLuminance(0.0);
    }
    // On success each summary line starts with a newline; on failure the summary is the single
    // error sentence.
    emit sgMatchInfo(summary);
    emit sgRecalculatePageNumbers();
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onNextPageClicked()
{
    logMessage(QStringLiteral("Inside DisplayMultipleMonitorAndOrDevicesPageModel::onNextPageClicked()"));
    // Cleared before each departure, so the Pellan state is not carried over from an earlier pass.
    branchData.pellanConnected = false;
    branchData.pellanStateRead = false;
    logMessage(QStringLiteral("Before DisplayMultipleMonitorAndOrDevicesPageModel::setWindowPosition() for "
                              "devieName %1")
                   .arg(branchData.deviceName));
    // Moves the main window onto the chosen display by its shown name.
    windowPositionModel->setWindowPosition(branchData.deviceName);

    const MonitorInfo* chosen = branchData.getActiveMonitorInfo();
    // The driver is only queried with a valid index and a Pellan-typed record.
    if (pellanDriver && branchData.monitorIndex() != -1 && chosen &&
        (chosen->monitorType == MONITOR_TYPE_LAPTOP_PELLAN ||
         chosen->monitorType == MONITOR_TYPE_LCD_PELLAN)) {
        OverrideCursor wait(Qt::WaitCursor);
        logMessage(QStringLiteral("Before MessageBox..."));
        // The Ok button is removed so the user cannot dismiss the notice. processEvents lets it
        // paint before the driver call blocks.
        auto* box = new QMessageBox(QMessageBox::NoIcon, tr("Querying Display"),
                                    tr("Please wait, querying display..."), QMessageBox::Ok,
                                    QApplication::activeWindow());
        logMessage(QStringLiteral("Before removeButton..."));
        box->removeButton(box->button(QMessageBox::Ok));
        logMessage(QStringLiteral("Before show..."));
        box->show();
        QCoreApplication::processEvents();
        pellanDriver->readCalibrationState(chosen->monitorPellanValue);
        box->hide();
        // Deleted through the event loop once hidden.
        box->deleteLater();
    }
    // Emitted on every path, whether or not the driver was queried.
    emit sgPageCompleted(PageNext);
}

void DisplayMultipleMonitorAndOrDevicesPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}
