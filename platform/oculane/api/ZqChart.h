#pragma once

// Printer test charts: the first-pass chart, the correction colours and the optimised second-pass
// chart. Chart arrays are released with ZqReleaseChart and their count.

#include "ZqColor.h"
#include "ZqPrinterTypes.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Chart kinds.
enum
{
    kZqChartKind_CMYK = 0,
    kZqChartKind_RGB = 1
};

// The correction colours the second pass aims at (CIELab, as the profile will be asked to print
// them): neutrals from dark to light, skin tones, sky, foliage and a few saturated memory colours.
ZqColor** ZqColorCorrectionValuesLabCreate(int32_t* count, PRStatus* status);

// The second-pass chart (50 patches, device colours of the kind) from the first pass: the first
// pass's device colours and their measured CIELab, patch by patch (referenceCount of each), and the
// correction colours. CMYK aims the correction colours' black at blackGeneration (the library's
// default when null); RGB takes none. The chart's total ink stays within the first pass's largest.
ZqColor** ZqOptimizedTargetCreate(int32_t kind, ZqColor* const* corrections, int32_t correctionCount,
                                  ZqColor* const* references, ZqColor* const* measured,
                                  int32_t referenceCount, int32_t* answerCount,
                                  const ZqBlackGeneration* blackGeneration, PRStatus* status);

#ifdef __cplusplus
}

// The first-pass chart of a kind (kZqChartKind_CMYK: CMYK percentages; kZqChartKind_RGB: RGB values
// 0-255, whole numbers) within the ink limit, whose colour space must match the kind (null: none):
// 50 patches, five columns of ten in reading order. Overloads the array maker of ZqColor.h.
ZqColor** ZqChartCreate(int32_t kind, const ZqInkLimit* inkLimit, int32_t* count, PRStatus* status);
#endif
