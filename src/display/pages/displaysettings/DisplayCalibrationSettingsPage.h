#pragma once

class BaseWizardPageComponentAreas;
class DisplayBranchData;
class DisplayCalibrationSettingsPageModel;
class DisplayCalibrationSettingsPageView;
class BaseWizardPageModel;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IPellanDriver;
class IUtilities;
class WizardPageLauncher;

// The display settings page as a node of a page tree: the common model part, this page's model, its
// view, the common presenter and this page's presenter, all owned by the node.
struct DisplayCalibrationSettingsPage
{
    WizardPageLauncher* node = nullptr;
    DisplayCalibrationSettingsPageModel* model = nullptr;
    DisplayCalibrationSettingsPageView* view = nullptr;

    static DisplayCalibrationSettingsPage build(BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                                IBrondoSettings* settings, IUtilities* utilities,
                                                IDeviceProfileRecordManager& records,
                                                IPellanDriver* pellanDriver);
    // Over a model made by the caller on parentModel; the node takes both.
    static DisplayCalibrationSettingsPage build(BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                                BaseWizardPageModel* parentModel,
                                                DisplayCalibrationSettingsPageModel* model);
    // The node alone: its view and presenters are made when the page is first needed.
    static WizardPageLauncher* buildNode(const BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                         IBrondoSettings* settings, IUtilities* utilities,
                                         IDeviceProfileRecordManager& records, IPellanDriver* pellanDriver);

private:
    // The node over the model; its view is joined to it by the presenters when it is made.
    static WizardPageLauncher* makeNode(const BaseWizardPageComponentAreas& areas, DisplayBranchData& data,
                                        BaseWizardPageModel* parentModel,
                                        DisplayCalibrationSettingsPageModel* model);
};
