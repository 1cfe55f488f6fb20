#pragma once

#include "Kelm2CalibrationStatus.h"

#include <QString>

// The OEM laptop calibration module (edition 6). Nothing in this program implements it: the trees
// pass none and the pages call it only when one is given. Every operation answers 0 on success.
class IZqLaptopIFSDKWrapper
{
public:
    // The lid state the lid query reports when the lid is closed.
    static constexpr int LID_CLOSED = 2;

    virtual ~IZqLaptopIFSDKWrapper() = default;

    // Readies the module for a measurement (when the placement page shows).
    virtual Kelm2CalibrationStatus prepareCalibration() = 0;
    // Starts the measurement once the lid is closed.
    virtual Kelm2CalibrationStatus startCalibration() = 0;
    // Reads the lid state into lidState.
    virtual Kelm2CalibrationStatus queryLidState(int& lidState) = 0;
    // Ends the module's work (on quit).
    virtual Kelm2CalibrationStatus endCalibration() = 0;
    // The display with that hardware id is the laptop's own panel.
    virtual bool isLaptopPanel(const QString& hardwareId) = 0;
};
