#pragma once

// The device framework's plain calls.

#include "ZqDevice.h"
#include "ZqDeviceCenter.h"
#include "ZqDeviceTypes.h"
#include "ZqDeviceValues.h"
