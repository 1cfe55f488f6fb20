/*
 * Declares the printer launcher window, which takes a printer launcher model in place of a generic
 * one.
 */
#pragma once

#include "StandardLauncherView.h"

class PrinterCalibrationLauncherModel;

// The printer launcher's main window.
class PrinterCalibrationLauncherView : public StandardLauncherView
{
    Q_OBJECT

public:
    PrinterCalibrationLauncherView(IBrondoDriver* driver, IUtilities& utilities, IBrondoSettings* settings,
                                   PrinterCalibrationLauncherModel* model, QWidget* parent = nullptr);
};
