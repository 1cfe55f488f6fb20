#include "ScriptedDriver.h"

#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "DisplayBranchData.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"

bool ScriptedDriver::startMeasurement(MeasurementDevice device)
{
    if (!answer)
        return measurementStarts;
    emit sgMeasurementSetReceived({reading}, device);
    return true;
}

DisplayBranchData* makeGalleryDisplayBranch(GalleryContext& context)
{
    auto* branch = new DisplayBranchData(nullptr, Utilities::getInstance());
    branch->branchName = QStringLiteral("Profile My Display");
    branch->deviceName = QStringLiteral("Lab LCD");
    branch->deviceSupported = DEVICE_TANDREL;
    branch->selected = true;
    branch->setMonitorIndex(0);
    context.display.selected = true;
    context.display.branchName = branch->branchName;
    // The display branch alone, as in a run that profiles only the display.
    context.display.firstBranch = true;
    context.display.lastBranch = true;
    return branch;
}

WizardPageLauncher* makeGalleryDisplayRoot(GalleryContext& context, DisplayBranchData* branch)
{
    // The root stands on the branch data the wizard runs with; the pages share the display's.
    auto* model = new BranchSelectorPageModel(context.display, true);
    auto* view = new BranchSelectorPageView(context.areas, model);
    view->setObjectName(QStringLiteral("BranchSelectorPage"));
    auto* root = new WizardPageLauncher(model, view, context.display);
    // Released after the root's own page, which refers to it.
    root->keepWithPage(branch);
    return root;
}
