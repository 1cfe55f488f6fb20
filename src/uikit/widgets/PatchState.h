#pragma once

#include <QMetaType>

// How far one printed patch has got: not measured yet, measured, or measured but needing attention.
enum PatchState
{
    PatchNotMeasured = 0,
    PatchMeasured = 1,
    PatchNeedsAttention = 2
};

Q_DECLARE_METATYPE(PatchState)
