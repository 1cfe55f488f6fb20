/*
 * Builds and caches the table from generic matrix types to translated display names, which
 * CalibrationMatrix uses when it is given a generic key.
 */
#include "CalibrationMatrixType.h"

// Stays empty until the first call of getCalibrationMatrixType. The class holds one copy of the
// table for the whole process.
QMap<CalibrationMatrixEnum, QString> CalibrationMatrixType::_calibrationMatrixMap;

// Each call builds a new map and translates the names with the language that is installed at that
// moment. The same enum values are inserted every time, so the cache below never sees a different
// set of keys.
QMap<CalibrationMatrixEnum, QString> buildCaliMatrixTypesStrings()
{
    QMap<CalibrationMatrixEnum, QString> map;
    map.insert(CALIBRATION_MATRIX_CUSTOM, QObject::tr("Custom"));
    map.insert(CALIBRATION_MATRIX_CRT, QObject::tr("CRT"));
    map.insert(CALIBRATION_MATRIX_CCFL, QObject::tr("CCFL"));
    map.insert(CALIBRATION_MATRIX_CCFL_TYPE2, QObject::tr("CCFL Type2"));
    map.insert(CALIBRATION_MATRIX_CCFL_TYPE3, QObject::tr("CCFL Type3"));
    map.insert(CALIBRATION_MATRIX_WIDE_GAMUT_CCFL, QObject::tr("Wide Gamut CCFL"));
    map.insert(CALIBRATION_MATRIX_WIDE_GAMUT_CCFL_TYPE2, QObject::tr("Wide Gamut CCFL Type2"));
    map.insert(CALIBRATION_MATRIX_WIDE_GAMUT_CCFL_TYPE3, QObject::tr("Wide Gamut CCFL Type3"));
    map.insert(CALIBRATION_MATRIX_WHITE_LED, QObject::tr("White LED"));
    map.insert(CALIBRATION_MATRIX_WHITE_LED_TYPE2, QObject::tr("White LED Type2"));
    map.insert(CALIBRATION_MATRIX_WHITE_LED_TYPE3, QObject::tr("White LED Type3"));
    map.insert(CALIBRATION_MATRIX_RGB_LED, QObject::tr("RGB LED"));
    map.insert(CALIBRATION_MATRIX_RGB_LED_TYPE2, QObject::tr("RGB LED Type2"));
    map.insert(CALIBRATION_MATRIX_RGB_LED_TYPE3, QObject::tr("RGB LED Type3"));
    map.insert(CALIBRATION_MATRIX_OLED, QObject::tr("OLED"));
    map.insert(CALIBRATION_MATRIX_AMOLED, QObject::tr("AMOLED"));
    map.insert(CALIBRATION_MATRIX_PLASMA, QObject::tr("Plasma"));
    map.insert(CALIBRATION_MATRIX_RG_PHOSPHOR, QObject::tr("RG Phosphor"));
    map.insert(CALIBRATION_MATRIX_PROJECTOR_RGB_FILTER_WHEEL, QObject::tr("Projector (RGB Filter Wheel)"));
    // The closing parenthesis is missing in the instrument's own name too.
    map.insert(CALIBRATION_MATRIX_PROJECTOR_RGBW_FILTER_WHEEL, QObject::tr("Projector (RGBW Filter Wheel"));
    map.insert(CALIBRATION_MATRIX_PROJECTOR_RGBCMY_FILTER_WHEEL,
               QObject::tr("Projector (RGBCMY Filter Wheel)"));
    map.insert(CALIBRATION_MATRIX_PROJECTOR, QObject::tr("Projector"));
    return map;
}

QMap<CalibrationMatrixEnum, QString> CalibrationMatrixType::getCalibrationMatrixType()
{
    // The map is built only while it is empty, so the names keep the translation that was in force
    // at the first call, even if the language changes later.
    if (_calibrationMatrixMap.isEmpty()) {
        _calibrationMatrixMap = buildCaliMatrixTypesStrings();
    }
    // Returned by value. QMap shares its data until a copy is changed, so a caller that edits its
    // result leaves the cache as it was.
    return _calibrationMatrixMap;
}
