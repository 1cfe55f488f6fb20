/*
 * Maps each DisplayServices answer to the status code that library callers receive. Mirrored,
 * no-display, bad-index, no-profile, install, availability and LUT-size failures get
 * display-specific codes, while a missing file and a bad profile reuse the general codes.
 */
#pragma once

#include "DisplayServices.h"
#include "ZqDisplayTypes.h"

namespace oculane_detail {

// The library status of a display service's answer.
inline PRStatus displayStatus(DisplayServices::Status status)
{
    switch (status) {
    case DisplayServices::Success:
        return kPRStatus_Success;
    case DisplayServices::Mirrored:
        return kZqDisplayStatus_Mirrored;
    case DisplayServices::NoDisplays:
        return kZqDisplayStatus_NoDisplay;
    case DisplayServices::BadIndex:
        return kZqDisplayStatus_BadIndex;
    case DisplayServices::NoProfile:
        return kZqDisplayStatus_NoProfile;
    case DisplayServices::FileMissing:
        return kPRStatus_FileError;
    case DisplayServices::BadProfile:
        return kPRStatus_BadProfile;
    case DisplayServices::InstallFailed:
        return kZqDisplayStatus_InstallFailed;
    case DisplayServices::NotAvailable:
        return kZqDisplayStatus_NotAvailable;
    case DisplayServices::BadLut:
        return kZqDisplayStatus_LutSize;
    }
    // Reached only for a value outside the listed enumerators, which is reported as NotAvailable.
    return kZqDisplayStatus_NotAvailable;
}

} // namespace oculane_detail
