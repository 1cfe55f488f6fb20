#pragma once

#include <QString>

// The older, simpler display entry of the display enumeration.
struct DisplayInfo
{
    QString name;
    QString displayName;
    bool flag = true;
    quint32 displayId = 0;
    bool secondFlag = false;
    int value = -1;
};
