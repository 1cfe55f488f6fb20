#pragma once

#include "PrinterMath.h"

namespace oculane_printer {

// How much black a CMYK separation aims for, as the black-generation object describes it. The aim
// grows with the colour's darkness (0 at the paper, 1 at the printer's deepest black) from the
// black start on, and fades with chroma; the separation reproduces the colour exactly and, among
// the ink mixes that do, takes the one whose black is closest to the aim.
class BlackGenerationRule
{
public:
    enum Method
    {
        GreyComponentReplacement = 0,
        UnderColourRemoval = 1
    };

    // The library's default total ink limit of CMYK profiles, in percent.
    static constexpr int kDefaultTotalInkLimit = 300;

    BlackGenerationRule() = default;
    // Arguments as ZqBlackGenerationCreate takes them; out-of-range values are refused by the caller.
    BlackGenerationRule(int method, int level, double blackStart, int blackWidth, int underColourAddition,
                        int totalInkLimit, int blackInkLimit);

    static bool isValid(int method, int level, double blackStart, int blackWidth, int underColourAddition,
                        int totalInkLimit, int blackInkLimit);

    // Black aim (0-1) of a PCS Lab colour on a printer whose deepest black has lightness blackL.
    double aim(const Triple& lab, double blackL) const;

    // Total ink limit in percent (the default when none was given) and the black ink limit (0-1).
    int totalInkLimit() const;
    double blackInkLimit() const;

    int method() const { return mMethod; }
    int level() const { return mLevel; }
    double blackStart() const { return mBlackStart; }
    int blackWidth() const { return mBlackWidth; }
    int underColourAddition() const { return mUnderColourAddition; }
    int requestedTotalInkLimit() const { return mTotalInkLimit; }
    int requestedBlackInkLimit() const { return mBlackInkLimit; }

private:
    int mMethod = GreyComponentReplacement;
    int mLevel = 1;
    double mBlackStart = -1.0;
    int mBlackWidth = 0;
    int mUnderColourAddition = 0;
    int mTotalInkLimit = -1;
    int mBlackInkLimit = -1;
};

} // namespace oculane_printer
