#pragma once

#include "CalibrationMatrixEnum.h"

#include "ZqDeviceTypes.h"

#include <QMetaType>
#include <QString>

// One correction matrix of the third-generation colorimeter as the instrument reports it.
class CalibrationMatrix
{
public:
    // Stores the texts unchanged; matrixType stays 0 until setInternalKeyName.
    CalibrationMatrix(QString type = QString(), QString typeString = QString(),
                      QString calibrationSource = QString(), QString displayName = QString(),
                      QString internalKey = QString());

    // Sets the key and its generic type; a generic matrix takes the program's display name.
    void setInternalKeyName(QString key);

    // N when the key is exactly "Generic Type N" (1 to 22), else 0.
    static CalibrationMatrixEnum toEnumValue(QString key);
    // The colorimeter's screen measure mode for the type: burst for plasma, CRT for CRT, else LCD.
    static const __ZqString* deviceMeasurementMode(CalibrationMatrixEnum type);

    QString type;
    QString typeString;
    QString calibrationSource;
    QString displayName;
    QString internalKey;
    CalibrationMatrixEnum matrixType = CALIBRATION_MATRIX_NONE;
};

Q_DECLARE_METATYPE(CalibrationMatrix)
