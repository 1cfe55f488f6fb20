#pragma once

#include "IBacklight.h"

#include <memory>

// Where automatic display control finds a display's backlight: the virtual lab's panels or the
// machine's own. Chosen once where the application is assembled.
class IDisplayControlBackend
{
public:
    virtual ~IDisplayControlBackend() = default;
    // Whether the program sets this display's backlight rather than its DDC/CI controls.
    virtual bool hasBacklight(int monitorIndex) const = 0;
    // The display's backlight, or none.
    virtual std::unique_ptr<IBacklight> findBacklight(int monitorIndex) const = 0;
};
