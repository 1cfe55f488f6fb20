/*
 * Builds lcms2 transforms across a chain of 2 to 8 opened profiles and runs colours through them
 * in double precision. The formats come from the first profile's colour space and the last one's
 * output space. Only RGB, CMYK, CIELab and XYZ are accepted. Values are scaled from library units
 * to lcms2 units on input and back on output. ZqTransformDoTransformBuffer works in chunks and
 * scales input in a scratch copy, so the caller's input is never changed.
 */
#include "ZqTransform.h"

#include "ZqProfilePrivate.h"
#include "ZqStatusUtil.h"

#include <algorithm>
#include <new>
#include <vector>

using oculane_detail::setStatus;

namespace {

// Also sizes the stack arrays in ZqTransformCreate.
constexpr int32_t kMaximumProfiles = 8;
// Bounds the scratch copy to 4096 colours, at most 16384 doubles for four channels.
constexpr int32_t kChunk = 4096;

// How one colour space crosses the library boundary: the lcms2 pixel format and the factor from
// the library's units to lcms2's (RGB 0-255 against 0-1, XYZ in percent against 0-1).
struct SpaceFormat
{
    ZqColorSpace space = kZqColorSpace_Unknown;
    cmsUInt32Number format = 0;
    int32_t channels = 0;
    double toLcms = 1.0;
};

// Signatures are compared as numbers: a file may hold any value, not only those lcms2 names.
bool formatOf(cmsUInt32Number signature, SpaceFormat& out)
{
    switch (signature) {
    case cmsSigRgbData:
        // For example, RGB 255 becomes 1.0 for lcms2; XYZ 96.42 below becomes 0.9642.
        out = {kZqColorSpace_RGB, TYPE_RGB_DBL, 3, 1.0 / 255.0};
        return true;
    case cmsSigCmykData:
        out = {kZqColorSpace_CMYK, TYPE_CMYK_DBL, 4, 1.0};
        return true;
    case cmsSigLabData:
        out = {kZqColorSpace_CIELab, TYPE_Lab_DBL, 3, 1.0};
        return true;
    case cmsSigXYZData:
        out = {kZqColorSpace_XYZ, TYPE_XYZ_DBL, 3, 1.0 / 100.0};
        return true;
    default:
        return false;
    }
}

} // namespace

// Owns the lcms2 transform, which ZqTransformRelease deletes; input and output keep the scale
// factors for each call.
struct _ZqTransform
{
    cmsHTRANSFORM handle = nullptr;
    SpaceFormat input;
    SpaceFormat output;
};

ZqTransform* ZqTransformCreate(ZqProfile* const* profiles, int32_t count, const int32_t* intents,
                               PRStatus* status)
{
    // A chain needs at least two profiles, and the upper limit protects the fixed arrays.
    if (!profiles || !intents || count < 2 || count > kMaximumProfiles) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    cmsHPROFILE handles[kMaximumProfiles];
    cmsUInt32Number linkIntents[kMaximumProfiles];
    cmsBool blackPoint[kMaximumProfiles];
    cmsFloat64Number adaptation[kMaximumProfiles];
    for (int32_t i = 0; i < count; ++i) {
        if (!profiles[i] || !profiles[i]->handle) {
            setStatus(status, kPRStatus_BadArgument);
            return nullptr;
        }
        handles[i] = profiles[i]->handle;
        // One intent per link between neighbours, so the caller supplies count-1 intents and the
        // last profile reuses the last one. For count 3, profiles 0, 1 and 2 take intents[0],
        // intents[1] and intents[1].
        const int32_t intent = intents[std::min(i, count - 2)];
        if (intent < kZqIntent_Perceptual || intent > kZqIntent_AbsoluteColorimetric) {
            setStatus(status, kPRStatus_BadArgument);
            return nullptr;
        }
        linkIntents[i] = static_cast<cmsUInt32Number>(intent);
        // No black point compensation and full adaptation for every profile.
        blackPoint[i] = FALSE;
        adaptation[i] = 1.0;
    }
    SpaceFormat input;
    SpaceFormat output;
    const cmsUInt32Number lastClass = cmsGetDeviceClass(handles[count - 1]);
    // A device link stores its output colour space in the header's PCS field, so that field names
    // the output for a link.
    const cmsUInt32Number outputSpace = lastClass == cmsUInt32Number(cmsSigLinkClass)
                                            ? cmsUInt32Number(cmsGetPCS(handles[count - 1]))
                                            : cmsUInt32Number(cmsGetColorSpace(handles[count - 1]));
    if (!formatOf(cmsGetColorSpace(handles[0]), input) || !formatOf(outputSpace, output)) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    // cmsFLAGS_NOCACHE turns off lcms2's cache of the last pixel.
    cmsHTRANSFORM handle = cmsCreateExtendedTransform(nullptr, static_cast<cmsUInt32Number>(count), handles,
                                                      blackPoint, linkIntents, adaptation, nullptr, 0,
                                                      input.format, output.format, cmsFLAGS_NOCACHE);
    if (!handle) {
        setStatus(status, kPRStatus_TransformFailed);
        return nullptr;
    }
    // If this allocation fails, the transform just built is deleted so that nothing leaks.
    auto* transform = new (std::nothrow) _ZqTransform{handle, input, output};
    if (!transform) {
        cmsDeleteTransform(handle);
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    setStatus(status, kPRStatus_Success);
    return transform;
}

void ZqTransformRelease(ZqTransform* transform)
{
    if (!transform) {
        return;
    }
    cmsDeleteTransform(transform->handle);
    delete transform;
}

void ZqTransformDoTransformBuffer(ZqTransform* transform, const double* input, double* output,
                                  int32_t colorCount, PRStatus* status)
{
    // A count of zero runs no chunk and still reports success.
    if (!transform || !input || !output || colorCount < 0) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    const int32_t inChannels = transform->input.channels;
    const int32_t outChannels = transform->output.channels;
    const double toLcms = transform->input.toLcms;
    // The inverse of the input factor, so XYZ results come back in percent: 0.9642 becomes 96.42.
    const double fromLcms = 1.0 / transform->output.toLcms;
    std::vector<double> scaled;
    for (int32_t first = 0; first < colorCount; first += kChunk) {
        const int32_t n = std::min(kChunk, colorCount - first);
        const double* in = input + static_cast<std::size_t>(first) * inChannels;
        double* out = output + static_cast<std::size_t>(first) * outChannels;
        // Only RGB and XYZ input needs the scratch copy; CMYK and Lab go to lcms2 straight from
        // the caller's buffer.
        if (toLcms != 1.0) {
            scaled.assign(in, in + static_cast<std::size_t>(n) * inChannels);
            for (double& value : scaled) {
                value *= toLcms;
            }
            in = scaled.data();
        }
        cmsDoTransform(transform->handle, in, out, static_cast<cmsUInt32Number>(n));
        // Output is rescaled in place, in the caller's buffer.
        if (fromLcms != 1.0) {
            for (double* value = out; value != out + static_cast<std::size_t>(n) * outChannels; ++value) {
                *value *= fromLcms;
            }
        }
    }
    setStatus(status, kPRStatus_Success);
}

ZqColor* ZqTransformDoTransform(ZqTransform* transform, const ZqColor* color, PRStatus* status)
{
    if (!transform || !color) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    PRStatus local = kPRStatus_Success;
    // The colour must match the transform's input space and channel count.
    if (ZqColorGetColorSpace(color, &local) != transform->input.space ||
        ZqColorGetNumberOfCoordinates(color, &local) != transform->input.channels) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    // Four elements fit every supported space, whose channel counts are 3 or 4.
    double in[4] = {};
    double out[4] = {};
    ZqColorGetCoordinates(color, in, &local);
    ZqTransformDoTransformBuffer(transform, in, out, 1, &local);
    return ZqColorCreate(out, transform->output.channels, transform->output.space, nullptr, status);
}

int32_t ZqTransformGetInputChannels(const ZqTransform* transform)
{
    // Zero for a null transform.
    return transform ? transform->input.channels : 0;
}

int32_t ZqTransformGetOutputChannels(const ZqTransform* transform)
{
    return transform ? transform->output.channels : 0;
}
