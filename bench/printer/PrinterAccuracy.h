#pragma once

// Printer profiling accuracy: the program's sequence run against a printer whose truth is known
// (first chart, measured; second chart from those measurements, measured; two-pass profile), then
// the built profile compared with the truth.

#include <QString>

#include <QtGlobal>

class PrinterTruth;

struct PrinterAccuracyOptions
{
    // The truth: a lab printer (the built-in one, or the printer of a lab file), driven as CMYK or
    // through its own RGB separation; or an output ICC profile (CMYK or RGB) whose A2B is the printer.
    QString labFile;      // lab description; empty for the built-in lab
    QString truthProfile; // when set, the truth is this profile instead of the lab
    bool rgb = false;     // lab printer only: profile it as an RGB printer
    int samples = 1000;   // random device values for the comparison
    quint64 seed = 1;     // of the measurement noise and the samples
    double noise = 1.0;   // scale of the measurement noise (lab: its instrument's; ICC: 0.15 Lab per unit)
    int version = 4;      // ICC version of the built profile
    QString cgatsPath;    // when set, the measured patches of both charts are written there
    QString profilePath;  // where the profile goes; empty for a temporary file
    int inkLimit = 0;     // CMYK: total ink (percent) of the first chart and the samples; 0 the defaults
};

struct PrinterAccuracyResults
{
    bool ok = false;
    QString error;
    int patches = 0;         // patches measured (both charts)
    double meanDe2000 = 0.0; // forward: profile (A2B, absolute) against the truth
    double p95De2000 = 0.0;
    double maxDe2000 = 0.0;
    double roundTripMeanDe2000 = 0.0; // truth Lab -> profile B2A (absolute) -> truth
    double roundTripP95De2000 = 0.0;
    double roundTripMaxDe2000 = 0.0;
    bool inkLimitExceeded = false;
    double inkLimitPercent = 0.0;   // the limit the samples and the separation were held to (CMYK)
    double largestInkPercent = 0.0; // the most ink any separation gave
    double buildMs = 0.0;           // two-pass profile creation, wall clock, one thread
    double buildCpuMs = 0.0;        // the same in processor time (what a busy machine does not inflate)
    double peakMb = 0.0;            // peak resident memory of the process
};

PrinterAccuracyResults runPrinterAccuracy(const PrinterAccuracyOptions& options);
// The same against a printer the caller provides (the options' truth fields are not read).
PrinterAccuracyResults runPrinterAccuracy(const PrinterAccuracyOptions& options, PrinterTruth& truth);

// One "name value" pair a line: patches, mean_de2000, p95_de2000, max_de2000, roundtrip_mean_de2000,
// ink_limit_exceeded, build_ms, peak_mb (then the extra round-trip and ink figures).
QString formatPrinterAccuracy(const PrinterAccuracyResults& results);
