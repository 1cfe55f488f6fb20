#pragma once

// The displays attached to the computer.

#include "ZqDisplayTypes.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// The displays in the system's order; an entry's position is the display index of the per-index calls.
// flags: 1 lists the displays that are online (the only kind there is here). The list belongs to the
// caller (ZqDisplayInfoListRelease). kZqDisplayStatus_Mirrored comes with the list; with
// kZqDisplayStatus_NoDisplay there is none.
ZqDisplayInfo** ZqGetDisplayList(int32_t* count, PRStatus* status, int32_t flags);

// Releases a list and its entries; null is harmless.
void ZqDisplayInfoListRelease(ZqDisplayInfo** list, int32_t count);

// The display's name as the monitor gives it; may be empty. A new string the caller releases.
ZqUniString* ZqDisplayInfoGetDisplayName(const ZqDisplayInfo* info, PRStatus* status);

// The display's maker-and-model id ("DELA0B1"); may be empty. A new string the caller releases.
ZqUniString* ZqDisplayInfoGetDisplayHardwareId(const ZqDisplayInfo* info, PRStatus* status);

// The display's id, stable while the display stays connected.
uint32_t ZqDisplayInfoGetDisplayId(const ZqDisplayInfo* info, PRStatus* status);

// Whether the monitor is Apple's.
bool ZqDisplayInfoGetIsAppleDisplay(const ZqDisplayInfo* info, PRStatus* status);

// Whether the display is the main display.
bool ZqDisplayInfoGetIsMainDisplay(const ZqDisplayInfo* info, PRStatus* status);

// The index of the main display; -1 with kZqDisplayStatus_NoDisplay.
int32_t ZqGetMainDisplayIndex(PRStatus* status);

#ifdef __cplusplus
}
#endif
