#pragma once

#include "ZqTypes.h"

#include <lcms2.h>

#include <string>

// An open profile: the lcms2 handle and the path it came from.
struct _ZqProfile
{
    cmsHPROFILE handle = nullptr;
    std::string path;
};

namespace oculane_detail {

// The library code of an lcms2 colour space; kZqColorSpace_Unknown when there is none.
int libraryColorSpace(cmsUInt32Number space);

} // namespace oculane_detail
