#pragma once

#include <QString>

// Writes the bench's own RGB display truths into folder: "adobe-rgb-like.icc" (Adobe RGB primaries, D65,
// gamma 2.2) and "wide-gamut.icc" (wide-gamut primaries, D50 white, unequal channel gammas and a black
// glow). Returns the exit code.
int writeTruthProfiles(const QString& folder);
