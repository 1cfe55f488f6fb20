#include "DeviceCalibrationPageBuilder.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BrondoCalibrationThread.h"
#include "DeviceCalibrationPageModel.h"
#include "DeviceCalibrationPagePresenter.h"
#include "DeviceCalibrationPageView.h"
#include "WizardPageLauncher.h"

#include <memory>

WizardPageLauncher*
DeviceCalibrationPageBuilder::build(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& branchData,
                                    IBrondoDriver& driver, IBrondoSettings* settings, IUtilities* utilities,
                                    IDeviceCalibrationPageModelImpl* pageModelImpl,
                                    IDeviceDialModel* dialModel, IDeviceCalibrationPageView* view)
{
    if (!view)
        view = new DeviceCalibrationPageView(areas);
    auto* baseModel = new BaseWizardPageModel(branchData);
    auto* basePresenter = new BaseWizardPagePresenter(baseModel, view);
    auto* calibrationThread = new BrondoCalibrationThread(driver);
    auto* model = new DeviceCalibrationPageModel(baseModel, branchData, driver, *calibrationThread, settings,
                                                 pageModelImpl, dialModel, utilities);
    auto* presenter = new DeviceCalibrationPagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, branchData);
    // Released after the page's own objects: the model is gone before its worker. A tree released while a
    // calibration start runs lets the worker finish and go on its own rather than wait for it.
    node->keepWithPage(basePresenter);
    node->keepWithPage(baseModel);
    node->keepWithPage(
        new std::unique_ptr<BrondoCalibrationThread, BrondoCalibrationThread::Release>(calibrationThread));
    return node;
}
