#pragma once

#include "ICXF2Parser.h"

namespace oculane_cxf2 {
struct Color;
}

// Lab colours of the first colour set of the first palette of a CxF2 document.
class CXF2Parser : public ICXF2Parser
{
public:
    QList<PatchMeasurementData> extractLabValue(QString path) override;
    QList<PatchMeasurementData> extractLabValue(const char* data, int length) override;

    // The text of a reader error code; empty for 0.
    static QString convertElmxErrorToString(int error);
    // The index of the colour's first CIELab entry, -1 without one.
    static int getLabColorSpaceIndex(oculane_cxf2::Color const& color);
};
