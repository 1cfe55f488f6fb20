/*
 * Assembles the display settings page as a WizardPageLauncher node. Each entry point makes a
 * common BaseWizardPageModel over the branch data plus this page's model, and makeNode wraps both
 * in the node. The node gets the model at once but builds the view and both presenters only when
 * its callback runs, and it keeps the common model with the page. The build overloads also return
 * the model and the node's view in one struct, while buildNode returns the node alone.
 */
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
    page.node = makeNode(areas, data, parentModel, model);
    // dynamic_cast gives null here if the node's view is not a DisplayCalibrationSettingsPageView.
    page.view = dynamic_cast<DisplayCalibrationSettingsPageView*>(page.node->view());
    return page;
}

WizardPageLauncher*
DisplayCalibrationSettingsPage::buildNode(const BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                          IBrondoSettings* settings, IUtilities* utilities,
                                          IDeviceProfileRecordManager& records, IPellanDriver* pellanDriver)
{
    // Makes the same two models as build, but the caller gets only the node, not the model or view
    // pointers.
    auto* parentModel = new BaseWizardPageModel(data);
    return makeNode(areas, data, parentModel,
                    new DisplayCalibrationSettingsPageModel(parentModel, data, settings, utilities, records,
                                                            pellanDriver));
}

WizardPageLauncher* DisplayCalibrationSettingsPage::makeNode(const BaseWizardPageComponentAreas& areas,
                                                             DisplayBranchData& data,
                                                             BaseWizardPageModel* parentModel,
                                                             DisplayCalibrationSettingsPageModel* model)
{
    auto* node = new WizardPageLauncher(
        model,
        [areas = BaseWizardPageComponentAreas(areas), parentModel,
         model](WizardPageLauncher& made) mutable -> IWizardPageViewBase* {
            auto* view = new DisplayCalibrationSettingsPageView(areas, model);
            // A fixed object name lets QObject::findChild locate this view.
            view->setObjectName(QStringLiteral("DisplayCalibrationSettingsPage"));
            // The common presenter first: a showing reaches the common model part before this page's model.
            made.keepWithView(new BaseWizardPagePresenter(parentModel, view));
            made.setPresenter(new DisplayCalibrationSettingsPagePresenter(model, view));
            // A page of a replaced tree is hidden on its way out; the branch data then belongs to the new
            // tree.
            QObject::connect(&made, &WizardPageLauncher::sgReleased, view,
                             &DisplayCalibrationSettingsPageView::onTreeReleased);
            return view;
        },
        data);
    // The node takes the common model part, which the factory itself does not keep.
    node->keepWithPage(parentModel);
    return node;
}
