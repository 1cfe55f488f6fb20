#pragma once

#include "BaseWizardPageComponentAreas.h"
#include "DisplayProfileKeeper.h"

#include <QObject>

#include <memory>

class BaseWizardBranchData;
class DeviceProfileRecordManager;
class DisplayBranchData;
class IBrondoDriver;
class IBrondoMeasureThread;
class IBrondoSettings;
class IColorTransform;
class IDeviceDialModel;
class IDisplayControlBackend;
class IDisplayProfileManager;
class IDisplayUtility;
class IKelM2Driver;
class IPatchesMeasurementModel;
class IPreCalBrightness;
class IPreCalConstrastModel;
class ScreenPatchesPainter;
class IMeasurementLogger;
class IProfileCreateThread;
class IProfileSDKWrapper;
class IUtilities;
class IZqLaptopIFSDKWrapper;
class ProfileMonitorSDKWrapper;
class ProfileSDKWrapper;
class ProfileUtility;
class QtWrapper;
class QuitDisplayHandler;
class WindowPositionModel;
class WizardPageLauncher;

// Makes the services that the pages of a branch share, and the page nodes of the display branch with their
// model, view and presenters wired to those services. One factory serves one controller for the whole run.
//
// The services made once (settings, loggers, profiling, records, workers) live as long as the factory. The
// colour transform, the window placement and the display objects are made anew for every tree; a tree keeps
// the set it was built with, so a replaced set goes only when both the factory has moved on and the tree
// built with it is released.
class BaseWizardLauncherFactory : public QObject
{
    Q_OBJECT

public:
    // The OEM pointers belong to other editions; this program passes null for both. None is owned.
    BaseWizardLauncherFactory(BaseWizardPageComponentAreas& areas, IBrondoDriver* driver,
                              IKelM2Driver* kelM2Driver, IZqLaptopIFSDKWrapper* laptopInterface);
    ~BaseWizardLauncherFactory() override;

    // The once-only services on the first call; a new colour transform, Qt wrapper and window placement on
    // every call.
    void initSharedObjects();
    // The shared objects, then a new set of display objects over the branch data. The newest quit handler
    // alone restores the display when the application quits. A new set ends the previous tree's run: the
    // display first gets back what quitting would give it.
    void initDisplayObjects(DisplayBranchData& display);

    // The user's original display profile and the run's new one, kept for the whole program run; every
    // tree's display profile manager remembers through it.
    DisplayProfileKeeper& displayProfileKeeper() { return *mDisplayProfiles; }

    // The never-shown root of a branch: the walk enters the branch only while it is selected.
    WizardPageLauncher* createBranchSelectorRoot(BaseWizardBranchData& branchData);

    // The regions the next trees are built on; trees already built keep theirs.
    void setAreas(const BaseWizardPageComponentAreas& areas) { mAreas = areas; }
    // Where automatic display control finds backlights; not owned, outlives the trees.
    void setDisplayControl(IDisplayControlBackend* displayControl) { mDisplayControl = displayControl; }

protected:
    // The process-wide utilities service.
    virtual IUtilities* lookUpUtilities();
    // Ties the objects of the current build to the tree's lifetime (released after its nodes).
    virtual void keepBuildObjectsWith(WizardPageLauncher* root);

    BaseWizardPageComponentAreas& areas() { return mAreas; }
    IBrondoDriver* driver() const { return mDriver; }
    IKelM2Driver* kelM2Driver() const { return mKelM2Driver; }
    IZqLaptopIFSDKWrapper* laptopInterface() const { return mLaptopInterface; }
    IBrondoSettings* settings() const { return mSettings; }
    IMeasurementLogger* measurementLogger() const { return mMeasurementLogger; }
    ProfileUtility* profileUtility() const { return mProfileUtility; }
    DeviceProfileRecordManager* recordManager() const { return mRecordManager; }
    IUtilities* utilities() const { return mUtilities; }
    IBrondoMeasureThread* measureThread() const { return mMeasureThread; }
    IDisplayControlBackend* displayControl() const { return mDisplayControl; }
    IProfileSDKWrapper* profileWrapper() const;
    ProfileMonitorSDKWrapper* displayListService() const { return mDisplayListService.get(); }
    IProfileCreateThread* profileCreateThread() const { return mProfileCreateThread; }
    IColorTransform* colorTransform() const;
    QtWrapper* qtWrapper() const;
    WindowPositionModel* windowPosition() const;
    IDeviceDialModel* dialModel() const;
    IDisplayUtility* displayUtility() const;
    IDisplayProfileManager* displayProfileManager() const;
    QuitDisplayHandler* quitHandler() const;
    // The tree's patch painter and patch measurement loop, shared by its measuring pages (no loop without a
    // driver).
    ScreenPatchesPainter* patchPainter() const;
    IPatchesMeasurementModel* patchesMeasurement() const;
    // The tree's pre-adjustment meters: one contrast calculator shared by the clip test and the contrast
    // page, one brightness calculator over the branch data.
    IPreCalConstrastModel* preCalContrast() const;
    IPreCalBrightness* preCalBrightness() const;

private:
    struct SharedObjects;
    struct DisplayObjects;

    BaseWizardPageComponentAreas mAreas;
    IKelM2Driver* mKelM2Driver;
    IZqLaptopIFSDKWrapper* mLaptopInterface;
    IBrondoDriver* mDriver;
    IBrondoSettings* mSettings = nullptr;
    IMeasurementLogger* mMeasurementLogger = nullptr;
    ProfileUtility* mProfileUtility = nullptr;
    DeviceProfileRecordManager* mRecordManager = nullptr;
    IUtilities* mUtilities = nullptr;
    IBrondoMeasureThread* mMeasureThread = nullptr;
    IDisplayControlBackend* mDisplayControl = nullptr;
    std::unique_ptr<ProfileSDKWrapper> mProfileWrapper;
    std::unique_ptr<ProfileMonitorSDKWrapper> mDisplayListService;
    IProfileCreateThread* mProfileCreateThread = nullptr;
    std::shared_ptr<SharedObjects> mShared;
    std::shared_ptr<DisplayObjects> mDisplay;
    // Shared with the display objects of every tree, which may outlive the factory.
    std::shared_ptr<DisplayProfileKeeper> mDisplayProfiles = std::make_shared<DisplayProfileKeeper>();
};
