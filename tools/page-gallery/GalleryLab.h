#pragma once

#include "BrondoDriver.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "VirtualLab.h"

#include <functional>
#include <memory>

// The lab, the driver and the branch state one tree's page runs on; released with the tree.
struct InstrumentRig
{
    std::unique_ptr<VirtualLab> lab;
    std::unique_ptr<BrondoDriver> driver;
    PrinterBranchData printerData;
    PrinterDialModel dialModel;

    ~InstrumentRig()
    {
        driver.reset();
        lab.reset();
    }
};

// Runs the event loop until the condition holds; false when it did not within the time.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 3000);
// The lab without noise and its spectrophotometer behind the program's driver, connected.
std::unique_ptr<VirtualLab> makeLab();
InstrumentRig* makeSpectrophotometerRig();
void calibrate(InstrumentRig& rig);
void turnDial(InstrumentRig& rig, int position);
