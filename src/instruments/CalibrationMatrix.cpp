/*
 * Holds the texts of one correction matrix and maps a generic-type key to its enum value and to
 * the colorimeter's screen measure mode. Registering the metatype lets the class travel in queued
 * signals and in QVariant.
 */
#include "CalibrationMatrix.h"

#include "CalibrationMatrixType.h"

#include "ZqDevice.h"

#include <utility>

namespace {
const int registeredType = qRegisterMetaType<CalibrationMatrix>("CalibrationMatrix");
} // namespace

CalibrationMatrix::CalibrationMatrix(QString type, QString typeString, QString calibrationSource,
                                     QString displayName, QString internalKey)
    : type(std::move(type)), typeString(std::move(typeString)),
      calibrationSource(std::move(calibrationSource)), displayName(std::move(displayName)),
      internalKey(std::move(internalKey))
{
    Q_UNUSED(registeredType)
}

void CalibrationMatrix::setInternalKeyName(QString key)
{
    internalKey = std::move(key);
    // Only a generic key changes the display name; any other key leaves the display name that was
    // there before, while matrixType drops back to none.
    matrixType = toEnumValue(internalKey);
    if (matrixType != CALIBRATION_MATRIX_NONE) {
        displayName = CalibrationMatrixType::getCalibrationMatrixType().value(matrixType);
    }
}

CalibrationMatrixEnum CalibrationMatrix::toEnumValue(QString key)
{
    // Example: "Generic Type 3" gives 3, but "generic type 3" or "Generic Type 03" gives none,
    // because the comparison is exact and case-sensitive.
    for (int value = 1; value <= CALIBRATION_MATRIX_GENERIC_COUNT; ++value) {
        if (key == QStringLiteral("Generic Type %1").arg(value)) {
            return static_cast<CalibrationMatrixEnum>(value);
        }
    }
    return CALIBRATION_MATRIX_NONE;
}

const __ZqString* CalibrationMatrix::deviceMeasurementMode(CalibrationMatrixEnum type)
{
    switch (type) {
    case CALIBRATION_MATRIX_PLASMA:
        return kZqDeviceq9Display3ScreenMeasureModeBurst;
    case CALIBRATION_MATRIX_CRT:
        return kZqDeviceq9Display3ScreenMeasureModeCRT;
    // Every other type, CALIBRATION_MATRIX_NONE included, takes the LCD mode.
    default:
        return kZqDeviceq9Display3ScreenMeasureModeLCD;
    }
}
