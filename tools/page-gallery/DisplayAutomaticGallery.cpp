/*
 * Renders four automatic-control pages in two ways. The DDC window is built on the stack, fed
 * model signals directly and grabbed. The failure notice and the two ambient pages are each put
 * after a branch selector by startTree, started on a WizardTestDriver and grabbed from its window,
 * with settle() after each click or signal. Every render owns its own driver, branch and monitor,
 * and all of them go when it returns.
 */
#include "DisplayAutomaticGallery.h"

#include "BaseWizardPageModel.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayDDCFailedPageModel.h"
#include "DisplayDDCFailedPageView.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayDialModel.h"
#include "DisplayEnableAmbientMonitoringPageModel.h"
#include "DisplayEnableAmbientMonitoringPageView.h"
#include "DisplayMonitorAmbientPageModel.h"
#include "DisplayMonitorAmbientPageView.h"
#include "MonitorInfo.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QCoreApplication>
#include <QLayout>

#include <memory>

namespace {

using Save = std::function<bool(const QImage&, const QString&)>;

// The branch points at the caller's monitor, so each caller declares the monitor first and it
// outlives the branch.
std::unique_ptr<DisplayBranchData> makeBranch(MonitorInfo& monitor)
{
    auto branch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    branch->branchName = QStringLiteral("Profile My Display");
    branch->deviceName = QStringLiteral("Gallery LCD");
    branch->deviceSupported = DEVICE_TANDREL;
    branch->selected = true;
    branch->firstBranch = true;
    branch->lastBranch = true;
    monitor.monitorDisplayName = branch->deviceName;
    monitor.monitorDisplayId = 0;
    branch->monitors = {&monitor};
    branch->setMonitorIndex(0);
    return branch;
}

// Two pictures: a white patch while checking, then a dark patch of 64 on each channel while
// optimising, after the display is reported not to be an Apple display.
void renderDdcWindow(const Save& save)
{
    WizardTestDriver wizard;
    MonitorInfo monitor;
    auto branch = makeBranch(monitor);
    std::unique_ptr<ScreenPatchesPainter> painter(ScreenPatchesPainter::factory(nullptr));
    BaseWizardPageModel base(*branch);
    DisplayDDCPageModel model(*branch, nullptr, nullptr, nullptr, nullptr, nullptr);
    DisplayDDCPageView view(&base, &model, painter.get(), wizard.areas());
    view.setGeometry(QRect(QPoint(0, 0), QSize(980, 620)));
    view.show();
    emit model.sgDisplayPatchForDDC(255, 255, 255);
    QCoreApplication::sendPostedEvents();
    if (view.layout())
        view.layout()->activate();
    save(view.grab().toImage(), QStringLiteral("DisplayDDCPage-checking"));
    emit model.sgIsAppleDisplay(false);
    emit model.sgDisplayPatchForDDC(64, 64, 64);
    // Only posted events are delivered before the second grab; the layout was activated for the
    // first one.
    QCoreApplication::sendPostedEvents();
    save(view.grab().toImage(), QStringLiteral("DisplayDDCPage-optimizing"));
    view.hide();
}

// One page after a branch root, started on the driver.
void startTree(WizardTestDriver& wizard, BaseWizardBranchData& root, DisplayBranchData& branch,
               WizardPageLauncher* page)
{
    root.selected = true;
    root.branchName = branch.branchName;
    root.firstBranch = true;
    root.lastBranch = true;
    auto* selector = new BranchSelectorPageModel(root, true);
    auto* selectorView = new BranchSelectorPageView(wizard.areas(), selector);
    auto* tree = new WizardPageLauncher(selector, selectorView, root);
    // The given page becomes the selector's only child, after it.
    tree->addChildAfter(page);
    wizard.start(tree, root);
    // settle() lets the start finish before the caller grabs the window.
    WizardTestDriver::settle();
}

void renderFailedNotice(const Save& save)
{
    WizardTestDriver wizard;
    MonitorInfo monitor;
    auto branch = makeBranch(monitor);
    BaseWizardBranchData root;
    auto* base = new BaseWizardPageModel(*branch);
    auto* model = new DisplayDDCFailedPageModel(*branch);
    auto* view = new DisplayDDCFailedPageView(base, model, wizard.areas());
    // Only base is kept with the node; model and view are given to the launcher itself.
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(base);
    startTree(wizard, root, *branch, node);
    save(wizard.grabWindow(), QStringLiteral("DisplayDDCFailedPage"));
}

void renderAmbientSwitch(const Save& save)
{
    WizardTestDriver wizard;
    MonitorInfo monitor;
    auto branch = makeBranch(monitor);
    BaseWizardBranchData root;
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    // The stored mode and period are set before the page is built, so the first picture shows the
    // notify setting. Clicking the check box then gives the off picture.
    records.setAmbientMonitoringMode(branch->deviceName, AMBIENT_MONITORING_NOTIFY);
    records.setAmbientMonitoringPeriod(branch->deviceName, AMBIENT_PERIOD_30_MINUTES);
    auto* base = new BaseWizardPageModel(*branch);
    auto* model = new DisplayEnableAmbientMonitoringPageModel(base, *branch, records,
                                                              Utilities::getInstance(), nullptr);
    auto* view = new DisplayEnableAmbientMonitoringPageView(base, model, wizard.areas(), *branch);
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(base);
    startTree(wizard, root, *branch, node);
    save(wizard.grabWindow(), QStringLiteral("DisplayEnableAmbientMonitoringPage-notify"));
    view->form().chkAmbientMonitoring->click();
    WizardTestDriver::settle();
    save(wizard.grabWindow(), QStringLiteral("DisplayEnableAmbientMonitoringPage-off"));
}

void renderHandOver(const Save& save)
{
    WizardTestDriver wizard;
    MonitorInfo monitor;
    auto branch = makeBranch(monitor);
    BaseWizardBranchData root;
    DeviceProfileRecordManager& records = *DeviceProfileRecordManager::getInstance();
    records.setAmbientMonitoringMode(branch->deviceName, AMBIENT_MONITORING_CORRECT);
    // A real driver over the SDK wrapper; the first picture is saved as not connected before any
    // signal is emitted.
    BrondoDriver driver(new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    DisplayDialModel dial(*branch);
    auto* base = new BaseWizardPageModel(*branch);
    auto* model = new DisplayMonitorAmbientPageModel(*branch, driver, nullptr, records, dial, nullptr);
    auto* view = new DisplayMonitorAmbientPageView(base, model, wizard.areas());
    auto* node = new WizardPageLauncher(model, view, *branch);
    node->keepWithPage(base);
    startTree(wizard, root, *branch, node);
    save(wizard.grabWindow(), QStringLiteral("DisplayMonitorAmbientPage-notconnected"));
    // The later states come from emitting the model's signals: a device-mode error, saved as the
    // diffuser picture, then ready.
    emit model->sgErrorDeviceMode();
    WizardTestDriver::settle();
    save(wizard.grabWindow(), QStringLiteral("DisplayMonitorAmbientPage-diffuser"));
    emit model->sgReady();
    WizardTestDriver::settle();
    save(wizard.grabWindow(), QStringLiteral("DisplayMonitorAmbientPage-ready"));
    // The pages leave before the driver they listen to.
    wizard.back();
    // wizard was declared first, so dial and driver are destroyed before it; settling after back()
    // lets the page leave before they go.
    WizardTestDriver::settle();
}

} // namespace

// The four renders run in turn, each with its own WizardTestDriver.
void renderDisplayAutomaticPages(const Save& save)
{
    renderDdcWindow(save);
    renderFailedNotice(save);
    renderAmbientSwitch(save);
    renderHandOver(save);
}
