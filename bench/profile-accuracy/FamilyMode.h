#pragma once

#include <QStringList>

// profile-accuracy family display|printer [--members N] [--seed S] [--samples N] [--dark N] [--each]
//                          [--only K] [--worst N] [--crosstalk X]
// Profiles N members (20 by default) drawn at random from the display or printer family of the given seed
// (1 by default) through the program's path and prints, one "name value" a line, the worst and the median
// over the members of every figure the display or printer mode prints (worst_NAME, worst_NAME_member,
// median_NAME); --each adds every member's figures and description, --worst N (with --each) the device
// values of each display's N worst colours, --only K profiles member K alone,
// --crosstalk X draws the displays' crosstalk up to X (0.08) and leaves the rest as drawn. Displays are
// compared over
// --samples colours uniform in device RGB (10,000) and --dark more below L* 30 (5,000); printers over
// --samples device values within the printer's ink limit. Returns the exit code.
int runFamilyMode(const QStringList& arguments);
