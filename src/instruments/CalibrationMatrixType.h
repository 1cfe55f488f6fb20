#pragma once

#include "CalibrationMatrixEnum.h"

#include <QMap>
#include <QObject>
#include <QString>

// A new map of the 22 generic matrix types to their translated display names.
QMap<CalibrationMatrixEnum, QString> buildCaliMatrixTypesStrings();

// The class-wide table of generic matrix types, built on first use.
class CalibrationMatrixType : public QObject
{
    Q_OBJECT

public:
    static QMap<CalibrationMatrixEnum, QString> getCalibrationMatrixType();

private:
    static QMap<CalibrationMatrixEnum, QString> _calibrationMatrixMap;
};
