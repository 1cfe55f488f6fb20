#pragma once

// Key name of the default display calibration target; a record without a preset key name reads with it.
inline constexpr char PRESET_KEYNAME_DEFAULT[] = "DEFAULT";
