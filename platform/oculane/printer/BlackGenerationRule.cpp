/*
 * Decides how much black ink a separation should aim for, and checks the settings that shape that
 * aim. The aim starts from the level's row in kLevels. The black start and the chroma at which the
 * aim reaches zero can be replaced by the stored settings. The lightness is turned into a darkness
 * relative to the printer's deepest black, and the part of it past the start is raised to the
 * level's exponent. The result is then reduced by chroma and by under-colour addition, and capped
 * at the black ink limit.
 */
#include "BlackGenerationRule.h"

#include <algorithm>
#include <cmath>

namespace oculane_printer {

namespace {

// Per level: darkness where black starts, the curve's exponent, and the chroma at which the aim
// reaches zero.
struct LevelShape
{
    double start;
    double exponent;
    double chroma;
};

// Indexed by level 0 to 3; aim clamps the stored level into that range before reading a row.
constexpr LevelShape kLevels[] = {
    {0.40, 1.4, 35.0},  // light
    {0.20, 1.1, 60.0},  // medium
    {0.08, 1.0, 90.0},  // heavy
    {0.00, 0.8, 200.0}, // maximum
};

// Returns 0 up to edge0, 1 from edge1 on, and a cubic ease in between; for example
// smoothstep(0.85, 1.0, 0.925) gives t = 0.5 and a result of 0.5. edge1 must differ from edge0.
double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

BlackGenerationRule::BlackGenerationRule(int method, int level, double blackStart, int blackWidth,
                                         int underColourAddition, int totalInkLimit, int blackInkLimit)
    : mMethod(method), mLevel(level), mBlackStart(blackStart), mBlackWidth(blackWidth),
      mUnderColourAddition(underColourAddition), mTotalInkLimit(totalInkLimit), mBlackInkLimit(blackInkLimit)
{
}

bool BlackGenerationRule::isValid(int method, int level, double blackStart, int blackWidth,
                                  int underColourAddition, int totalInkLimit, int blackInkLimit)
{
    const bool startOk = std::isfinite(blackStart) && blackStart < 1.0; // negative: the level's own
    const bool totalOk = totalInkLimit == -1 || (totalInkLimit >= 100 && totalInkLimit <= 400);
    const bool blackOk = blackInkLimit == -1 || (blackInkLimit >= 0 && blackInkLimit <= 100);
    // A value of -1 for either ink limit means "no request"; any other value outside the listed
    // ranges fails the check.
    return (method == GreyComponentReplacement || method == UnderColourRemoval) && level >= 0 && level <= 3 &&
           startOk && blackWidth >= 0 && blackWidth <= 100 && underColourAddition >= 0 &&
           underColourAddition <= 100 && totalOk && blackOk;
}

int BlackGenerationRule::totalInkLimit() const
{
    // Any stored value of 0 or below, such as -1, falls back to the default of 300 percent.
    return mTotalInkLimit > 0 ? mTotalInkLimit : kDefaultTotalInkLimit;
}

double BlackGenerationRule::blackInkLimit() const
{
    // Converts percent to a fraction, so 80 becomes 0.8; a negative stored value means no cap,
    // that is 1.0.
    return mBlackInkLimit >= 0 ? mBlackInkLimit / 100.0 : 1.0;
}

double BlackGenerationRule::aim(const Triple& lab, double blackL) const
{
    const LevelShape& shape = kLevels[std::clamp(mLevel, 0, 3)];
    const double start = mBlackStart >= 0.0 ? mBlackStart : shape.start;
    double chromaZero = shape.chroma;
    if (mBlackWidth > 0) {
        // A nonzero black width replaces the level's chroma: a width of 30 makes the aim fade to
        // zero at chroma 60.
        chromaZero = 2.0 * mBlackWidth;
    }
    if (mMethod == UnderColourRemoval) {
        // Under-colour removal keeps black to near-neutral colours, fading it out by chroma 15 at
        // most.
        chromaZero = std::min(chromaZero, 15.0);
    }
    // Darkness is 0 at L* 100 and 1 at the printer's black; for L* 50 and blackL 10 it is 50/90 =
    // 0.556. The max keeps the divisor at least 1 when blackL is 99 or more.
    const double darkness = clamp01((100.0 - lab[0]) / std::max(100.0 - blackL, 1.0));
    if (darkness <= start) {
        return 0.0;
    }
    // With level 1 (start 0.2, exponent 1.1) and darkness 0.556: (0.356/0.8)^1.1 = 0.444^1.1,
    // which is about 0.41.
    double aim = std::pow((darkness - start) / (1.0 - start), shape.exponent);
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    // Falls linearly to zero at chromaZero; a chroma of 30 against 60 halves the aim, from 0.41 to
    // about 0.205.
    aim *= std::max(0.0, 1.0 - chroma / chromaZero);
    // Under-colour addition gives the deepest shadows back to the coloured inks.
    aim *= 1.0 - mUnderColourAddition / 100.0 * smoothstep(0.85, 1.0, darkness);
    return std::min(aim, blackInkLimit());
}

} // namespace oculane_printer
