#pragma once

#include <QtGlobal>

// The display utility service's display-id look-up: the id of the display under the top-left corner of
// the display at an index of the colour library's list.
class IDisplayIdLookup
{
public:
    virtual ~IDisplayIdLookup() = default;

    // 0 on success with the id in displayId; otherwise an error code.
    virtual int getDisplayID(quint32* displayId, int displayIndex) = 0;
};
