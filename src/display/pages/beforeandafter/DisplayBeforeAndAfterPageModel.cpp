/*
 * Implements the before-and-after model. transformImage renders the chosen picture twice through a
 * scratch PNG file and keeps both results. The Before and After handlers then switch the display's
 * profile and emit the matching picture, and leaving by Next or Previous goes through After first.
 * The new profile counts only while the profile manager reports it stored; with no manager, the
 * branch's profile path is used as it is.
 */
#include "DisplayBeforeAndAfterPageModel.h"

#include "DisplayBranchData.h"
#include "DisplayScratchFolder.h"
#include "IDisplayProfileManager.h"
#include "IDisplayUtility.h"
#include "IUtilities.h"
#include "SolutionEnum.h"

#include <QFile>
#include <QFileInfo>

DisplayBeforeAndAfterPageModel::DisplayBeforeAndAfterPageModel(DisplayBranchData& data,
                                                               IDisplayUtility* utility,
                                                               IDisplayProfileManager* manager,
                                                               IUtilities* utils)
    : branchData(data), displayUtility(utility), profileManager(manager), utilities(utils)
{
}

DisplayBeforeAndAfterPageModel::~DisplayBeforeAndAfterPageModel() = default;

bool DisplayBeforeAndAfterPageModel::shouldShowPage(PageAction)
{
    // Hidden for one app flavor only; with no utilities object the page is shown.
    return !(utilities && utilities->getAppFlavor() == PellanEdition);
}

bool DisplayBeforeAndAfterPageModel::isProjector() const
{
    return branchData.monitorType == MONITOR_TYPE_PROJECTOR;
}

void DisplayBeforeAndAfterPageModel::onPageShown(PageAction) {}

// This parameterless overload forwards PageNext, which the other overload ignores.
void DisplayBeforeAndAfterPageModel::onPageShown()
{
    onPageShown(PageNext);
}

void DisplayBeforeAndAfterPageModel::onPreviousPageClicked()
{
    // Previous also leaves the new profile active before it reports.
    onAfterClicked();
    emit sgPageCompleted(PagePrevious);
}

void DisplayBeforeAndAfterPageModel::onNextPageClicked()
{
    onAfterClicked();
    emit sgPageCompleted(PageNext);
}

QString DisplayBeforeAndAfterPageModel::newProfilePath() const
{
    // Only a profile this run built and saved is the new one.
    if (profileManager && !profileManager->isNewProfileStored())
        return {};
    return branchData.profilePath;
}

QString DisplayBeforeAndAfterPageModel::renderingPath(const QString& sourcePath)
{
    // Written as PNG whatever the source: the rendering is read back as a picture, and Qt reads no TIFF here.
    Q_UNUSED(sourcePath);
    return DisplayScratchFolder::filePath(QStringLiteral("tranformed_image.png"));
}

bool DisplayBeforeAndAfterPageModel::transformImage(QString imagePath)
{
    if (imagePath.isEmpty() || !displayUtility)
        return false;
    const QString destination = renderingPath(imagePath);
    const QString profile = newProfilePath();
    // Without a new profile there is no After rendering, so the call fails and the earlier
    // pictures stay.
    if (destination.isEmpty() || profile.isEmpty())
        return false;
    const QPixmap after = displayUtility->transformImage(imagePath, destination, profile);
    QPixmap before;
    // Before uses the original profile when one is stored. If rendering through it fails, or none
    // is stored, Before falls back to the new profile, so both pictures still exist.
    if (profileManager && profileManager->isOriginalProfileStored()) {
        before =
            displayUtility->transformImage(imagePath, destination, profileManager->getOriginalProfileName());
        if (before.isNull())
            before = displayUtility->transformImage(imagePath, destination, profile);
    } else {
        before = displayUtility->transformImage(imagePath, destination, profile);
    }
    // The scratch file is removed whether or not the renderings succeeded.
    QFile::remove(destination);
    // Both renderings must succeed; on failure the pictures from the last good image stay in
    // place.
    if (after.isNull() || before.isNull())
        return false;
    afterImage = after;
    beforeImage = before;
    return true;
}

void DisplayBeforeAndAfterPageModel::onBeforeClicked()
{
    // Only a display that keeps a new profile goes uncorrected: the record then names that profile.
    if (profileManager && !newProfilePath().isEmpty())
        profileManager->showUncorrected(branchData.monitorIndex());
    emit sgXFormedImage(beforeImage);
}

void DisplayBeforeAndAfterPageModel::onAfterClicked()
{
    // The new profile, if any, is activated before the picture signal goes out, so the display and
    // the picture agree.
    const QString profile = newProfilePath();
    if (profileManager && !profile.isEmpty())
        profileManager->InstallActivateMonitorProfile(profile, branchData.monitorIndex());
    emit sgXFormedImage(afterImage);
}
