#pragma once

#include "AmbientLevel.h"

#include <QMap>
#include <QObject>
#include <QString>

// The fixed table of target luminance levels and their texts.
class AmbientLevelTypes : public QObject
{
    Q_OBJECT

public:
    AmbientLevelTypes() = delete;

    // The level texts ("80" ... "140", then "Native" translated), filled on first use.
    static QMap<AmbientLevel, QString> getAmbientLevelType();
    // 80.0 to 140.0 for the levels 0 to 6; -1.0 for any other value, native included.
    static double convertToDouble(AmbientLevel level);
    // The level within 0.1 cd/m² of luminance, tried from 80 upwards; -1 when none is.
    static int convertFromDouble(double luminance);

private:
    static QMap<AmbientLevel, QString> buildAmbientLevelTypesStrings();

    static QMap<AmbientLevel, QString> ambientLevelTypeString;
};
