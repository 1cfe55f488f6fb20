/*
 * Builds the photo edition's main window on top of the monitor launcher's window and titles it
 * with the application name set on QCoreApplication.
 */
#include "PhotoMenuLauncherView.h"

#include <QCoreApplication>

PhotoMenuLauncherView::PhotoMenuLauncherView(IBrondoDriver* driver, IUtilities& utilities,
                                             IBrondoSettings* settings,
                                             MonitorCalibrationLauncherModel* model, QWidget* parent)
    : MonitorCalibrationLauncherView(driver, utilities, settings, model, parent)
{
    setWindowTitle(QCoreApplication::applicationName());
}
