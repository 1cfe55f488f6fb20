#pragma once

#include <QStringList>

// profile-accuracy display [--lab FILE.json | --truth FILE.icc] [--samples N] [--seed S] [--v2]
//                          [--cgats OUT.ti3] [--out PROFILE.icc]
// Builds a display profile through the program's own path (parameters, display-profile object, the two
// patch sets measured on the truth, build, save; version 4, or 2 with --v2) and prints how well it
// reproduces the truth, one "name value" a line: CIEDE2000 mean, 95th percentile and maximum over random
// colours (10,000 by default) through the lookup tables and through the matrix/TRC tags, the calibrated
// white against the target, and the grey scale's worst local gamma against the target's above 2 %.
// Returns the exit code.
int runDisplayAccuracy(const QStringList& arguments);
