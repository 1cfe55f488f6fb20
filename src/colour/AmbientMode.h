#pragma once

// How a display's target luminance is chosen; stored in records as an integer.
enum AmbientMode : int
{
    AMBIENT_MODE_FIXED_LUMINANCE = 0,
    AMBIENT_MODE_FROM_AMBIENT_LIGHT = 1
};
