#pragma once

// The display side of the colour library: display-profile parameters, the display-profile object,
// calibration answers, make-and-model values, image transforms and video-card gamma tables.

#include "QmxGammaTable.h"
#include "ZqDisplayCalibration.h"
#include "ZqDisplayProfileObject.h"
#include "ZqDisplayProfileParams.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqImageTransform.h"
#include "ZqMakeModel.h"
