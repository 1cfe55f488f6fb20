// The display selection page in its states: two displays in a display run and in a projector run, four
// displays, and a single display (the walk passes over the page to the next one). The gallery runs on
// one headless screen, so the listings of several displays are made up.
#include "GalleryTrees.h"

#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "MeasurementLogger.h"
#include "MonitorInfo.h"
#include "ProfileMonitorSDKWrapper.h"
#include "QtWrapper.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WindowPositionModel.h"
#include "WizardPageLauncher.h"
#include "pages/displayselection/DisplayMultipleMonitorAndOrDevicesPageModel.h"
#include "pages/displayselection/DisplayMultipleMonitorAndOrDevicesPageView.h"

#include <QStringList>

namespace {

// Overrides the display listing so the page sees one LCD entry per given name, which lets a page
// for several displays be drawn on a single screen.
class MadeUpDisplayList : public ProfileMonitorSDKWrapper
{
public:
    // The records and logger go to the base wrapper; the names are copied and fix the length and
    // order of the listing.
    MadeUpDisplayList(IDeviceProfileRecordManager* records, IMeasurementLogger* logger,
                      const QStringList& names)
        : ProfileMonitorSDKWrapper(records, Utilities::getInstance(), logger), mNames(names)
    {
    }

    // Each call allocates new MonitorInfo objects and keeps no pointer to them, so releasing them
    // is up to the caller.
    QList<MonitorInfo*> getDisplayListInfo() override
    {
        QList<MonitorInfo*> list;
        for (int i = 0; i < mNames.size(); ++i) {
            auto* info = new MonitorInfo;
            info->monitorName = mNames.at(i);
            info->monitorDisplayName = mNames.at(i);
            info->monitorType = MONITOR_TYPE_LCD;
            // The display id is the list index. For {"Studio Display", "Side Panel"} the ids are 0
            // and 1, and only index 0 is marked as the main screen.
            info->monitorDisplayId = quint32(i);
            info->isMainScreen = i == 0;
            list.append(info);
        }
        return list;
    }
    // Answers an empty profile name for every display index, so no listed display shows an active
    // profile.
    QString getActiveDisplayProfileForIndex(int, QString const&) override { return QString(); }

private:
    // The made-up display names, in listing order.
    QStringList mNames;
};

// Empty names: the real listing of the gallery's screen.
std::function<WizardPageLauncher*(GalleryContext&)> selectionTree(const QStringList& names,
                                                                  MonitorType runType)
{
    // names and runType are captured by value, so the builder stays usable after selectionTree
    // returns, and each build makes its own set of objects.
    return [names, runType](GalleryContext& context) {
        auto* branch = new DisplayBranchData(BrondoSettings::getInstance(), Utilities::getInstance());
        // Only the projector run type gets the projector title; every other type gets the display
        // title.
        branch->branchName = runType == MONITOR_TYPE_PROJECTOR ? QStringLiteral("Profile My Projector")
                                                               : QStringLiteral("Profile My Display");
        branch->monitorType = runType;
        // Marking the branch both first and last makes it the only branch in this tree.
        branch->firstBranch = true;
        branch->lastBranch = true;
        IMeasurementLogger* logger =
            MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
        auto* records = new DeviceProfileRecordManager;
        auto* qtWrapper = new QtWrapper;
        auto* positions = new WindowPositionModel(*qtWrapper);
        // Both kinds of wrapper are given the same record manager that the page model receives
        // below.
        ProfileMonitorSDKWrapper* list =
            names.isEmpty() ? new ProfileMonitorSDKWrapper(records, Utilities::getInstance(), logger)
                            : new MadeUpDisplayList(records, logger, names);
        // The model takes the branch, positions and records by reference, so those objects must
        // live as long as the page does; the last three collaborators are left null.
        auto* model = new DisplayMultipleMonitorAndOrDevicesPageModel(
            *branch, *positions, *records, list, logger, BrondoSettings::getInstance(),
            Utilities::getInstance(), nullptr, nullptr, nullptr);
        auto* view = new DisplayMultipleMonitorAndOrDevicesPageView(nullptr, model, qtWrapper, context.areas);
        view->setObjectName(QStringLiteral("DisplaySelectionPage"));

        WizardPageLauncher* root = makeBranchRoot(context.areas, *branch);
        // The selection page comes first under the branch root, and the test settings page after
        // it gives the walk a page to move on to.
        root->addChildAfter(new WizardPageLauncher(model, view, *branch));
        root->addChildAfter(makeTestPage(context.areas, *branch, QStringLiteral("Settings"),
                                         QStringLiteral("TestSettingsPage"))
                                .node);
        // Released after the pages, which refer to them.
        root->keepWithPage(list);
        root->keepWithPage(positions);
        root->keepWithPage(qtWrapper);
        root->keepWithPage(records);
        root->keepWithPage(branch);
        return root;
    };
}

// Every entry made here belongs to the display branch and has no edition list, so galleryTreesOf
// includes it for every edition.
GalleryTree tree(const QString& name, const QStringList& displays, MonitorType runType)
{
    GalleryTree entry;
    entry.name = name;
    entry.branch = DisplayBranch;
    entry.build = selectionTree(displays, runType);
    return entry;
}

} // namespace

// Appends four entries: two displays in a display run and in a projector run, four displays, and
// an empty name list that keeps the real listing.
void addDisplaySelectionTrees(QList<GalleryTree>& trees)
{
    // The same two names serve the display and projector entries, so those two differ only in run
    // type and branch title.
    const QStringList two{QStringLiteral("Studio Display"), QStringLiteral("Side Panel")};
    trees.append(tree(QStringLiteral("display-selection"), two, MONITOR_TYPE_LCD));
    trees.append(tree(QStringLiteral("display-selection-projector"), two, MONITOR_TYPE_PROJECTOR));
    trees.append(tree(QStringLiteral("display-selection-four"),
                      {QStringLiteral("Studio Display"), QStringLiteral("Side Panel"),
                       QStringLiteral("Proof Monitor"), QStringLiteral("Conference Projector")},
                      MONITOR_TYPE_LCD));
    trees.append(tree(QStringLiteral("display-selection-one-display"), {}, MONITOR_TYPE_LCD));
}
