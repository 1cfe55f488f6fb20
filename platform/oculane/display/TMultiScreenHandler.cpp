/*
 * Records the ids of the displays listed at construction and which one was main, and answers
 * main-screen queries from that snapshot.
 */
#include "TMultiScreenHandler.h"

#include "DisplayServices.h"

namespace qmx {

TMultiScreenHandler::TMultiScreenHandler()
{
    for (const DisplayEntry& entry : DisplayServices::displays(nullptr)) {
        mIds.push_back(entry.id);
        if (entry.isMain) {
            mMainId = entry.id;
            mHasMain = true;
        }
    }
}

bool TMultiScreenHandler::IsMainScreen(uint32_t displayId) const
{
    return mHasMain && displayId == mMainId;
}

} // namespace qmx
