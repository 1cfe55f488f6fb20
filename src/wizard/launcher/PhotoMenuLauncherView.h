#pragma once

#include "MonitorCalibrationLauncherView.h"

// The main window of the photo edition, titled with the application's name.
class PhotoMenuLauncherView : public MonitorCalibrationLauncherView
{
    Q_OBJECT

public:
    PhotoMenuLauncherView(IBrondoDriver* driver, IUtilities& utilities, IBrondoSettings* settings,
                          MonitorCalibrationLauncherModel* model, QWidget* parent = nullptr);
};
