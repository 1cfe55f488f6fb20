#pragma once

#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QString>
#include <QVector>

// Patches from measurement files and printer profiles, and the video LUT data of a display profile.
class IProfileDataExtraction
{
public:
    virtual ~IProfileDataExtraction() = default;

    virtual QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const& path, bool xyz) = 0;
    virtual QList<PatchInfo> getInkPatchesFromFile(QString const& path, bool rgb) = 0;
    virtual QList<PatchInfo> extractMeasuredData(QString const& profilePath, bool rgb) = 0;
    virtual bool extractVideoLuts(QString const& profilePath, QVector<unsigned short>& lut) = 0;
};
