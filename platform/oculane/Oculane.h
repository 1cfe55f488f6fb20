#pragma once

// The colour library's plain calls.

#include "ZqColor.h"
#include "ZqNameValueMap.h"
#include "ZqTypes.h"
#include "ZqUniString.h"
