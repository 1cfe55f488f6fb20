#pragma once

#include <QByteArray>

// The smallest file the display services take for a profile: a 128-byte header with the 'acsp'
// signature and its size; the services do not look further.
inline QByteArray minimalIcc(char marker = 'x')
{
    QByteArray data(132, '\0');
    data[3] = char(132);
    data[36] = 'a';
    data[37] = 'c';
    data[38] = 's';
    data[39] = 'p';
    data[131] = marker;
    return data;
}
