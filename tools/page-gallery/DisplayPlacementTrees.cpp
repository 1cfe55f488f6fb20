// The gallery's trees for the instrument placement page (in each instrument state) and the advanced
// display settings page. The placement page watches a scripted instrument and a display that only
// pretends, so that rendering never touches the machine's display.
#include "GalleryTrees.h"
#include "PretendDisplayUtility.h"
#include "ScriptedDriver.h"

#include "BaseWizardPageModel.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationAdvancedSettingsPageModel.h"
#include "DisplayCalibrationAdvancedSettingsPageView.h"
#include "DisplayDevicePositionPageModel.h"
#include "DisplayDevicePositionPageView.h"
#include "IBrondoDriver.h"
#include "IDisplayProfileManager.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"

#include <QObject>

namespace {

// A display that only pretends to change.
class PretendDisplay : public PretendDisplayUtility, public IDisplayProfileManager
{
public:
    // Every profile call succeeds without acting on a monitor, no original or new profile is ever
    // reported stored, and the colour space is always sRGB.
    QString GetActiveMonitorProfile(int) override { return {}; }
    bool InstallActivateMonitorProfile(const QString&, int) override { return true; }
    bool saveOriginalProfileInfo(int) override { return true; }
    bool restoreOriginalProfile(int, const QVector<unsigned short>&) override { return true; }
    bool storeOriginalProfileByName(const QString&) override { return true; }
    QString getOriginalProfileName() const override { return {}; }
    bool isOriginalProfileStored() const override { return false; }
    void storeNewProfileByName(const QString&) override {}
    bool restoreNewProfile(int, const QVector<unsigned short>&) override { return true; }
    bool isNewProfileStored() const override { return false; }
    QColorSpace getCGColorSpaceFromCurrentProfile(int) override { return QColorSpace(QColorSpace::SRgb); }
};

// connectedChecks -1 keeps the instrument present on every check; 1 lets it answer once only, as
// the no-device tree uses. monitorType picks the LCD or projector form of the page.
struct PlacementScript
{
    int connectedChecks = -1;
    bool inPosition = true;
    MonitorType monitorType = MONITOR_TYPE_LCD;
};

// The hide flag is written before the branch and page exist, so it is already set when the page is
// built.
WizardPageLauncher* buildPlacementTree(GalleryContext& context, const PlacementScript& script)
{
    // The gallery walks on past the page: the one-time hint would stop it.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    DisplayBranchData* branch = makeGalleryDisplayBranch(context);
    branch->monitorType = script.monitorType;
    WizardPageLauncher* root = makeGalleryDisplayRoot(context, branch);
    auto* driver = new ScriptedDriver;
    // The driver and display are made on the heap for each build, so each tree's page watches
    // fresh ones.
    driver->connectedChecks = script.connectedChecks;
    driver->inPosition = script.inPosition;
    auto* display = new PretendDisplay;
    auto* common = new BaseWizardPageModel(*branch);
    // display fills both its roles, on either side of the driver. The model holds all three by
    // reference, so the node keeps them, with common, alive with the page.
    auto* model = new DisplayDevicePositionPageModel(*branch, *display, *driver, *display,
                                                     Utilities::getInstance(), nullptr);
    auto* view = new DisplayDevicePositionPageView(common, model, context.areas);
    view->setObjectName(QStringLiteral("DisplayDevicePositionPage"));
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(common);
    node->keepWithPage(driver);
    node->keepWithPage(display);
    root->addChildAfter(node);
    return root;
}

// The advanced preset is chosen after the preset list is fetched. This page needs no instrument,
// so no driver is made.
WizardPageLauncher* buildAdvancedTree(GalleryContext& context)
{
    DisplayBranchData* branch = makeGalleryDisplayBranch(context);
    branch->getDisplayPresetList();
    branch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    WizardPageLauncher* root = makeGalleryDisplayRoot(context, branch);
    auto* common = new BaseWizardPageModel(*branch);
    auto* model = new DisplayCalibrationAdvancedSettingsPageModel(
        common, *branch, BrondoSettings::getInstance(), Utilities::getInstance(),
        *DeviceProfileRecordManager::getInstance(), nullptr);
    // The view takes only the model and the areas; common goes to the model and is kept with the
    // node.
    auto* view = new DisplayCalibrationAdvancedSettingsPageView(model, context.areas);
    view->setObjectName(QStringLiteral("DisplayCalibrationAdvancedSettingsPage"));
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(common);
    root->addChildAfter(node);
    return root;
}

GalleryTree placementTree(const QString& name, const PlacementScript& script)
{
    GalleryTree tree;
    tree.name = name;
    tree.branch = DisplayBranch;
    // The script is captured by value, so each tree builds from its own copy.
    tree.build = [script](GalleryContext& context) { return buildPlacementTree(context, script); };
    return tree;
}

} // namespace

void addDisplayPlacementTrees(QList<GalleryTree>& trees)
{
    // The defaults: the instrument stays present, in position, on an LCD.
    trees.append(placementTree(QStringLiteral("placement-ready"), PlacementScript{}));
    // The instrument answers at the showing, then is gone when the page checks it again.
    trees.append(
        placementTree(QStringLiteral("placement-no-device"), PlacementScript{1, true, MONITOR_TYPE_LCD}));
    // Present but not in position, on an LCD.
    trees.append(placementTree(QStringLiteral("placement-wrong-position"),
                               PlacementScript{-1, false, MONITOR_TYPE_LCD}));
    // The projector form, with the instrument in place here and out of place in the next tree.
    trees.append(placementTree(QStringLiteral("placement-projector"),
                               PlacementScript{-1, true, MONITOR_TYPE_PROJECTOR}));
    trees.append(placementTree(QStringLiteral("placement-projector-wrong-position"),
                               PlacementScript{-1, false, MONITOR_TYPE_PROJECTOR}));

    GalleryTree advanced;
    advanced.name = QStringLiteral("advanced-display-settings");
    advanced.branch = DisplayBranch;
    // This tree needs no script, so the build function is used directly.
    advanced.build = buildAdvancedTree;
    trees.append(advanced);
}
