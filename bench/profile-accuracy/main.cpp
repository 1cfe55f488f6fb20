// profile-accuracy: how well the profiles the program builds reproduce the device they measured.
//   profile-accuracy display [--lab FILE.json | --truth FILE.icc] [--samples N] [--dark N] [--seed S]
//                            [--v2] [--no-check] [--ramp] [--cgats OUT.ti3] [--out PROFILE.icc]
//     --no-check leaves out the check round (the shadow greys read again with the calibration loaded);
//     --ramp prints the calibrated grey scale's gamma error at every step
//   profile-accuracy printer [--lab FILE.json | --truth FILE.icc] [--samples N] [--seed S]
//                            [--cgats OUT.ti3] [--out PROFILE.icc]
//   profile-accuracy truths FOLDER      writes the bench's own display truths (RGB profiles, lab files)
//   profile-accuracy family display|printer [--members N] [--seed S] [--samples N] [--dark N] [--each]
//       [--only K] [--worst N] [--crosstalk X]
//     profiles N displays or printers drawn at random from a wide family; worst and median of each figure
#include "DisplayAccuracy.h"
#include "FamilyMode.h"
#include "PrinterMode.h"
#include "TruthProfiles.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Headless unless told otherwise: the bench never shows anything.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("Varnholt"));
    application.setApplicationName(QStringLiteral("profile-accuracy"));
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    const QString mode = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (mode == QLatin1String("display")) {
        return runDisplayAccuracy(arguments);
    }
    if (mode == QLatin1String("printer")) {
        return runPrinterMode(arguments);
    }
    if (mode == QLatin1String("family")) {
        return runFamilyMode(arguments);
    }
    if (mode == QLatin1String("truths") && arguments.size() == 1) {
        return writeTruthProfiles(arguments.first());
    }
    QTextStream(stderr)
        << "usage: profile-accuracy display [--lab FILE.json | --truth FILE.icc] [--samples N] [--dark N]"
           " [--seed S] [--v2] [--no-check] [--ramp] [--cgats OUT.ti3] [--out PROFILE.icc]\n"
           "       profile-accuracy printer [--lab FILE.json | --truth FILE.icc] [--samples N]"
           " [--seed S] [--cgats OUT.ti3] [--out PROFILE.icc]\n"
           "       profile-accuracy truths FOLDER\n"
           "       profile-accuracy family display|printer [--members N] [--seed S] [--samples N]"
           " [--dark N] [--each] [--only K] [--worst N] [--crosstalk X]\n";
    return 2;
}
