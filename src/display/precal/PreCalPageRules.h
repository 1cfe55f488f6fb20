#pragma once

#include "MonitorType.h"

#include <QString>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;

// What the manual pre-adjustment pages share: when they take part at all, and whether the instrument
// can measure the screen.
namespace PreCalPageRules {

// No "ignore the instrument" setting, a chosen display that is not the OEM display, OEM laptop or a
// projector, no stopped measurement, no successful automatic display control of a display that enables
// it, a target luminance that is not the native one, pre-calibration asked for, no failed activation.
bool preAdjustmentAllowed(IBrondoSettings* settings, const DisplayBranchData& data);

// Connected, calibrated (or calibrating) and in the measuring position: deviceReady is set and the
// instrument switched to screen measurement when needed. Otherwise deviceReady is cleared.
bool instrumentReady(IBrondoDriver* driver, DisplayBranchData& data);

// The indicator window's monitor picture: "CRT_Monitor", "LCD_Monitor", "Laptop" or none (empty).
// withLaptopModule: the OEM laptop-module LCD (type 4) shows the laptop too.
QString monitorPictureName(MonitorType type, bool withLaptopModule);

} // namespace PreCalPageRules
