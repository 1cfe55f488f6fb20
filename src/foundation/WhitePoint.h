#pragma once

#include <QMetaType>

// Display white-point target; the last two are a measured white given as Yxy or as XYZ.
enum WhitePoint
{
    WHITE_POINT_NATIVE = 1,
    WHITE_POINT_D50 = 2,
    WHITE_POINT_D55 = 3,
    WHITE_POINT_D65 = 4,
    WHITE_POINT_D75 = 5,
    WHITE_POINT_YXY = 6,
    WHITE_POINT_XYZ = 7
};

Q_DECLARE_METATYPE(WhitePoint)
