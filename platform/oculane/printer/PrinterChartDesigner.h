#pragma once

#include "PrinterCharacterization.h"

#include <vector>

namespace oculane_printer {

// The test charts. The first one measures what the printer model needs most: paper and every
// overprint of solid inks, a tone ramp of each ink, greys and a few spread mixes. The second one
// is chosen from a model of the first chart's measurements: the correction colours as the profile
// will separate them, then, greedily, the device values where the model is least certain (the
// variance of its residual correction, given everything measured or chosen so far) weighted by
// how badly the model predicted the measurements nearby.
class PrinterChartDesigner
{
public:
    static constexpr int kChartSize = 50; // one page: five columns of ten

    // Coverages (0-1, 0 bare paper) of the first chart, within the total ink limit (sum of
    // coverages; none for three channels when the limit is 3 or more).
    static std::vector<Device> firstChart(int channels, double inkLimit);

    // The second chart: count coverages within inkLimit, from the characterisation of the first
    // pass, its measured samples and the correction colours (PCS Lab).
    static std::vector<Device> secondChart(const PrinterCharacterization& firstPass,
                                           const std::vector<PrinterSample>& measured,
                                           const std::vector<Triple>& corrections, double inkLimit,
                                           int count);

    // Puts the patches in reading order: light and dark alternate, so that neighbours in a column
    // always differ clearly.
    static void orderForReading(std::vector<Device>& patches, const std::vector<double>& lightness);

    // A rough lightness of coverages for ordering a chart before anything was measured.
    static double roughLightness(const Device& coverage, int channels);
};

} // namespace oculane_printer
