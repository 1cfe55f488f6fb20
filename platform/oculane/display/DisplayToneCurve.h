#pragma once

// A display channel's tone response: drive 0-1 to relative light 0-1, increasing, through 0 and 1.

#include <algorithm>
#include <utility>
#include <vector>

namespace oculane_display {

class ToneCurve
{
public:
    // The identity.
    ToneCurve();

    // The curve through samples (drive, light); (0, 0) and (1, 1) are its ends whatever the samples say.
    // Between samples it is a monotone cubic in the domain light^(1/gamma), gamma fitted to the samples,
    // so that power-like responses interpolate almost exactly. Below the lowest sample it follows the
    // power law of the two lowest samples: straight for a display with a linear toe near black.
    static ToneCurve fromSamples(std::vector<std::pair<double, double>> samples);

    double operator()(double drive) const;
    // The drive that gives light (the smallest one where the curve is flat). Needs the table.
    double inverse(double light) const;
    double exponent() const { return mExponent; }

    // Samples the curve densely: evaluation then reads the table, and inverse works. A curve is
    // evaluated exactly (and slower) until then.
    void tabulate();
    // Maps the tabulated curve's light through map (light 0-1 to light 0-1), keeping black, full light
    // and the curve's rise. Needs the table.
    template <typename Map>
    void remap(Map map)
    {
        for (std::size_t i = 1; i + 1 < mTable.size(); ++i) {
            mTable[i] = std::clamp(std::max(map(mTable[i]), mTable[i - 1]), 0.0, 1.0);
        }
    }

private:
    static constexpr int kTableSize = 1025;
    double exact(double drive) const;

    std::vector<double> mX;     // knots: drive
    std::vector<double> mU;     // knots: light^(1/exponent)
    std::vector<double> mSlope; // of u at the knots
    std::vector<double> mTable; // light at drive i / (kTableSize - 1), once tabulated
    double mExponent = 1.0;
    // The toe below the lowest sample: light = mToeLight * (drive / mToeDrive)^mToeExponent.
    double mToeDrive = 0.0;
    double mToeLight = 0.0;
    double mToeExponent = 1.0;
};

} // namespace oculane_display
