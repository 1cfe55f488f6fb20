#pragma once

// CxF3 documents of the colour library: one open document per stream.

#include "ZqColor.h"
#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new stream holding an empty document, closed with ZqCxf3CloseStream.
ZqCxf3Stream* ZqCxf3OpenStream(PRStatus* status);

// Closes a stream; null is harmless.
void ZqCxf3CloseStream(ZqCxf3Stream* stream);

// Adds count colours as objects of the group objectType and keeps params (when given) as the
// document's profile parameters. On failure *errorMessage (when asked for) receives a new string
// the caller releases; on success it is set to null.
void ZqCxf3AddColors(ZqCxf3Stream* stream, const ZqUniString* objectType, ZqColor* const* colors,
                     int32_t count, const ZqProfileParams* params, ZqUniString** errorMessage,
                     PRStatus* status);

// Stores the parameters (without their custom attributes) as the document's profile parameters.
void ZqCxf3AddProfileParams(ZqCxf3Stream* stream, const ZqProfileParams* params, PRStatus* status);

// Adds the map's pairs to the document's custom attributes, replacing equal names.
void ZqCxf3AddCustomAttributes(ZqCxf3Stream* stream, const ZqNameValueMap* map, PRStatus* status);

// The group names in document order, released with ZqCxf3ReleaseGroupNames.
ZqUniString** ZqCxf3GetOculaneColorGroupNames(ZqCxf3Stream* stream, int32_t* count, PRStatus* status);
void ZqCxf3ReleaseGroupNames(ZqUniString** names, int32_t count);

// The colour spaces present in a group, each once, released with ZqCxf3ReleaseColorSpaces.
ZqColorSpace* ZqCxf3GetColorSpacesForGroupID(ZqCxf3Stream* stream, const ZqUniString* group,
                                             unsigned long* count, PRStatus* status);
void ZqCxf3ReleaseColorSpaces(ZqColorSpace* spaces);

// New colours of a group, the first colour value of each of its objects in document order; the
// caller releases them with ZqReleaseChart. kPRStatus_NotFound for a group the document lacks.
void ZqCxf3GetColors(ZqCxf3Stream* stream, const ZqUniString* objectType, ZqColor*** colors,
                     unsigned long* count, PRStatus* status);

// Adds the document's custom attributes to map.
void ZqCxf3GetCustomAttributes(ZqCxf3Stream* stream, ZqNameValueMap* map, PRStatus* status);

// Copies the document's profile parameters into params; kPRStatus_NotFound when it has none.
void ZqCxf3GetDisplayProfileParams(ZqCxf3Stream* stream, ZqProfileParams* params, PRStatus* status);

// The document as NUL-terminated UTF-8 XML, released with ZqCxf3ReleaseStreamText.
char* ZqCxf3WriteStream(ZqCxf3Stream* stream, PRStatus* status);
void ZqCxf3ReleaseStreamText(char* text);

// Replaces the document with the one parsed from NUL-terminated UTF-8 XML. Malformed text, text
// over 16 MiB, a DTD or nesting deeper than 64 give kPRStatus_ParseError or kPRStatus_TooLarge
// and leave the document as it was.
void ZqCxf3ReadStream(ZqCxf3Stream* stream, const char* text, PRStatus* status);

// The three parts of a document's format version ("3.0.0" gives "3", "0", "0"), new strings the
// caller releases; non-zero on success.
int32_t ZqCxf3GetFileVersionOnly(const char* text, ZqUniString** first, ZqUniString** second,
                                 ZqUniString** third);

#ifdef __cplusplus
}
#endif
