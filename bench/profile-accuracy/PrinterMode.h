#pragma once

#include <QStringList>

// profile-accuracy printer [--lab FILE.json | --truth FILE.icc] [--rgb] [--samples N] [--seed S]
//                          [--noise X] [--v2] [--cgats OUT.ti3] [--out PROFILE.icc]
int runPrinterMode(const QStringList& arguments);
