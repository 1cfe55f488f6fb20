#pragma once

// The OEM display's own driver (edition 4). Nothing in this program implements it: the trees pass
// none and the pages consult it only when one is given.
class IPellanDriver
{
public:
    virtual ~IPellanDriver() = default;

    // Whether the driver drives the display being calibrated.
    virtual bool isDisplayDriven() = 0;
};
