#pragma once

// The sound IUtilities::playSound plays; other values play nothing.
enum SoundStatus
{
    SOUND_STATUS_NEXT_MEASUREMENT = 0,    // "measure.wav"
    SOUND_STATUS_CALIBRATION_FAILED = 1,  // "calfailed.wav"
    SOUND_STATUS_CALIBRATION_STARTED = 2, // "calstarted.wav"
    SOUND_STATUS_OPEN_LID = 3,            // "opencover.wav"
};
