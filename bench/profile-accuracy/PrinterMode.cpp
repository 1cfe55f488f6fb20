/*
 * Parses the printer mode's command line into a PrinterAccuracyOptions, runs runPrinterAccuracy on
 * it and prints the formatted results on stdout. A parse error exits with 2, a run whose results
 * are not ok exits with 1 after printing its error, and success exits with 0. Options left unset
 * take the defaults given to QCommandLineParser, so samples, seed and noise always have text to
 * convert.
 */
#include "PrinterMode.h"

#include "PrinterAccuracy.h"

#include <QCommandLineParser>

#include <cstdio>

int runPrinterMode(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption lab(QStringLiteral("lab"), QStringLiteral("Lab description (JSON)."),
                                 QStringLiteral("file"));
    const QCommandLineOption truth(QStringLiteral("truth"),
                                   QStringLiteral("Output ICC profile as the printer."),
                                   QStringLiteral("file"));
    const QCommandLineOption rgb(QStringLiteral("rgb"), QStringLiteral("Profile the lab printer as RGB."));
    const QCommandLineOption samples(QStringLiteral("samples"), QStringLiteral("Random device values."),
                                     QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Noise and sample seed."),
                                  QStringLiteral("s"), QStringLiteral("1"));
    const QCommandLineOption noise(QStringLiteral("noise"), QStringLiteral("Measurement noise scale."),
                                   QStringLiteral("x"), QStringLiteral("1"));
    const QCommandLineOption version2(QStringLiteral("v2"), QStringLiteral("Build a version 2 profile."));
    const QCommandLineOption cgats(QStringLiteral("cgats"), QStringLiteral("Write the measured patches."),
                                   QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Keep the built profile."),
                                 QStringLiteral("file"));
    parser.addOptions({lab, truth, rgb, samples, seed, noise, version2, cgats, out});
    // QCommandLineParser skips the first list entry as the program name, and main has already
    // removed both the program and the mode, so a name is put back in front; without it the first
    // real option would be ignored.
    if (!parser.parse(QStringList{QStringLiteral("profile-accuracy")} + arguments)) {
        std::fprintf(stderr, "profile-accuracy printer: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    PrinterAccuracyOptions options;
    options.labFile = parser.value(lab);
    options.truthProfile = parser.value(truth);
    options.rgb = parser.isSet(rgb);
    // The value is converted without checking it, so text that is not a number gives 0 samples.
    options.samples = parser.value(samples).toInt();
    options.seed = parser.value(seed).toULongLong();
    options.noise = parser.value(noise).toDouble();
    // The profile version is 4 unless --v2 is given.
    options.version = parser.isSet(version2) ? 2 : 4;
    options.cgatsPath = parser.value(cgats);
    options.profilePath = parser.value(out);
    const PrinterAccuracyResults results = runPrinterAccuracy(options);
    if (!results.ok) {
        std::fprintf(stderr, "profile-accuracy printer: %s\n", qPrintable(results.error));
        return 1;
    }
    std::fputs(formatPrinterAccuracy(results).toUtf8().constData(), stdout);
    return 0;
}
