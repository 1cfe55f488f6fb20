// Any bytes opened as an ICC profile are refused or give answers to every query the program makes.
#include "IccProfileTags.h"
#include "ZqNameValueMap.h"
#include "ZqProfile.h"
#include "ZqProfilePrivate.h"
#include "ZqTransform.h"
#include "ZqUniString.h"

#include <lcms2.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PRStatus status = kPRStatus_Success;
    // Refused bytes give a null handle and end the run, since nothing else has been allocated yet.
    cmsHPROFILE handle = oculane_icc::openProfileFromMemory(data, size, &status);
    if (!handle) {
        return 0;
    }
    // The profile object is filled in by hand around the handle, so the public query functions can
    // run on it without a file; the path only labels it.
    _ZqProfile profile;
    profile.handle = handle;
    profile.path = "fuzz.icc";

    // Each result is released at once, because only the absence of a crash or a hang matters.
    ZqUniStringRelease(ZqProfileGetCreator(&profile, &status));
    ZqUniStringRelease(ZqProfileGetDeviceClass(&profile, &status));
    ZqUniStringRelease(ZqProfileGetDescription(&profile, &status));
    ZqProfileGetColorSpace(&profile, &status);
    ZqNameValueMapRelease(ZqProfileGetMetaDataMap(&profile, &status));
    std::string cxf;
    oculane_icc::readCxfData(handle, cxf, &status);

    // A built-in Lab profile is the output end of the chain, so a transform is attempted from
    // whatever colour space the fuzzed profile declares.
    cmsHPROFILE labHandle = cmsCreateLab4Profile(nullptr);
    _ZqProfile lab;
    lab.handle = labHandle;
    ZqProfile* chain[2] = {&profile, &lab};
    const int32_t intents[1] = {kZqIntent_RelativeColorimetric};
    ZqTransform* transform = ZqTransformCreate(chain, 2, intents, &status);
    if (transform) {
        const int32_t channels = ZqTransformGetInputChannels(transform);
        // Only the first eight inputs are set and the rest are zero. 8 / channels pixels are
        // converted; for example, 4 input channels give 2 pixels, which read all eight set values.
        double in[16] = {0.0, 50.0, 100.0, 255.0, 10.0, 20.0, 30.0, 40.0};
        double out[8];
        ZqTransformDoTransformBuffer(transform, in, out, 8 / channels, &status);
        ZqTransformRelease(transform);
    }
    // Both handles are closed directly with lcms; neither hand-built profile object is passed to a
    // Zq release function.
    cmsCloseProfile(labHandle);
    cmsCloseProfile(handle);
    return 0;
}
