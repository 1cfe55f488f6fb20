#pragma once

#include "MonitorControls.h"
#include "QuentarDDC.h"

#include <functional>

// The library's own adjustment of a monitor: patches shown and measured through `measure`, controls
// set through `controls`.
//
// Discovery reads the controls and checks that the instrument sees the screen (white clearly
// brighter than black). Pre-calibration then
//  1. lowers the contrast while near-white (230) is as bright as white (the highlights clip);
//  2. steers the RGB gains towards the target white: each round measures the white and solves, in the
//     basis of the measured primaries, how much each channel must change; the largest gain stays as
//     high as it was so that no luminance is given away;
//  3. brackets and interpolates the brightness until the white has the target luminance (1 %);
//  4. measures the white once more to report how close it came.
class MonitorCalibration
{
public:
    // Shows a patch (device values 0..255) and measures it; false when the run was cancelled.
    using Measure = std::function<bool(int red, int green, int blue, dYxy* out)>;

    MonitorCalibration(MonitorControls& controls, Measure measure);

    QuentarDDC_Status_e discover();
    QuentarDDC_Status_e precalibrate(double luminance, double whiteX, double whiteY);

    // Chromaticity distance at which the white counts as reached.
    static constexpr double WhiteTolerance = 0.0015;
    // Relative luminance difference at which the luminance counts as reached.
    static constexpr double LuminanceTolerance = 0.01;

private:
    bool measure(int red, int green, int blue, dYxy* out);
    void settle();
    QuentarDDC_Status_e adjustContrast();
    QuentarDDC_Status_e adjustWhite(double whiteX, double whiteY);
    QuentarDDC_Status_e adjustLuminance(double luminance);

    MonitorControls& mControls;
    Measure mMeasure;
    bool mFailed = false;
};
