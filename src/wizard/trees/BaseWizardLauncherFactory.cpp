/*
 * Builds and owns the objects the wizard trees share, in three lifetimes. Settings, loggers,
 * profiling services, the record store and the worker threads are made once, on the first
 * initSharedObjects, and live as long as the factory. Each initSharedObjects call also makes a new
 * colour transform and window placement, and each initDisplayObjects call makes a new set of
 * display objects. keepBuildObjectsWith gives a tree's root shared references to the current sets,
 * so a replaced set lives on with the tree built from it. Starting a new display set first ends
 * the previous run by restoring the display profile and detaching the old quit handler. The
 * destructor stops the workers before it releases the services they use.
 */
#include "BaseWizardLauncherFactory.h"

#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceProfileRecordWriter.h"
#include "DisplayDialModel.h"
#include "DisplayProfileManager.h"
#include "DisplayServices.h"
#include "DisplayUtility.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MeasurementLogger.h"
#include "PreCalBrightnessModel.h"
#include "PreCalConstrastModel.h"
#include "ProfileCreateThread.h"
#include "ProfileMonitorSDKWrapper.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "ProfileWriteFailure.h"
#include "QtWrapper.h"
#include "QuitDisplayHandler.h"
#include "ScreenPatchesPainter.h"
#include "SourceLocation.h"
#include "Utilities.h"
#include "WindowPositionModel.h"
#include "WizardPageLauncher.h"
#include "q9D3MeasureThread.h"
#include "q9D3PatchesMeasurementModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

// Made anew for every tree: the colour transform and the window placement over its own Qt wrapper.
struct BaseWizardLauncherFactory::SharedObjects
{
    std::unique_ptr<ColorTransform> colorTransform = std::make_unique<ColorTransform>();
    std::unique_ptr<QtWrapper> qtWrapper = std::make_unique<QtWrapper>();
    std::unique_ptr<WindowPositionModel> windowPosition = std::make_unique<WindowPositionModel>(*qtWrapper);

    ~SharedObjects()
    {
        colorTransform.reset();
        qtWrapper.reset();
        windowPosition.reset();
    }
};

namespace {

// The run is over and the display shows its own profile again, but the remembered profiles could not be
// written: they still name the measuring profile until a later start puts that right. Said, not only logged.
void tellProfilesNotRemembered(const AtomicFile::Result& failure)
{
    // A successful write needs nothing said.
    if (failure.ok())
        return;
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->error(TANDREL_SOURCE_LOCATION, failure.reason);
    // Without a GUI application, for example in a console run, the failure is only logged.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The text combines the cause and the remedy for this failure. The box is non-blocking,
    // deletes itself on close and is parented to whichever window is active.
    auto* box =
        new QMessageBox(QMessageBox::Warning, BaseWizardLauncherFactory::tr("Display Profile Not Saved"),
                        BaseWizardLauncherFactory::tr(
                            "Your display shows its own profile again, but this could not be saved "
                            "because %1. %2; the next start then finishes putting the display back.")
                            .arg(ProfileWriteFailure::cause(failure), ProfileWriteFailure::remedy(failure)),
                        QMessageBox::Ok, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("profilesNotRememberedNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

// The display objects of one tree. They hold on to the shared objects they were made with (the display
// utility keeps the window placement).
struct BaseWizardLauncherFactory::DisplayObjects
{
    std::shared_ptr<SharedObjects> shared;
    std::shared_ptr<DisplayProfileKeeper> profiles;
    std::unique_ptr<DisplayDialModel> dialModel;
    std::unique_ptr<DisplayUtility> displayUtility;
    std::unique_ptr<DisplayProfileManager> displayProfileManager;
    std::unique_ptr<QuitDisplayHandler> quitHandler;
    std::unique_ptr<ScreenPatchesPainter> patchPainter;
    std::unique_ptr<q9D3PatchesMeasurementModel> patchesMeasurement;
    std::unique_ptr<PreCalConstrastModel> preCalContrast;
    std::unique_ptr<PreCalBrightnessModel> preCalBrightness;

    ~DisplayObjects()
    {
        preCalBrightness.reset();
        preCalContrast.reset();
        patchesMeasurement.reset();
        patchPainter.reset();
        dialModel.reset();
        displayUtility.reset();
        displayProfileManager.reset();
        quitHandler.reset();
    }
};

BaseWizardLauncherFactory::BaseWizardLauncherFactory(BaseWizardPageComponentAreas& areas,
                                                     IBrondoDriver* driver, IKelM2Driver* kelM2Driver,
                                                     IZqLaptopIFSDKWrapper* laptopInterface)
    : mAreas(areas), mKelM2Driver(kelM2Driver), mLaptopInterface(laptopInterface), mDriver(driver)
{
}

BaseWizardLauncherFactory::~BaseWizardLauncherFactory()
{
    // The workers go first: a job still running uses the profiling services released below, and a
    // worker's destructor waits for its job.
    for (QThread* worker : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        delete worker;
    // The threads were direct children and have just been deleted; clearing the pointers keeps
    // them from being used again later in teardown.
    mMeasureThread = nullptr;
    mProfileCreateThread = nullptr;

    // This drops only the factory's references: a tree still holding a set keeps it alive.
    mDisplay.reset();
    mShared.reset();
    // Deleting a QObject child removes it from its parent, so the later child cleanup does not
    // free it again.
    delete mProfileUtility;
    mProfileUtility = nullptr;
    mProfileWrapper.reset();
    mDisplayListService.reset();
    // The record store goes with the factory's remaining children.
}

// Virtual, so a subclass can supply a different utilities service.
IUtilities* BaseWizardLauncherFactory::lookUpUtilities()
{
    return Utilities::getInstance();
}

void BaseWizardLauncherFactory::initSharedObjects()
{
    // The utilities are looked up on every call, but only the first call builds the services over
    // them.
    mUtilities = lookUpUtilities();
    // The profile wrapper marks the once-only setup as done, so later calls skip straight to the
    // new shared set.
    if (!mProfileWrapper) {
        mSettings = BrondoSettings::getInstance();
        mMeasurementLogger = MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt"));
        // The record store is parented to the factory, and the factory's QObject teardown frees
        // it.
        mRecordManager = new DeviceProfileRecordManager(new DeviceProfileRecordWriter);
        mRecordManager->setParent(this);
        mProfileWrapper = std::make_unique<ProfileSDKWrapper>(mMeasurementLogger, mUtilities);
        mDisplayListService =
            std::make_unique<ProfileMonitorSDKWrapper>(mRecordManager, mUtilities, mMeasurementLogger);
        mProfileUtility =
            new ProfileUtility(mProfileWrapper.get(), mMeasurementLogger, mSettings, mUtilities);
        mProfileUtility->setParent(this);
        // Without an instrument driver there is nothing to measure with.
        if (mDriver)
            mMeasureThread = new q9D3MeasureThread(*mDriver, this);
        // The profile-creation worker runs jobs on the profile utility, seen through its creation
        // interface. It is always made, unlike the measuring worker, which needs a driver.
        mProfileCreateThread = new ProfileCreateThread(static_cast<IProfileCreation*>(mProfileUtility), this);
    }
    // A new set every call; the previous one stays alive as long as any tree keeps it.
    mShared = std::make_shared<SharedObjects>();
}

void BaseWizardLauncherFactory::initDisplayObjects(DisplayBranchData& display)
{
    initSharedObjects();

    // Only the newest set restores the display at quit; the replaced one lives on with its tree, silent.
    // Its run is over: the display gets back the user's profile (or keeps the one the run activated),
    // and the next run remembers afresh from what is then active.
    QCoreApplication* application = QCoreApplication::instance();
    // The old quit handler is detached from the application first, so at quit only the newest
    // handler restores the display.
    if (mDisplay && mDisplay->quitHandler) {
        if (application)
            QObject::disconnect(application, nullptr, mDisplay->quitHandler.get(), nullptr);
        // A successful restore clears the keeper's run. A failed one reports the install failure
        // that DisplayServices recorded.
        if (mDisplay->quitHandler->restoreDisplayProfile())
            mDisplayProfiles->forgetRun();
        else
            tellProfilesNotRemembered(DisplayServices::takeInstallFailure());
    }

    // Every set shares the same profile keeper, so each tree remembers the original profile
    // through one object.
    auto objects = std::make_shared<DisplayObjects>();
    objects->shared = mShared;
    objects->profiles = mDisplayProfiles;
    objects->dialModel = std::make_unique<DisplayDialModel>(display);
    // The display utility reads profile data through the profile utility, and positions windows
    // with this build's placement.
    objects->displayUtility = std::make_unique<DisplayUtility>(
        *static_cast<IProfileDataExtraction*>(mProfileUtility), mShared->windowPosition.get());
    objects->displayProfileManager = std::make_unique<DisplayProfileManager>(
        *objects->displayUtility, mProfileWrapper.get(), mMeasurementLogger, objects->profiles.get());
    objects->quitHandler = std::make_unique<QuitDisplayHandler>(
        &display, objects->displayProfileManager.get(), objects->displayUtility.get());
    // Without an application instance, nothing restores the display at quit.
    if (application)
        QObject::connect(application, SIGNAL(aboutToQuit()), objects->quitHandler.get(), SLOT(aboutToQuit()));
    objects->patchPainter.reset(
        ScreenPatchesPainter::factory(Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))));
    // Without a driver, the patch measurement loop is null and patchesMeasurement() returns null.
    if (mDriver) {
        objects->patchesMeasurement = std::make_unique<q9D3PatchesMeasurementModel>(
            display, mRecordManager, mDriver, mShared->colorTransform.get(), mMeasurementLogger, mUtilities,
            mKelM2Driver, mLaptopInterface);
    }
    objects->preCalContrast = std::make_unique<PreCalConstrastModel>();
    objects->preCalBrightness = std::make_unique<PreCalBrightnessModel>(&display, *objects->displayUtility);
    // The new set becomes current only after it is fully built.
    mDisplay = objects;
}

WizardPageLauncher* BaseWizardLauncherFactory::createBranchSelectorRoot(BaseWizardBranchData& branchData)
{
    // The model is built with the flag set to true, and it is owned by the launcher made here.
    auto* model = new BranchSelectorPageModel(branchData, true);
    // The view (the branch's heading in the side panel) is made with the branch's pages.
    return new WizardPageLauncher(
        model,
        [model, areas = mAreas](WizardPageLauncher&) mutable -> IWizardPageViewBase* {
            // The lambda captures a copy of the current areas, so a later setAreas does not move
            // this branch's view.
            return new BranchSelectorPageView(areas, model);
        },
        branchData);
}

void BaseWizardLauncherFactory::keepBuildObjectsWith(WizardPageLauncher* root)
{
    // A null root leaves the current sets owned only by the factory.
    if (!root)
        return;
    // Heap copies of the shared pointers are handed to the root, which holds each set for as long
    // as it keeps them.
    if (mShared)
        root->keepWithPage(new std::shared_ptr<SharedObjects>(mShared));
    if (mDisplay)
        root->keepWithPage(new std::shared_ptr<DisplayObjects>(mDisplay));
}

IProfileSDKWrapper* BaseWizardLauncherFactory::profileWrapper() const
{
    return mProfileWrapper.get();
}

IColorTransform* BaseWizardLauncherFactory::colorTransform() const
{
    // Returns null until initSharedObjects has run. The display getters below likewise return null
    // before initDisplayObjects.
    return mShared ? mShared->colorTransform.get() : nullptr;
}

QtWrapper* BaseWizardLauncherFactory::qtWrapper() const
{
    return mShared ? mShared->qtWrapper.get() : nullptr;
}

WindowPositionModel* BaseWizardLauncherFactory::windowPosition() const
{
    return mShared ? mShared->windowPosition.get() : nullptr;
}

IDeviceDialModel* BaseWizardLauncherFactory::dialModel() const
{
    return mDisplay ? mDisplay->dialModel.get() : nullptr;
}

IDisplayUtility* BaseWizardLauncherFactory::displayUtility() const
{
    return mDisplay ? mDisplay->displayUtility.get() : nullptr;
}

IDisplayProfileManager* BaseWizardLauncherFactory::displayProfileManager() const
{
    return mDisplay ? mDisplay->displayProfileManager.get() : nullptr;
}

ScreenPatchesPainter* BaseWizardLauncherFactory::patchPainter() const
{
    return mDisplay ? mDisplay->patchPainter.get() : nullptr;
}

IPatchesMeasurementModel* BaseWizardLauncherFactory::patchesMeasurement() const
{
    return mDisplay ? mDisplay->patchesMeasurement.get() : nullptr;
}

IPreCalConstrastModel* BaseWizardLauncherFactory::preCalContrast() const
{
    return mDisplay ? mDisplay->preCalContrast.get() : nullptr;
}

IPreCalBrightness* BaseWizardLauncherFactory::preCalBrightness() const
{
    return mDisplay ? mDisplay->preCalBrightness.get() : nullptr;
}

QuitDisplayHandler* BaseWizardLauncherFactory::quitHandler() const
{
    return mDisplay ? mDisplay->quitHandler.get() : nullptr;
}
