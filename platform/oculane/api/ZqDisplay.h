#pragma once

// The colour library's display calls: display list, active profiles, install and activate, video LUTs.

#include "ZqDisplayInstall.h"
#include "ZqDisplayList.h"
#include "ZqDisplayTypes.h"
#include "ZqVideoLut.h"
