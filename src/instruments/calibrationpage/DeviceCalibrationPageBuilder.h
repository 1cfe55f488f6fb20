#pragma once

#include "BaseWizardBranchData.h"
#include "BaseWizardPageComponentAreas.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IDeviceCalibrationPageModelImpl.h"
#include "IDeviceCalibrationPageView.h"
#include "IDeviceDialModel.h"
#include "IUtilities.h"

class WizardPageLauncher;

// Builds one instrument-calibration page the way the page factory composes it: a common page model
// and presenter for Back and Next, a calibration worker over the driver, the page model over the
// branch's strategy (which it owns) and dial model (which it does not), the page presenter, and the
// node holding them all.
class DeviceCalibrationPageBuilder
{
public:
    // A null view: the page's own view is made on the areas when the page is first needed.
    static WizardPageLauncher* build(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& branchData,
                                     IBrondoDriver& driver, IBrondoSettings* settings, IUtilities* utilities,
                                     IDeviceCalibrationPageModelImpl* pageModelImpl,
                                     IDeviceDialModel* dialModel, IDeviceCalibrationPageView* view = nullptr);
};
