#pragma once

#include <memory>

class BaseWizardPageModel;
class BrondoDriver;
class BrondoSettings;
class DeviceProfileRecordManager;
class DisplayBranchData;
class PhotoMenuLauncherModel;
class PhotoMenuLauncherView;
class PrinterBranchData;
class ProfileFileUtility;
class ProfileSDKWrapper;
class ProfileUtility;
class QtWrapper;
class Utilities;
class VirtualInstrumentWindow;
class VirtualLab;
class WindowPositionModel;
class WizardControllerFactory;

// The objects of the running program, from the branch state to the shown main window, built in their
// start-up order and taken down in their shut-down order. Needs the application object, its names, the
// style and the translator; the event loop runs while it lives.
class ApplicationGraph
{
public:
    // Builds everything and shows the main window with its start page.
    ApplicationGraph();
    ~ApplicationGraph();

    ApplicationGraph(const ApplicationGraph&) = delete;
    ApplicationGraph& operator=(const ApplicationGraph&) = delete;

    PhotoMenuLauncherView* mainWindow() const { return mMainWindow.get(); }
    VirtualInstrumentWindow* instrumentWindow() const { return mInstrumentWindow.get(); }
    PhotoMenuLauncherModel* launcherModel() const { return mLauncherModel.get(); }
    WindowPositionModel* windowPosition() const { return mWindowPosition.get(); }
    VirtualLab* lab() const { return mLab.get(); }
    BrondoDriver* driver() const { return mDriver.get(); }

private:
    BrondoSettings* mSettings = nullptr;
    Utilities* mUtilities = nullptr;
    std::unique_ptr<PrinterBranchData> mPrinterBranchData;
    std::unique_ptr<DisplayBranchData> mDisplayBranchData;
    std::unique_ptr<WizardControllerFactory> mControllerFactory;
    std::unique_ptr<ProfileSDKWrapper> mProfileSdkWrapper;
    std::unique_ptr<QtWrapper> mQtWrapper;
    std::unique_ptr<ProfileUtility> mProfileUtility;
    std::unique_ptr<WindowPositionModel> mWindowPosition;
    std::unique_ptr<DeviceProfileRecordManager> mRecordManager;
    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<BrondoDriver> mDriver;
    std::unique_ptr<BaseWizardPageModel> mRootPageModel;
    std::unique_ptr<ProfileFileUtility> mProfileFileUtility;
    std::unique_ptr<PhotoMenuLauncherModel> mLauncherModel;
    std::unique_ptr<PhotoMenuLauncherView> mMainWindow;
    std::unique_ptr<VirtualInstrumentWindow> mInstrumentWindow;
};
