#pragma once

#include "CalibrationMatrix.h"

#include <QList>
#include <QMetaType>
#include <QString>

// The matrices the colorimeter reports, in its order. A look-up answers the first matrix whose field
// equals the searched text ignoring case; failing that, the first whose field contains it; -1 for none.
class CalibrationMatrixList
{
public:
    int findIndexFromType(QString text) const;
    int findIndexFromName(QString text) const;
    bool containCalibrationWithName(QString text) const;
    void addMatrix(CalibrationMatrix matrix);

    QList<CalibrationMatrix> matrices;
};

Q_DECLARE_METATYPE(CalibrationMatrixList)
