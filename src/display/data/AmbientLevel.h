#pragma once

// Target luminance levels offered for manual luminance: 80 to 140 cd/m² in steps of 10, then native.
enum AmbientLevel : int
{
    AMBIENT_LEVEL_80 = 0,
    AMBIENT_LEVEL_90 = 1,
    AMBIENT_LEVEL_100 = 2,
    AMBIENT_LEVEL_110 = 3,
    AMBIENT_LEVEL_120 = 4,
    AMBIENT_LEVEL_130 = 5,
    AMBIENT_LEVEL_140 = 6,
    AMBIENT_LEVEL_NATIVE = 7
};
