#pragma once

#include <QStringList>

// profile-accuracy display [--lab FILE.json | --truth FILE.icc] [--samples N] [--seed S] [--cgats OUT.ti3]
//                          [--out PROFILE.icc]
// Builds a display profile through the program's own path (parameters, display-profile object, the two
// patch sets measured on the truth, build, save) and prints how well it reproduces the truth, one
// "name value" a line. Returns the exit code.
int runDisplayAccuracy(const QStringList& arguments);
