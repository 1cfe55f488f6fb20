#include "DisplayCalibrationSettingsPage.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationSettingsPageModel.h"
#include "DisplayCalibrationSettingsPagePresenter.h"
#include "DisplayCalibrationSettingsPageView.h"
#include "WizardPageLauncher.h"

DisplayCalibrationSettingsPage
DisplayCalibrationSettingsPage::build(BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                      IBrondoSettings* settings, IUtilities* utilities,
                                      IDeviceProfileRecordManager& records, IPellanDriver* pellanDriver)
{
    auto* parentModel = new BaseWizardPageModel(data);
    return build(areas, data, parentModel,
                 new DisplayCalibrationSettingsPageModel(parentModel, data, settings, utilities, records,
                                                         pellanDriver));
}

DisplayCalibrationSettingsPage
DisplayCalibrationSettingsPage::build(BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                      BaseWizardPageModel* parentModel,
                                      DisplayCalibrationSettingsPageModel* model)
{
    DisplayCalibrationSettingsPage page;
    page.model = model;
    page.view = new DisplayCalibrationSettingsPageView(areas, page.model);
    page.view->setObjectName(QStringLiteral("DisplayCalibrationSettingsPage"));
    // The common presenter first: a showing reaches the common model part before this page's model.
    auto* basePresenter = new BaseWizardPagePresenter(parentModel, page.view);
    auto* presenter = new DisplayCalibrationSettingsPagePresenter(page.model, page.view);
    page.node = new WizardPageLauncher(presenter, page.model, page.view, data);
    // A page of a replaced tree is hidden on its way out; the branch data then belongs to the new tree.
    QObject::connect(page.node, &WizardPageLauncher::sgReleased, page.view,
                     &DisplayCalibrationSettingsPageView::onTreeReleased);
    page.node->keepWithPage(basePresenter);
    page.node->keepWithPage(parentModel);
    return page;
}
