#pragma once

#include "Profile.h"

// A display's ICC profile: its display-profile parameters come from the embedded CxF3 document.
class DisplayProfile : public Profile
{
public:
    bool hasAmbientLightSmartControl() override;
    bool getAmbient(double& lux) override;
    // Makes the parameters: from the embedded document when it can be read, otherwise empty.
    virtual bool createProfileParamsRef(PRStatus status);
};
