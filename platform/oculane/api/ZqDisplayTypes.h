#pragma once

// Types and status codes of the colour library's display calls.

#include "ZqTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// One display of a list made by ZqGetDisplayList.
typedef struct _ZqDisplayInfo ZqDisplayInfo;

enum
{
    kZqDisplayStatus_Mirrored = 105,       // displays mirror each other; the list is given all the same
    kZqDisplayStatus_NoDisplay = 1101,     // no display to list (no GUI, no screen)
    kZqDisplayStatus_BadIndex = 1102,      // no display at that index
    kZqDisplayStatus_NoProfile = 1103,     // no active profile is known for the display
    kZqDisplayStatus_NotAvailable = 1104,  // the display's video LUT cannot be read or loaded here
    kZqDisplayStatus_InstallFailed = 1105, // the profile could not be installed
    kZqDisplayStatus_LutSize = 1106        // LUT data of another size than the call takes
};

// A video LUT of the calls below: the red ramp, then the green, then the blue, one size each.
// Taken from a profile it has 256 entries per channel.
enum
{
    kZqVideoLutEntries = 256,
    kZqVideoLutSize = 3 * 256
};

#ifdef __cplusplus
}
#endif
