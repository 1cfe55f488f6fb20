#pragma once

#include "PatchMeasurementData.h"

#include <QList>
#include <QString>

// Turns a CxF2 document into the list of its Lab colours.
class ICXF2Parser
{
public:
    virtual ~ICXF2Parser() = default;

    // Throws Exception* when the document cannot be parsed.
    virtual QList<PatchMeasurementData> extractLabValue(QString path) = 0;
    virtual QList<PatchMeasurementData> extractLabValue(const char* data, int length) = 0;
};
