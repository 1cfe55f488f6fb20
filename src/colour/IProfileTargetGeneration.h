#pragma once

#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QString>

// Printer charts: the first pass, the second pass from the measured first, spot-colour correction
// patches and the representative colours of an image.
class IProfileTargetGeneration
{
public:
    virtual ~IProfileTargetGeneration() = default;

    virtual QList<PatchInfo> getReferenceValues(int* count, bool cmyk) = 0;
    virtual QList<PatchInfo> getOptimizedReferenceValues(QList<PatchInfo> firstPass, bool cmyk) = 0;
    virtual QList<PatchInfo> generateSpotColorCorrecionPatches(QString const& printerProfilePath,
                                                               QString const& labProfilePath,
                                                               QList<PatchMeasurementData> const& spots,
                                                               bool rgb, int* count) = 0;
    virtual QList<PatchMeasurementData> extractColorsFromImage(QString const& imagePath, int count) = 0;
};
