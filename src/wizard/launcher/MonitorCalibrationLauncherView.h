#pragma once

#include "StandardLauncherView.h"

class MonitorCalibrationLauncherModel;

// The display launcher's main window; its title follows the edition.
class MonitorCalibrationLauncherView : public StandardLauncherView
{
    Q_OBJECT

public:
    MonitorCalibrationLauncherView(IBrondoDriver* driver, IUtilities& utilities, IBrondoSettings* settings,
                                   MonitorCalibrationLauncherModel* model, QWidget* parent = nullptr);
};
