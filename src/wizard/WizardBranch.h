#pragma once

#include <QMetaType>

// The branch a controller runs.
enum WizardBranch
{
    DisplayBranch = 1,
    PrinterBranch = 3,
    DisplayAndPrinterBranch = 6
};

Q_DECLARE_METATYPE(WizardBranch)
