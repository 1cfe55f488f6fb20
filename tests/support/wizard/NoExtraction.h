#pragma once

#include "IProfileDataExtraction.h"

// A profile data extraction that finds nothing, for display objects that need one.
class NoExtraction : public IProfileDataExtraction
{
public:
    QList<PatchInfo> getInkPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const&, bool) override { return {}; }
    QList<PatchInfo> extractMeasuredData(QString const&, bool) override { return {}; }
    bool extractVideoLuts(QString const&, QVector<unsigned short>&) override { return false; }
};
