/*
 * Handles the photo menu page. Each menu choice resets the display and printer branch data, marks
 * which branches are selected and which is first and last, then emits sgPageCompleted with
 * PageNext so the launcher moves on. Returning to the page with PagePrevious reports the branch
 * complete. Two choices start companion programs found beside the application's folder. A display
 * choice also loads demo measurements when the settings ignore a missing device. One constructor
 * borrows the printer data; the other creates and owns its own.
 */
#include "PhotoMenuPageModel.h"

#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayProfileWrapper.h"
#include "IProfileDataExtraction.h"
#include "IUtilities.h"
#include "PrinterBranchData.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <algorithm>

PhotoMenuPageModel::PhotoMenuPageModel(PrinterBranchData& printer, DisplayBranchData& display)
    : printerBranchData(printer), displayBranchData(display)
{
}

// Creates a printer data object for the reference member to bind to, and ownedPrinterBranchData
// records it for the destructor. Only this form stores the data extraction and the utilities; the
// other constructor does not set them.
PhotoMenuPageModel::PhotoMenuPageModel(DisplayBranchData& display, IProfileDataExtraction* extraction,
                                       IUtilities* utilitiesService)
    : printerBranchData(*new PrinterBranchData), displayBranchData(display),
      ownedPrinterBranchData(&printerBranchData), dataExtraction(extraction), utilities(utilitiesService)
{
}

PhotoMenuPageModel::~PhotoMenuPageModel()
{
    // Null for the borrowing constructor, so nothing is deleted in that case.
    delete ownedPrinterBranchData;
    ownedPrinterBranchData = nullptr;
}

bool PhotoMenuPageModel::shouldShowPage(PageAction)
{
    return true;
}

void PhotoMenuPageModel::onPageShown(PageAction pageAction)
{
    // Coming back to the menu ends the branch: the launcher starts a fresh tree.
    if (pageAction == PagePrevious)
        emit sgPageCompleted(PageBranchComplete);
}

void PhotoMenuPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void PhotoMenuPageModel::onNextPageClicked()
{
    emit sgPageCompleted(PageNext);
}

void PhotoMenuPageModel::chooseDisplay(MonitorType monitorType)
{
    printerBranchData.reset();
    displayBranchData.reset();
    // Demo data is added after the reset, so the reset cannot clear it.
    if (BrondoSettings::getInstance()->isNoDeviceIgnored())
        addDemoData();
    displayBranchData.monitorType = monitorType;
    // Without utilities, no device-type signal is sent.
    if (utilities)
        emit sgDeviceTypeSelected(utilities->getAppFlavor(), monitorType);
    printerBranchData.selected = false;
    displayBranchData.selected = true;
    // A display-only run is both the first and the last branch.
    displayBranchData.firstBranch = true;
    displayBranchData.lastBranch = true;
    emit sgPageCompleted(PageNext);
}

void PhotoMenuPageModel::onDisplayBranch()
{
    chooseDisplay(MONITOR_TYPE_LCD);
}

void PhotoMenuPageModel::onDisplayProjectorBranch()
{
    chooseDisplay(MONITOR_TYPE_PROJECTOR);
}

void PhotoMenuPageModel::onDisplayAndPrinterBranch()
{
    printerBranchData.reset();
    displayBranchData.reset();
    // The combined choice always uses an LCD monitor, with the display branch first and the
    // printer branch last.
    displayBranchData.monitorType = MONITOR_TYPE_LCD;
    printerBranchData.selected = true;
    displayBranchData.selected = true;
    displayBranchData.firstBranch = true;
    displayBranchData.lastBranch = false;
    printerBranchData.firstBranch = false;
    printerBranchData.lastBranch = true;
    emit sgPageCompleted(PageNext);
}

void PhotoMenuPageModel::onPrinterBranch()
{
    printerBranchData.reset();
    displayBranchData.reset();
    printerBranchData.selected = true;
    displayBranchData.selected = false;
    printerBranchData.firstBranch = true;
    // A printer-only run is both the first and the last branch, and the display data stays
    // unselected.
    printerBranchData.lastBranch = true;
    emit sgPageCompleted(PageNext);
}

void PhotoMenuPageModel::onTintrix()
{
    launchCompanion(QString::fromLatin1(TINTRIX_APP_NAME));
}

void PhotoMenuPageModel::onDigitalCarrovaCllicked()
{
    launchCompanion(QString::fromLatin1(CARROVA_APP_NAME));
}

QString PhotoMenuPageModel::companionPath(const QString& applicationName)
{
    // The application's folder stands for its bundle: the companion's folder lies beside it and holds
    // the companion's program under the same name.
    QDir folder(QCoreApplication::applicationDirPath());
    // For example, an application folder /opt/A/bin gives the path /opt/A/<name>/<name>.
    folder.cdUp();
    return folder.absolutePath() + QLatin1Char('/') + applicationName + QLatin1Char('/') + applicationName;
}

void PhotoMenuPageModel::launchCompanion(const QString& applicationName)
{
    const QString path = companionPath(applicationName);
    // The path is the program itself, never a command line: blanks in it stay part of the name.
    if (QProcess::startDetached(path, QStringList()))
        return;
    // A failed start shows the full path that was tried, in a box with no parent window.
    QMessageBox::warning(nullptr, applicationName,
                         tr("Unable to launch:\n%1\nPlease reinstall TandrelStudio.").arg(path),
                         QMessageBox::Ok);
}

void PhotoMenuPageModel::addDemoData()
{
    // The two-branch menu has no reader of measurement files: there is no demo data to load.
    if (!dataExtraction)
        return;
    // Both file names start with two slashes and are appended to the application folder; the two
    // passes run in this order into the same display data.
    addDemoPass(QStringLiteral("//FirstTargetForDisplay.txt"),
                QStringLiteral("//FirstMeasurementsForDisplay.txt"));
    addDemoPass(QStringLiteral("//SecondTargetForDisplay.txt"),
                QStringLiteral("//SecondMeasurementsForDisplay.txt"));
}

void PhotoMenuPageModel::addDemoPass(const QString& targetFile, const QString& measurementFile)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString targetPath = folder + targetFile;
    qDebug() << "Loading demo patches from" << targetPath;
    QList<PatchInfo> targets = dataExtraction->getInkPatchesFromFile(targetPath, true);
    const QString measurementPath = folder + measurementFile;
    qDebug() << "Loading demo patches from" << measurementPath;
    const QList<PatchMeasurementData> measurements =
        dataExtraction->getMeasuredPatchesFromFile(measurementPath, true);

    // Only patches with a measurement of their own can be handed on.
    const qsizetype joined = std::min(targets.size(), measurements.size());
    // For example, 12 targets and 10 measurements keep the first 10 targets, each paired with the
    // measurement at the same index.
    targets = targets.mid(0, joined);
    for (qsizetype i = 0; i < joined; ++i)
        targets[i].setMeasuredColor(measurements.at(i));
    // The paired patches go into the display profile object, its CxF data and its profile
    // parameters, all held by the display branch data.
    DisplayProfileWrapper::setDisplayMeasurements(displayBranchData.getDisplayProfileObject(),
                                                  displayBranchData.getCxfIORef(),
                                                  displayBranchData.getProfileParamsRef(), targets);
}
