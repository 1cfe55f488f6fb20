#pragma once

// Names of the program's log files.
inline constexpr char DISPLAY_LOGGER[] = "DisplayLogger.txt";
inline constexpr char MEASURE_LOGGER_DIRECTORY[] = "MeasuredPatchesLogger.txt";
inline constexpr char MISC_LOGGER_DIRECTORY[] = "Misc.txt";
