#pragma once

// The colour library's plain calls.

#include "ZqColor.h"
#include "ZqConvert.h"
#include "ZqCxf3.h"
#include "ZqDisplay.h"
#include "ZqDisplayProfile.h"
#include "ZqNameValueMap.h"
#include "ZqPrinterFinder.h"
#include "ZqPrinterProfiling.h"
#include "ZqProfile.h"
#include "ZqProfileParams.h"
#include "ZqTransform.h"
#include "ZqTypes.h"
#include "ZqUniString.h"
