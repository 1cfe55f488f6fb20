#pragma once

// The white an ICC profile's connection space stands for.

#include <lcms2.h>

#include <array>

// The matrix that takes connection-space XYZ (D50, white Y = 1) back to the colour the device really
// shows (its own white, Y = 1): the inverse of the 'chad' tag when the profile has one, else the Bradford
// adaptation from D50 to the media white (how version 2 profiles without 'chad' state their white),
// else the identity.
std::array<double, 9> connectionToOwnWhite(cmsHPROFILE profile);

// Bradford adaptation between two whites (XYZ, only their ratios count), row-major.
std::array<double, 9> bradfordAdaptation(const std::array<double, 3>& from, const std::array<double, 3>& to);
