#pragma once

#include <cstdint>
#include <vector>

namespace qmx {

// The displays as they were when the object was made, for questions by display id.
class TMultiScreenHandler
{
public:
    TMultiScreenHandler();

    // Whether the display with that id is the main display.
    bool IsMainScreen(uint32_t displayId) const;
    int GetScreenCount() const { return static_cast<int>(mIds.size()); }

private:
    std::vector<uint32_t> mIds;
    uint32_t mMainId = 0;
    bool mHasMain = false;
};

} // namespace qmx
