/*
 * Resets the per-run fields; selection, branch position, name, profile date and deviceSupported
 * keep their values.
 */
#include "BaseWizardBranchData.h"

BaseWizardBranchData::~BaseWizardBranchData() = default;

void BaseWizardBranchData::reset()
{
    branchActive = false;
    stepIndex = -1;
    stepCount = -1;
    reminderDays = -1;
    deviceName = QStringLiteral("");
    profileFileName = QStringLiteral("");
    profilePath = QStringLiteral("");
}
