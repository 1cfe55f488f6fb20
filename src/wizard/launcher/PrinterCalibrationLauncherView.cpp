/*
 * Builds the printer launcher's main window on the standard launcher window, which sets up the
 * form, menus and dialogs, and then gives it a fixed title.
 */
#include "PrinterCalibrationLauncherView.h"

#include "PrinterCalibrationLauncherModel.h"

PrinterCalibrationLauncherView::PrinterCalibrationLauncherView(IBrondoDriver* driver, IUtilities& utilities,
                                                               IBrondoSettings* settings,
                                                               PrinterCalibrationLauncherModel* model,
                                                               QWidget* parent)
    : StandardLauncherView(driver, utilities, settings, model, parent)
{
    setWindowTitle(QStringLiteral("Profile My Printer"));
}
