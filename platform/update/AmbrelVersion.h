#pragma once

#include <QString>

// Version texts "major.minor.build.revision" compared part by part as numbers.
class AmbrelVersion
{
public:
    AmbrelVersion() = delete;

    // -1 when a is older than b, 0 when equal, 1 when newer. Missing or non-numeric parts
    // count 0 and parts after the fourth are ignored, so "1.2" equals "1.2.0.0".
    static int compare(const QString& a, const QString& b);
};
