#pragma once

#include "Profile.h"

// A printer's ICC profile.
class PrinterProfile : public Profile
{
};
