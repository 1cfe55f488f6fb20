#pragma once

#include <QString>
#include <QStringList>

#include <array>

class TruthDisplay;

// profile-accuracy display [--lab FILE.json | --truth FILE.icc] [--samples N] [--dark N] [--seed S] [--v2]
//                          [--cgats OUT.ti3] [--out PROFILE.icc]
// Builds a display profile through the program's own path (parameters, display-profile object, the two
// patch sets measured on the truth, build, save; version 4, or 2 with --v2) and prints how well it
// reproduces the truth, one "name value" a line: CIEDE2000 mean, 95th percentile and maximum over random
// colours (10,000 by default, and --dark more below L* 30) through the lookup tables and through the
// matrix/TRC tags, the calibrated white against the target, and the grey scale's worst local gamma against
// the target's above 2 %. Returns the exit code.
int runDisplayAccuracy(const QStringList& arguments);

struct DisplayRun
{
    int samples = 10000; // uniform in device RGB
    int darkSamples = 0; // uniform in device RGB among the colours below L* 30
    long long seed = -1; // of the readings' noise and the samples; -1 the truth's own
    bool version2 = false;
    bool check = true; // measure the check round
    bool ramp = false; // keep the calibrated grey scale's gamma error at every step
    int worst = 0;     // keep the device values of the worst samples of each path
    QString cgats;     // when set, the readings go there
    QString out;       // where the profile goes; empty for a temporary file
};

struct DisplayAccuracyResults
{
    struct Path
    {
        double mean = 0.0;
        double p95 = 0.0;
        double max = 0.0;
        double darkMean = 0.0;
        double darkMax = 0.0;
        double white = 0.0; // predicted white against the white shown
    };
    bool ok = false;
    QString error;
    bool lookupTables = false;
    int samples = 0;
    int darkSamples = 0;
    int patches = 0;
    std::array<Path, 2> paths; // through the lookup tables, through the matrix/TRC tags
    double whiteError = 0.0;   // calibrated white against the target
    double gammaError = 0.0;   // worst local gamma of the calibrated grey scale against the target's
    int gammaWorstAt = 0;
    double buildMs = 0.0;
    QStringList ramp; // the --ramp and --worst lines
};

// The program's display path run against truth (left with its video LUT reset) and the profile compared
// with it.
DisplayAccuracyResults evaluateDisplay(TruthDisplay& truth, const DisplayRun& run);
QString formatDisplayAccuracy(const DisplayAccuracyResults& results);
