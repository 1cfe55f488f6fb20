#pragma once

// The display selection page as the display branch's tree holds it: a branch root, the page, and a
// stand-in for the settings page after it, run by the wizard driver in the main window's regions.

#include "../../colour/support/DisplayTestDoubles.h"

#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "ProfileMonitorSDKWrapper.h"
#include "QtWrapper.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WindowPositionModel.h"
#include "WizardHostWindow.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"
#include "pages/displayselection/DisplayMultipleMonitorAndOrDevicesPageModel.h"
#include "pages/displayselection/DisplayMultipleMonitorAndOrDevicesPageView.h"

#include <memory>

class SelectionPageFixture
{
public:
    using Model = DisplayMultipleMonitorAndOrDevicesPageModel;
    using View = DisplayMultipleMonitorAndOrDevicesPageView;

    // The display list is taken over; null gives the real listing of the screens.
    explicit SelectionPageFixture(MonitorType runType = MONITOR_TYPE_LCD,
                                  ProfileMonitorSDKWrapper* list = nullptr)
        : branch(BrondoSettings::getInstance(), Utilities::getInstance()), positions(qtWrapper),
          displayList(list ? list : new ProfileMonitorSDKWrapper(&records, Utilities::getInstance(), &logger))
    {
        branch.reset();
        branch.branchName = QStringLiteral("Profile My Display");
        branch.monitorType = runType;
        driver.window().activateWindow();
        model = new Model(branch, positions, records, displayList.get(), &logger,
                          BrondoSettings::getInstance(), Utilities::getInstance(), nullptr, nullptr, nullptr);
        view = new View(nullptr, model, &qtWrapper, driver.areas());
        view->setObjectName(QStringLiteral("DisplaySelectionPage"));
        WizardPageLauncher* root = makeBranchRoot(driver.areas(), branch);
        root->addChildAfter(new WizardPageLauncher(model, view, branch));
        settings = makeTestPage(driver.areas(), branch, QStringLiteral("Settings"),
                                QStringLiteral("SettingsStandIn"));
        root->addChildAfter(settings.node);
        driver.start(root, branch, DisplayBranch);
    }

    ~SelectionPageFixture() { branch.monitors.clear(); }

    DisplayBranchData branch;
    CapturingLogger logger;
    DeviceProfileRecordManager records;
    QtWrapper qtWrapper;
    WindowPositionModel positions;
    std::unique_ptr<ProfileMonitorSDKWrapper> displayList;
    WizardTestDriver driver;
    Model* model = nullptr;
    View* view = nullptr;
    TestPage settings;
};
