#include "TruthProfiles.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <lcms2.h>

#include <cmath>

namespace {

bool save(cmsHPROFILE profile, const char* description, double luminance, const QString& path)
{
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    bool ok = cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    const cmsCIEXYZ lumi = {0.0, luminance, 0.0};
    ok = ok && cmsWriteTag(profile, cmsSigLuminanceTag, &lumi);
    ok = ok && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return ok;
}

} // namespace

int writeTruthProfiles(const QString& folder)
{
    QDir().mkpath(folder);
    QTextStream out(stdout);

    // Adobe RGB (1998)-like: its primaries, D65, gamma 563/256.
    {
        const cmsCIExyY white = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(gamma);
        const QString path = folder + QStringLiteral("/adobe-rgb-like.icc");
        if (!profile || !save(profile, "Adobe RGB-like display", 160.0, path)) {
            return 1;
        }
        out << path << '\n';
    }
    // Wide gamut: wide-gamut primaries, a D50 white the calibration must move to D65, channels of
    // different gammas with a black glow of 0.2 %.
    {
        const cmsCIExyY white = {0.3457, 0.3585, 1.0};
        const cmsCIExyYTRIPLE primaries = {
            {0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}};
        const double glow = 0.002;
        cmsToneCurve* curves[3];
        const double gammas[3] = {2.10, 2.25, 2.35};
        for (int c = 0; c < 3; ++c) {
            // Y = (a X + b)^g + e for X >= d, else c X + f: here (1 - glow) X^g + glow.
            const double parameters[7] = {
                gammas[c], std::pow(1.0 - glow, 1.0 / gammas[c]), 0.0, 0.0, 0.0, glow, glow};
            curves[c] = cmsBuildParametricToneCurve(nullptr, 5, parameters);
        }
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        for (cmsToneCurve* curve : curves) {
            cmsFreeToneCurve(curve);
        }
        const QString path = folder + QStringLiteral("/wide-gamut.icc");
        if (!profile || !save(profile, "Wide-gamut display", 200.0, path)) {
            return 1;
        }
        out << path << '\n';
    }
    return 0;
}
