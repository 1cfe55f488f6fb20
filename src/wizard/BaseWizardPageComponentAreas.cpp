/*
 * Compares areas by the widget pointers they hold, not by the widgets' contents, so two copies
 * taken from the same window compare equal.
 */
#include "BaseWizardPageComponentAreas.h"

BaseWizardPageComponentAreas::~BaseWizardPageComponentAreas() = default;

bool BaseWizardPageComponentAreas::operator==(const BaseWizardPageComponentAreas& other) const
{
    return footerArea == other.footerArea && headerArea == other.headerArea &&
           pageListArea == other.pageListArea && headerDevicePicture == other.headerDevicePicture &&
           branchPageArea == other.branchPageArea && launcherView == other.launcherView &&
           stackedWidget == other.stackedWidget;
}
