#pragma once

// How often ambient light is checked; stored per display as an integer.
enum AmbientLightReminderPeriod : int
{
    AMBIENT_PERIOD_5_MINUTES = 1,
    AMBIENT_PERIOD_10_MINUTES = 2,
    AMBIENT_PERIOD_30_MINUTES = 3,
    AMBIENT_PERIOD_60_MINUTES = 4
};
