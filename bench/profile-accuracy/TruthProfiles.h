#pragma once

#include <QString>

// Writes the bench's own display truths into folder. RGB display profiles: "srgb.icc" (sRGB, version 2
// without 'chad'), "adobe-rgb-like.icc" (Adobe RGB primaries, D65, gamma 2.2), "rec709.icc" (Rec. 709
// primaries, the linear toe of the inverse Rec. 709 curve, version 2 without 'chad'), "apple-rgb.icc"
// (gamma 1.8, version 2 without 'chad'), "prophoto.icc" (ROMM primaries, D50 white, linear toe) and
// "wide-gamut.icc" (wide-gamut primaries, D50 white, unequal channel gammas and a black glow); and a lab
// file "crosstalk-lab.json" (a display whose channels lose light to each other, with unequal gammas).
// Returns the exit code.
int writeTruthProfiles(const QString& folder);
