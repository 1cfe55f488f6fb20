/*
 * Builds the characterisation in a fixed order: model fit, paper white, forward table in
 * paper-relative Lab, ink bounds, gamut, then the separation, which points into the table and rule
 * held here. Relative and absolute Lab differ by a per-component XYZ scaling between the paper
 * white and D50, so the paper itself becomes L 100, a = b = 0.
 */
#include "PrinterCharacterization.h"

#include <algorithm>

namespace oculane_printer {

Triple PrinterCharacterization::relativeLab(const Triple& absoluteLab) const
{
    Triple xyz = xyzFromLab(absoluteLab);
    for (int c = 0; c < 3; ++c) {
        xyz[static_cast<std::size_t>(c)] *=
            kD50[static_cast<std::size_t>(c)] / mPaperXyz[static_cast<std::size_t>(c)];
    }
    return labFromXyz(xyz);
}

Triple PrinterCharacterization::absoluteLab(const Triple& relative) const
{
    Triple xyz = xyzFromLab(relative);
    for (int c = 0; c < 3; ++c) {
        xyz[static_cast<std::size_t>(c)] *=
            mPaperXyz[static_cast<std::size_t>(c)] / kD50[static_cast<std::size_t>(c)];
    }
    return labFromXyz(xyz);
}

bool PrinterCharacterization::build(int channels, const std::vector<PrinterSample>& samples,
                                    const BlackGenerationRule& rule, int forwardGridPoints)
{
    // The old separation refers to the table and rule about to be rebuilt, so it is dropped first.
    // When the fit fails it stays empty, and separation() must not be called.
    mSeparation.reset();
    mChannels = channels;
    mRule = rule;
    if (!mModel.fit(channels, samples)) {
        return false;
    }
    const Device paper{};
    mPaperXyz = xyzFromLab(mModel.lab(paper.data()));
    for (double& value : mPaperXyz) {
        // The floor keeps relativeLab() from dividing by zero.
        value = std::max(value, 1e-3);
    }
    // This must run before the table is built, because labAtNode() reads the grid size and the
    // correction's node values prepared here.
    mModel.prepareGrid(forwardGridPoints);
    mTable.build(
        channels, forwardGridPoints,
        [this](const int* node, const double*) { return relativeLab(mModel.labAtNode(node)); },
        [this](int channel, double coverage) { return mModel.curve(channel).value(coverage); });

    if (channels == 4) {
        // Never more ink than the charts printed: the model knows nothing beyond it.
        double printed = 0.0;
        for (const PrinterSample& sample : samples) {
            printed = std::max(printed, sample.coverage[0] + sample.coverage[1] + sample.coverage[2] +
                                            sample.coverage[3]);
        }
        // Example: a 300 % rule and charts printed up to 280 % give 2.8, held at 2.7995. The floor
        // of 1.0 always leaves one solid ink printable.
        const double limit = std::min(rule.totalInkLimit() / 100.0, printed);
        // Held a hair under the limit, so that rounding the table's 16-bit values never crosses it.
        mBounds = InkBounds(4, std::max(limit - 0.0005, 1.0), rule.blackInkLimit());
    } else {
        // A limit equal to the channel count means no total limit, so hasTotalLimit() is false.
        mBounds = InkBounds(channels, channels);
    }
    // The separation takes the gamut's black lightness, so the gamut is built first.
    mGamut.build(mTable, mBounds);
    mSeparation = std::make_unique<PrinterSeparation>(mTable, mBounds, channels == 4 ? &mRule : nullptr,
                                                      mGamut.blackLightness());
    return true;
}

} // namespace oculane_printer
