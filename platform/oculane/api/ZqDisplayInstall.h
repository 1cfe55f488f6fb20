#pragma once

// Display profiles: which one is active, and installing and activating one.

#include "ZqDisplayTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The path of the display's active profile: the one last activated for the monitor, or the one the
// desktop's colour manager has for it. A new string the caller releases; null with
// kZqDisplayStatus_NoProfile when none is known.
ZqUniString* ZqDisplayProfileGetPathByIndex(int32_t displayIndex, PRStatus* status);

// The same as ZqDisplayProfileGetPathByIndex.
ZqUniString* ZqDisplayProfileGetPathWithMonitorIndex(int32_t displayIndex, PRStatus* status);

// Installs the profile file in the user's ICC folder and makes it the display's active profile; its
// video card gamma tag is loaded into the display's video LUT (a profile without one loads the identity).
// Where nothing can take the LUT, the profile is activated all the same.
void ZqInstallActivateDisplayProfile(const ZqUniString* path, int32_t displayIndex, PRStatus* status);

// Loads the video card gamma tag of a profile given as its bytes (size of them at data) into the display's
// video LUT, as activating it from a file does: a profile without the tag loads the identity. For a
// profile only the screen's profile atom holds.
void ZqSetDisplayLutsFromProfileData(const void* data, int32_t size, int32_t displayIndex, PRStatus* status);

#ifdef __cplusplus
}
#endif
