#pragma once

#include <QString>

// "path/to/file.cpp:line" of the place it is written, as the logs take it.
#define INSTRUMENTS_SOURCE_LOCATION                                                                          \
    (QString::fromLatin1(__FILE__) + QLatin1Char(':') + QString::number(__LINE__))
