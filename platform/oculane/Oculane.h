#pragma once

// The colour library's plain calls.

#include "ZqColor.h"
#include "ZqConvert.h"
#include "ZqCxf3.h"
#include "ZqNameValueMap.h"
#include "ZqProfile.h"
#include "ZqProfileParams.h"
#include "ZqTransform.h"
#include "ZqTypes.h"
#include "ZqUniString.h"
