#pragma once

// Colour transforms through a chain of ICC profiles, over lcms2.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ICC rendering intents.
enum
{
    kZqIntent_Perceptual = 0,
    kZqIntent_RelativeColorimetric = 1,
    kZqIntent_Saturation = 2,
    kZqIntent_AbsoluteColorimetric = 3
};

// A transform from the first profile's colour space to the last one's through count (2 to 8)
// profiles; intents holds count - 1 codes, one per link. The transform keeps what it needs: the
// profiles may be released at once. Colours go in and come out in the library's units.
ZqTransform* ZqTransformCreate(ZqProfile* const* profiles, int32_t count, const int32_t* intents,
                               PRStatus* status);

// Releases a transform; null is harmless.
void ZqTransformRelease(ZqTransform* transform);

// A new colour in the destination space from one colour of the source space.
ZqColor* ZqTransformDoTransform(ZqTransform* transform, const ZqColor* color, PRStatus* status);

// Converts colorCount colours at once: input holds the source coordinates one colour after the
// other, output receives the destination coordinates the same way. Much faster than one call a colour.
void ZqTransformDoTransformBuffer(ZqTransform* transform, const double* input, double* output,
                                  int32_t colorCount, PRStatus* status);

// Coordinates per colour of the transform's source and destination spaces; 0 for a null transform.
int32_t ZqTransformGetInputChannels(const ZqTransform* transform);
int32_t ZqTransformGetOutputChannels(const ZqTransform* transform);

#ifdef __cplusplus
}
#endif
