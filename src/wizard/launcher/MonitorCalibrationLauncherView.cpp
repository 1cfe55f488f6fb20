/*
 * Sets the display launcher window's title by edition: four editions get the display-and-projector
 * title, Kelm2Edition has its own, and all others name the display only.
 */
#include "MonitorCalibrationLauncherView.h"

#include "IUtilities.h"
#include "MonitorCalibrationLauncherModel.h"
#include "SolutionEnum.h"

MonitorCalibrationLauncherView::MonitorCalibrationLauncherView(IBrondoDriver* driver, IUtilities& utilities,
                                                               IBrondoSettings* settings,
                                                               MonitorCalibrationLauncherModel* model,
                                                               QWidget* parent)
    : StandardLauncherView(driver, utilities, settings, model, parent)
{
    switch (utilities.getAppFlavor()) {
    case TandrelSketch:
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
        setWindowTitle(tr("Profile My Display & Projector"));
        break;
    case Kelm2Edition:
        setWindowTitle(tr("Dravik"));
        break;
    // Unknown edition values also land here.
    default:
        setWindowTitle(tr("Profile My Display"));
        break;
    }
}
