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
    auto* baseModel = new BaseWizardPageModel(branchData);
    auto* calibrationThread = new BrondoCalibrationThread(driver);
    auto* model = new DeviceCalibrationPageModel(baseModel, branchData, driver, *calibrationThread, settings,
                                                 pageModelImpl, dialModel, utilities);
    // The common presenter first: a showing reaches the common model part before the page's model.
    const auto joinView = [baseModel, model](WizardPageLauncher& node, IDeviceCalibrationPageView* pageView) {
        node.keepWithView(new BaseWizardPagePresenter(baseModel, pageView));
        node.setPresenter(new DeviceCalibrationPagePresenter(model, pageView));
    };
    WizardPageLauncher* node = nullptr;
    if (view) {
        node = new WizardPageLauncher(model, view, branchData);
        joinView(*node, view);
    } else {
        node = new WizardPageLauncher(
            model,
            [areas, joinView](WizardPageLauncher& made) mutable -> IWizardPageViewBase* {
                IDeviceCalibrationPageView* pageView = new DeviceCalibrationPageView(areas);
                joinView(made, pageView);
                return pageView;
            },
            branchData);
    }
    // Released after the page's own objects: the model is gone before its worker. A tree released while a
    // calibration start runs lets the worker finish and go on its own rather than wait for it.
    node->keepWithPage(baseModel);
    node->keepWithPage(
        new std::unique_ptr<BrondoCalibrationThread, BrondoCalibrationThread::Release>(calibrationThread));
    return node;
}
