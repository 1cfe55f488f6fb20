// The gallery's trees for the room-light page and the flare page, each in its states: ready, measured
// (normal, very low), diffuser in the wrong place and no instrument; the flare page also measuring and
// done. A scripted instrument answers, so nothing is measured.
#include "GalleryTrees.h"
#include "ScriptedDriver.h"

#include "BaseWizardPageModel.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DisplayBranchData.h"
#include "DisplayDialModel.h"
#include "DisplayMeasureAmbientPageModel.h"
#include "DisplayMeasureAmbientPageView.h"
#include "DisplayMeasureFlarePageModel.h"
#include "DisplayMeasureFlarePageView.h"
#include "WizardPageLauncher.h"

namespace {

// Braced in the order connected, ambient, in position: {true, false, true} is an instrument that
// answers with its diffuser not set for room light. makeDriver copies each flag onto a
// ScriptedDriver.
struct InstrumentScript
{
    bool connected = true;
    bool ambient = false;
    bool inPosition = true;
};

struct AmbientScript
{
    InstrumentScript instrument;
    double measuredLux = -1.0; // a result of an earlier visit; none when negative
};

// Waiting leaves the flare page as it opens. Measuring and Done also press Measure once the page
// is ready, and differ only in what the scripted instrument does.
enum class FlareState
{
    Waiting,
    Measuring,
    Done
};

struct FlareScript
{
    InstrumentScript instrument;
    FlareState state = FlareState::Waiting;
};

// A connected script gives connectedChecks -1, the count the placement trees also use for an
// instrument that stays present; an unconnected one gives 0. The driver is made on the heap and
// handed to the page's node to keep.
ScriptedDriver* makeDriver(const InstrumentScript& script)
{
    auto* driver = new ScriptedDriver;
    driver->connectedChecks = script.connected ? -1 : 0;
    driver->ambient = script.ambient;
    driver->inPosition = script.inPosition;
    return driver;
}

// Both pages start from the same target: the default preset, luminance not set by hand, and flare
// correction on.
DisplayBranchData* makeTargetBranch(GalleryContext& context)
{
    DisplayBranchData* branch = makeGalleryDisplayBranch(context);
    branch->getDisplayPresetList();
    branch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_DEFAULT));
    branch->setManualLuminance(false);
    branch->setFlareCorrection(true);
    return branch;
}

WizardPageLauncher* buildAmbientTree(GalleryContext& context, const AmbientScript& script)
{
    DisplayBranchData* branch = makeTargetBranch(context);
    // Only a non-negative lux marks the branch as measured, so -1.0 shows the page before a
    // reading, and 500.0 or 120.0 show one taken earlier.
    if (script.measuredLux >= 0.0) {
        branch->ambientMeasured = true;
        branch->ambientLux = script.measuredLux;
    }
    WizardPageLauncher* root = makeGalleryDisplayRoot(context, branch);
    ScriptedDriver* driver = makeDriver(script.instrument);
    auto* dial = new DisplayDialModel(*branch);
    auto* common = new BaseWizardPageModel(*branch);
    auto* model =
        new DisplayMeasureAmbientPageModel(*branch, *driver, BrondoSettings::getInstance(), *dial, nullptr);
    auto* view = new DisplayMeasureAmbientPageView(common, model, context.areas);
    view->setObjectName(QStringLiteral("DisplayMeasureAmbientPage"));
    // The model was given the branch, driver and dial by reference, so the node keeps common, dial
    // and driver alive with the page.
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(common);
    node->keepWithPage(dial);
    node->keepWithPage(driver);
    root->addChildAfter(node);
    return root;
}

WizardPageLauncher* buildFlareTree(GalleryContext& context, const FlareScript& script)
{
    DisplayBranchData* branch = makeTargetBranch(context);
    // The flare page has a fixed room reading of 250 lux behind it.
    branch->ambientLux = 250.0;
    WizardPageLauncher* root = makeGalleryDisplayRoot(context, branch);
    ScriptedDriver* driver = makeDriver(script.instrument);
    driver->reading.X = 0.21;
    driver->reading.Y = 0.22;
    driver->reading.Z = 0.24;
    // Only Done makes the instrument answer and only Measuring makes a measurement start. The
    // single-shot connection below presses Measure on the first sgReady alone.
    driver->answer = script.state == FlareState::Done;
    driver->measurementStarts = script.state == FlareState::Measuring;
    auto* dial = new DisplayDialModel(*branch);
    auto* transform = new ColorTransform;
    auto* common = new BaseWizardPageModel(*branch);
    auto* model = new DisplayMeasureFlarePageModel(*branch, *driver, BrondoSettings::getInstance(), *dial,
                                                   nullptr, transform);
    auto* view = new DisplayMeasureFlarePageView(common, model, context.areas);
    view->setObjectName(QStringLiteral("DisplayMeasureFlarePage"));
    // The user presses Measure as soon as the page is ready.
    if (script.state != FlareState::Waiting)
        QObject::connect(model, &DisplayMeasureFlarePageModel::sgReady, model,
                         &DisplayMeasureFlarePageModel::onMeasureClicked, Qt::SingleShotConnection);
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(common);
    node->keepWithPage(dial);
    node->keepWithPage(transform);
    node->keepWithPage(driver);
    root->addChildAfter(node);
    return root;
}

GalleryTree ambientTree(const QString& name, const AmbientScript& script)
{
    GalleryTree tree;
    tree.name = name;
    tree.branch = DisplayBranch;
    // The script is captured by value, so each tree rebuilds its page from its own copy whenever
    // build is called with a context.
    tree.build = [script](GalleryContext& context) { return buildAmbientTree(context, script); };
    return tree;
}

GalleryTree flareTree(const QString& name, const FlareScript& script)
{
    GalleryTree tree;
    tree.name = name;
    tree.branch = DisplayBranch;
    tree.build = [script](GalleryContext& context) { return buildFlareTree(context, script); };
    return tree;
}

} // namespace

// Appends five room-light trees, then five flare trees; each is built only when its build is
// called.
void addAmbientAndFlareTrees(QList<GalleryTree>& trees)
{
    const InstrumentScript ambientReady{true, true, true};
    trees.append(ambientTree(QStringLiteral("ambient-ready"), AmbientScript{ambientReady, -1.0}));
    trees.append(ambientTree(QStringLiteral("ambient-measured"), AmbientScript{ambientReady, 500.0}));
    trees.append(ambientTree(QStringLiteral("ambient-very-low"), AmbientScript{ambientReady, 120.0}));
    // Connected and in position but not ambient: the diffuser is in the wrong place.
    trees.append(
        ambientTree(QStringLiteral("ambient-diffuser-wrong"), AmbientScript{{true, false, true}, -1.0}));
    trees.append(ambientTree(QStringLiteral("ambient-no-device"), AmbientScript{{false, false, true}, -1.0}));

    // The defaults: connected, in position, not ambient, and Waiting.
    trees.append(flareTree(QStringLiteral("flare-ready"), FlareScript{}));
    trees.append(flareTree(QStringLiteral("flare-measuring"), FlareScript{{}, FlareState::Measuring}));
    trees.append(flareTree(QStringLiteral("flare-done"), FlareScript{{}, FlareState::Done}));
    // Connected but neither ambient nor in position; the state stays Waiting.
    trees.append(flareTree(QStringLiteral("flare-wrong-position"), FlareScript{{true, false, false}}));
    // No instrument answers.
    trees.append(flareTree(QStringLiteral("flare-no-device"), FlareScript{{false, false, true}}));
}
