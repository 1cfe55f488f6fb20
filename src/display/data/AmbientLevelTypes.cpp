/*
 * Maps the seven numeric luminance levels to and from cd/m², with level n standing for 80 + 10·n.
 * It also keeps their display texts in a static map built on first request.
 */
#include "AmbientLevelTypes.h"

#include <cmath>

QMap<AmbientLevel, QString> AmbientLevelTypes::ambientLevelTypeString;

namespace {

constexpr double LOWEST_LEVEL = 80.0;
constexpr double LEVEL_STEP = 10.0;
// Closer than a tenth as the decimal numbers read: 120.1 is a tenth away from 120, not closer, though its
// binary difference comes out a hair below 0.1.
constexpr double LEVEL_TOLERANCE = 0.1 - 1e-9;

} // namespace

QMap<AmbientLevel, QString> AmbientLevelTypes::getAmbientLevelType()
{
    // The map is built once. "Native" keeps the translation in force at that first call.
    if (ambientLevelTypeString.isEmpty())
        ambientLevelTypeString = buildAmbientLevelTypesStrings();
    return ambientLevelTypeString;
}

QMap<AmbientLevel, QString> AmbientLevelTypes::buildAmbientLevelTypesStrings()
{
    QMap<AmbientLevel, QString> table;
    for (int level = AMBIENT_LEVEL_80; level <= AMBIENT_LEVEL_140; ++level)
        table.insert(AmbientLevel(level), QString::number(int(LOWEST_LEVEL + LEVEL_STEP * level)));
    table.insert(AMBIENT_LEVEL_NATIVE, tr("Native"));
    return table;
}

double AmbientLevelTypes::convertToDouble(AmbientLevel level)
{
    if (level < AMBIENT_LEVEL_80 || level > AMBIENT_LEVEL_140)
        return -1.0;
    return LOWEST_LEVEL + LEVEL_STEP * level;
}

int AmbientLevelTypes::convertFromDouble(double luminance)
{
    for (int level = AMBIENT_LEVEL_80; level <= AMBIENT_LEVEL_140; ++level) {
        // For example, 110.05 matches level 3, while 115.0 matches no level and gives -1.
        if (std::fabs(luminance - (LOWEST_LEVEL + LEVEL_STEP * level)) < LEVEL_TOLERANCE)
            return level;
    }
    return -1;
}
