#pragma once

#include <QMetaType>

// Where a printed chart column stands while the user scans the chart.
enum ColumnState
{
    ColumnWaiting = 0,
    ColumnCurrent = 1,
    ColumnFailed = 2,
    ColumnDone = 3
};

Q_DECLARE_METATYPE(ColumnState)
