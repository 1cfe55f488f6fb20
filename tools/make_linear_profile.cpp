// Writes the linear display profile that is compiled into the program: an ICC v2 RGB display profile
// with sRGB primaries, a D65 white, linear tone curves and an identity video-card gamma table.
#include <lcms2.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.icc\n", argv[0]);
        return 2;
    }

    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* trc[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, trc);
    if (!profile) {
        std::fprintf(stderr, "could not create the profile\n");
        return 1;
    }
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);

    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Linear Display Profile");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
    cmsWriteTag(profile, cmsSigCopyrightTag, copyright);

    // Identity table: 256 entries per channel, entry i = i * 257.
    std::vector<cmsUInt16Number> table(256);
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = static_cast<cmsUInt16Number>(i * 257);
    cmsToneCurve* identity = cmsBuildTabulatedToneCurve16(nullptr, 256, table.data());
    cmsToneCurve* vcgt[3] = {identity, identity, identity};
    cmsWriteTag(profile, cmsSigVcgtTag, vcgt);

    const bool saved = cmsSaveProfileToFile(profile, argv[1]);
    cmsCloseProfile(profile);
    cmsMLUfree(description);
    cmsMLUfree(copyright);
    cmsFreeToneCurve(identity);
    cmsFreeToneCurve(linear);
    if (!saved) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
