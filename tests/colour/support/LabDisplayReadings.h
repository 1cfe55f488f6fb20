#pragma once

// Readings of the virtual lab's display as its spectrophotometer takes them: the display's emission
// through its video LUT, with the instrument's noise on every band.

#include "ColourMath.h"
#include "LabDescription.h"
#include "LabNoise.h"
#include "PatchInfo.h"
#include "VirtualDisplay.h"

#include <QList>

#include <algorithm>

class LabDisplayReadings
{
public:
    explicit LabDisplayReadings(quint64 seed = 1)
        : m_description(LabDescription::defaults()), m_display(m_description.displayFor(0)), m_noise(seed)
    {
    }

    VirtualDisplay& display() { return m_display; }

    PatchMeasurementData read(const QColor& colour)
    {
        SpectralCurve radiance = m_display.emissionOfPixel(colour.rgb());
        for (int i = 0; i < CieTables::BandCount; ++i) {
            radiance[i] =
                std::max(0.0, radiance[i] * (1.0 + m_noise.gaussian(0.002)) + m_noise.gaussian(2e-7));
        }
        const CieXyz xyz = ColourMath::emissionXyz(radiance);
        PatchMeasurementData reading;
        reading.X = xyz.X;
        reading.Y = xyz.Y;
        reading.Z = xyz.Z;
        return reading;
    }

    void measure(QList<PatchInfo>& patches)
    {
        for (PatchInfo& patch : patches) {
            patch.setMeasuredColor(read(patch.color));
        }
    }

private:
    LabDescription m_description;
    VirtualDisplay m_display;
    LabNoise m_noise;
};
