/*
 * Snapshots the system's display list into heap-allocated info records, one per display. It offers
 * accessors on a record and a lookup of the main display index. ZqGetDisplayList returns an array
 * that the caller frees with ZqDisplayInfoListRelease, passing the count it received. The string
 * accessors copy into new ZqUniStrings.
 */
#include "ZqDisplayList.h"

#include "DisplayServices.h"
#include "ZqDisplayStatusUtil.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <new>
#include <string>

using oculane_detail::displayStatus;
using oculane_detail::setStatus;

// Holds copies of the entry's fields, so a record stays valid after the display list changes.
struct _ZqDisplayInfo
{
    std::string name;
    std::string hardwareId;
    uint32_t id = 0;
    bool apple = false;
    bool main = false;
};

ZqDisplayInfo** ZqGetDisplayList(int32_t* count, PRStatus* status, int32_t /*flags*/)
{
    if (count)
        *count = 0;
    DisplayServices::Status listStatus = DisplayServices::Success;
    const QList<DisplayEntry> entries = DisplayServices::displays(&listStatus);
    // An empty list is reported as no display, whatever status the list call gave.
    if (entries.isEmpty()) {
        setStatus(status, kZqDisplayStatus_NoDisplay);
        return nullptr;
    }
    // The trailing () value-initialises every pointer to null.
    auto** list = new (std::nothrow) ZqDisplayInfo*[static_cast<size_t>(entries.size())]();
    if (!list) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DisplayEntry& entry = entries.at(i);
        list[i] = new (std::nothrow) ZqDisplayInfo{entry.name.toStdString(), entry.hardwareId.toStdString(),
                                                   entry.id, entry.isApple, entry.isMain};
        if (!list[i]) {
            // Only the first i records exist, so only they are freed, along with the array.
            ZqDisplayInfoListRelease(list, static_cast<int32_t>(i));
            setStatus(status, kPRStatus_OutOfMemory);
            return nullptr;
        }
    }
    if (count)
        *count = static_cast<int32_t>(entries.size());
    // A non-empty list still passes on whatever status the list call reported.
    setStatus(status, displayStatus(listStatus));
    return list;
}

void ZqDisplayInfoListRelease(ZqDisplayInfo** list, int32_t count)
{
    if (!list)
        return;
    for (int32_t i = 0; i < count; ++i)
        delete list[i];
    delete[] list;
}

ZqUniString* ZqDisplayInfoGetDisplayName(const ZqDisplayInfo* info, PRStatus* status)
{
    if (!info) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    return ZqUniStringCreate(info->name.c_str(), status);
}

ZqUniString* ZqDisplayInfoGetDisplayHardwareId(const ZqDisplayInfo* info, PRStatus* status)
{
    if (!info) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    return ZqUniStringCreate(info->hardwareId.c_str(), status);
}

// On null the status is BadArgument and 0 is returned, just as the boolean accessors return false.
uint32_t ZqDisplayInfoGetDisplayId(const ZqDisplayInfo* info, PRStatus* status)
{
    setStatus(status, info ? kPRStatus_Success : kPRStatus_BadArgument);
    return info ? info->id : 0;
}

bool ZqDisplayInfoGetIsAppleDisplay(const ZqDisplayInfo* info, PRStatus* status)
{
    setStatus(status, info ? kPRStatus_Success : kPRStatus_BadArgument);
    return info && info->apple;
}

bool ZqDisplayInfoGetIsMainDisplay(const ZqDisplayInfo* info, PRStatus* status)
{
    setStatus(status, info ? kPRStatus_Success : kPRStatus_BadArgument);
    return info && info->main;
}

int32_t ZqGetMainDisplayIndex(PRStatus* status)
{
    const int index = DisplayServices::mainDisplayIndex();
    // A negative index means no main display; the index is still returned as is.
    setStatus(status, index < 0 ? PRStatus(kZqDisplayStatus_NoDisplay) : PRStatus(kPRStatus_Success));
    return index;
}
