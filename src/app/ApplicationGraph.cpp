#include "ApplicationGraph.h"

#include "AccessibleRole.h"
#include "BaseLauncherPresenter.h"
#include "BaseWizardPageModel.h"
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceProfileRecordWriter.h"
#include "DisplayBranchData.h"
#include "DisplayRecovery.h"
#include "LabDisplayControl.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MeasurementLogger.h"
#include "NetworkLaunchManager.h"
#include "PhotoMenuLauncherModel.h"
#include "PhotoMenuLauncherView.h"
#include "PreferencesModel.h"
#include "PreferencesView.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "QtWrapper.h"
#include "StandardLauncherView.h"
#include "Utilities.h"
#include "VirtualInstrumentWindow.h"
#include "VirtualLab.h"
#include "WelcomeScreenView.h"
#include "WindowPlacer.h"
#include "WindowPositionModel.h"
#include "WizardControllerFactory.h"
#include "ZqMeasurementSetWrapper.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

namespace {

Logger* mainLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

} // namespace

ApplicationGraph::ApplicationGraph()
{
    // Step 5: the branches' state over the settings (the first use writes the defaults of missing keys)
    // and the utilities, and the logs.
    mPrinterBranchData = std::make_unique<PrinterBranchData>();
    mSettings = BrondoSettings::getInstance();
    mUtilities = Utilities::getInstance();
    mDisplayBranchData = std::make_unique<DisplayBranchData>(mSettings, mUtilities);
    mainLog()->message(QStringLiteral("%1 %2 started")
                           .arg(QCoreApplication::applicationName(), QStringLiteral(TANDREL_VERSION)));
    IMeasurementLogger* measurementLogger =
        MeasurementLogger::getInstance(QString::fromLatin1(MISC_LOGGER_DIRECTORY));
    // The instruments compute lux from spectra through the colour layer above them.
    ZqMeasurementSetWrapper::setColorTransformFactory([] { return new ColorTransform; });

    // Step 6: the tree builders, profiling, window placement and the record store.
    mControllerFactory = std::make_unique<WizardControllerFactory>();
    mProfileSdkWrapper = std::make_unique<ProfileSDKWrapper>(measurementLogger, mUtilities);
    mQtWrapper = std::make_unique<QtWrapper>();
    mProfileUtility =
        std::make_unique<ProfileUtility>(mProfileSdkWrapper.get(), measurementLogger, mSettings, mUtilities);
    mWindowPosition = std::make_unique<WindowPositionModel>(*mQtWrapper);
    mRecordManager = std::make_unique<DeviceProfileRecordManager>(new DeviceProfileRecordWriter);

    // No instrument driver exists on this platform: the virtual lab is the instrument. Its instruments are
    // attached before the driver looks for them.
    mLab = std::make_unique<VirtualLab>();
    if (!mLab->description().refusal.isEmpty())
        mainLog()->message(QStringLiteral("Virtual lab file not used: %1").arg(mLab->description().refusal));
    // A run that died while a display was linear left it so: it gets its own profile back first.
    DisplayRecovery::restoreLeftBehind();
    // The lab's displays are the ones automatic display control sets.
    mControllerFactory->setDisplayControl(std::make_shared<LabDisplayControl>(*mLab));

    // Step 7: the instrument driver; it becomes its adapter's parent.
    mDriver = std::make_unique<BrondoDriver>(new BrondoSDKWrapper(mSettings, *mUtilities));
    mDriver->initializeDriver(mUtilities->getDeviceSupported());

    // Step 8: the launcher of the photo menu with both branches.
    mRootPageModel = std::make_unique<BaseWizardPageModel>(*mPrinterBranchData);
    mProfileFileUtility = std::make_unique<ProfileFileUtility>();
    mLauncherModel = std::make_unique<PhotoMenuLauncherModel>(
        mRootPageModel.get(), mControllerFactory.get(), *mDisplayBranchData, *mPrinterBranchData, mSettings,
        *mRecordManager, *mUtilities, *mProfileUtility, *mProfileUtility, mProfileFileUtility.get(),
        mDriver.get(), true);

    // Step 9: the main window; its preferences dialog lives in a library above the window's.
    StandardLauncherView::setPreferencesFactory(
        [](IBrondoDriver* driver, IBrondoSettings* settings, BaseWizardBranchData& branchData,
           DeviceProfileRecordManager& records, IUtilities* utilities) {
            auto* model = new PreferencesModel(driver, settings, branchData, records, utilities);
            auto* view = new PreferencesView(model, nullptr);
            return StandardLauncherView::PreferencesDialog{model, view, [view] { view->showPage(); }};
        });
    mMainWindow = std::make_unique<PhotoMenuLauncherView>(mDriver.get(), *mUtilities, mSettings,
                                                          mLauncherModel.get(), nullptr);

    // Step 10: the presenter joins model and window; the model starts the photo menu's tree on the window.
    BaseLauncherPresenter::instance()->setModelView(mLauncherModel.get(), mMainWindow.get());

    // Step 11: shown, centred on the principal monitor, and the welcome dialog above it when switched on.
    mMainWindow->showOnStartUp(*mWindowPosition);
    mainLog()->message(QStringLiteral("Main window shown"));

    // The lab's tool window stands in for the physical instrument.
    // Beside the main window, never over a page; closed, it comes back through the Help menu. Where the
    // screen has no room beside the main window, the main window moves aside, and on a small screen the
    // lab window starts folded to its dial.
    mInstrumentWindow = std::make_unique<VirtualInstrumentWindow>(*mLab);
    mInstrumentWindow->adjustSize();
    AccessibleRole::set(*mInstrumentWindow, QAccessible::Window);
    const QSize whole = mInstrumentWindow->size();
    mInstrumentWindow->setFolded(true);
    const QSize folded = mInstrumentWindow->size();
    const int size = WindowPlacer::placePair(*mMainWindow, *mInstrumentWindow, {whole, folded});
    mInstrumentWindow->setFolded(size == 1);
    // The welcome dialog opened over the main window where it stood before.
    if (QWidget* welcome = mMainWindow->welcomeView(); welcome && welcome->isVisible())
        WindowPlacer::centreOver(*welcome, *mMainWindow);
    mInstrumentWindow->show();
    VirtualInstrumentWindow* instrument = mInstrumentWindow.get();
    QAction* showInstrument = mMainWindow->helpMenu()->addAction(
        QCoreApplication::translate("ApplicationGraph", "Show &Virtual Instrument"), instrument,
        [instrument] {
            instrument->show();
            instrument->raise();
        });
    showInstrument->setObjectName(QStringLiteral("showVirtualInstrument"));
}

ApplicationGraph::~ApplicationGraph()
{
    // Trees replaced during the last events were released with deleteLater: they go now, while the window
    // whose regions hold their pages and the services they use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The controllers and their trees borrow the driver: they go first, then the driver with its adapter.
    mControllerFactory.reset();
    mDriver.reset();

    // Open presence checks are dropped without an answer.
    NetworkLaunchManager::getInstance()->terminateActiveConnections();

    mInstrumentWindow.reset();
    mMainWindow.reset();
    mLauncherModel.reset();
    mRecordManager.reset();
    mWindowPosition.reset();
    mProfileUtility.reset();
    mQtWrapper.reset();
    mDisplayBranchData.reset();
    mLab.reset();
    mPrinterBranchData.reset();
    // Nothing uses these any more; released so that the process ends with nothing left behind.
    mProfileFileUtility.reset();
    mRootPageModel.reset();
    mProfileSdkWrapper.reset();
}
