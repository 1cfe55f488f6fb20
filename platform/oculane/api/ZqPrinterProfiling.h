#pragma once

// The colour library's printer-profiling calls.

#include "ZqChart.h"
#include "ZqImageColors.h"
#include "ZqMeasurementFile.h"
#include "ZqPrinterParams.h"
#include "ZqPrinterProfile.h"
#include "ZqPrinterTypes.h"
#include "ZqSpotCluster.h"
