#include "TruthProfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

#include <lcms2.h>

#include <cmath>

namespace {

struct Truth
{
    const char* file;
    const char* description;
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
    // lcms2 parametric curve type and its parameters, per channel.
    int curveType;
    double parameters[3][7];
    double luminance;
    // Version 2 with the media white as the display's own white and no 'chad' tag, as older profiles are.
    bool version2;
};

// A version 2 profile states its white by the media white tag alone.
bool makeVersion2(cmsHPROFILE profile, const cmsCIExyY& white)
{
    cmsCIEXYZ xyz;
    cmsxyY2XYZ(&xyz, &white);
    const cmsCIEXYZ unit = {xyz.X / xyz.Y, 1.0, xyz.Z / xyz.Y};
    cmsSetProfileVersion(profile, 2.1);
    return cmsWriteTag(profile, cmsSigChromaticAdaptationTag, nullptr) &&
           cmsWriteTag(profile, cmsSigMediaWhitePointTag, &unit);
}

bool save(const Truth& truth, const QString& path)
{
    cmsToneCurve* curves[3];
    for (int c = 0; c < 3; ++c) {
        curves[c] = cmsBuildParametricToneCurve(nullptr, truth.curveType, truth.parameters[c]);
    }
    cmsHPROFILE profile = cmsCreateRGBProfile(&truth.white, &truth.primaries, curves);
    for (cmsToneCurve* curve : curves) {
        cmsFreeToneCurve(curve);
    }
    if (!profile) {
        return false;
    }
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", truth.description);
    bool ok = cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    const cmsCIEXYZ lumi = {0.0, truth.luminance, 0.0};
    ok = ok && cmsWriteTag(profile, cmsSigLuminanceTag, &lumi);
    ok = ok && (!truth.version2 || makeVersion2(profile, truth.white));
    ok = ok && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return ok;
}

// Pure power law.
constexpr int kGamma = 1;
// Y = (aX + b)^g for X >= d, else cX.
constexpr int kToe = 4;

// A lab display that is hard to profile: channels that lose light to each other and unequal gammas.
QByteArray crosstalkLab()
{
    QJsonObject display{{"screen", -1},
                        {"name", "Crosstalk LCD"},
                        {"red", QJsonArray{0.655, 0.330}},
                        {"green", QJsonArray{0.290, 0.620}},
                        {"blue", QJsonArray{0.150, 0.055}},
                        {"white", QJsonArray{0.3000, 0.3200}},
                        {"luminance", 180},
                        {"black", 0.3},
                        {"gamma", QJsonArray{2.0, 2.45, 2.2}},
                        {"interaction", 0.05}};
    QJsonObject lab{{"seed", 1}, {"noise", 1.0}, {"displays", QJsonArray{display}}};
    return QJsonDocument(lab).toJson();
}

} // namespace

int writeTruthProfiles(const QString& folder)
{
    QDir().mkpath(folder);
    QTextStream out(stdout);
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyY d50 = {0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // sRGB's curve: linear below 0.04045.
    const double srgbCurve[7] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045, 0, 0};
    // The inverse of the Rec. 709 camera curve: linear below 0.081.
    const double rec709Curve[7] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081, 0, 0};
    // ROMM RGB: linear below 1/32.
    const double prophotoCurve[7] = {1.8, 1.0, 0.0, 1.0 / 16.0, 1.0 / 32.0, 0, 0};
    const Truth truths[] = {
        {"srgb.icc", "sRGB display", d65, srgb, kToe, {}, 160.0, true},
        {"adobe-rgb-like.icc",
         "Adobe RGB-like display",
         d65,
         {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
         kGamma,
         {{563.0 / 256.0}, {563.0 / 256.0}, {563.0 / 256.0}},
         160.0,
         false},
        {"rec709.icc", "Rec. 709 display", d65, srgb, kToe, {}, 100.0, true},
        {"apple-rgb.icc",
         "Apple RGB display",
         d65,
         {{0.625, 0.340, 1.0}, {0.280, 0.595, 1.0}, {0.155, 0.070, 1.0}},
         kGamma,
         {{1.8}, {1.8}, {1.8}},
         160.0,
         true},
        {"prophoto.icc",
         "ProPhoto display",
         d50,
         {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}},
         kToe,
         {},
         160.0,
         false},
    };
    for (Truth truth : truths) {
        const double* curve = QByteArray(truth.file) == "srgb.icc"       ? srgbCurve
                              : QByteArray(truth.file) == "rec709.icc"   ? rec709Curve
                              : QByteArray(truth.file) == "prophoto.icc" ? prophotoCurve
                                                                         : nullptr;
        if (curve) {
            for (auto& parameters : truth.parameters) {
                std::copy(curve, curve + 7, parameters);
            }
        }
        const QString path = folder + QLatin1Char('/') + QLatin1String(truth.file);
        if (!save(truth, path)) {
            return 1;
        }
        out << path << '\n';
    }
    // Wide gamut: wide-gamut primaries, a D50 white the calibration must move to D65, channels of
    // different gammas with a black glow of 0.2 %.
    {
        const cmsCIExyYTRIPLE primaries = {
            {0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}};
        const double glow = 0.002;
        Truth truth{"wide-gamut.icc", "Wide-gamut display", d50, primaries, 5, {}, 200.0, false};
        const double gammas[3] = {2.10, 2.25, 2.35};
        for (int c = 0; c < 3; ++c) {
            // Y = (a X + b)^g + e for X >= d, else c X + f: here (1 - glow) X^g + glow.
            const double parameters[7] = {
                gammas[c], std::pow(1.0 - glow, 1.0 / gammas[c]), 0.0, 0.0, 0.0, glow, glow};
            std::copy(parameters, parameters + 7, truth.parameters[c]);
        }
        const QString path = folder + QStringLiteral("/wide-gamut.icc");
        if (!save(truth, path)) {
            return 1;
        }
        out << path << '\n';
    }
    {
        const QString path = folder + QStringLiteral("/crosstalk-lab.json");
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(crosstalkLab()) < 0 || !file.commit()) {
            return 1;
        }
        out << path << '\n';
    }
    return 0;
}
