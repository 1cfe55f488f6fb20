#pragma once

#include "IWizardPageModel.h"

// The model of a chart measurement page, as its presenter calls it.
class IPrintMeasurementPageModel : public IWizardPageModel
{
public:
    ~IPrintMeasurementPageModel() override = default;

    virtual void importDataFile() = 0;
    virtual void testColumnComplete(bool pass) = 0;
    virtual void onMonitorIndex(int monitorIndex) = 0;
    virtual void onSetPatchMeasurementMode(bool isInPatchMeasurementModeValue) = 0;
};
