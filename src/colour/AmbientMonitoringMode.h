#pragma once

// Ambient-light monitoring of a display; stored per display as an integer.
enum AmbientMonitoringMode : int
{
    AMBIENT_MONITORING_OFF = 0,
    AMBIENT_MONITORING_CORRECT = 1,
    AMBIENT_MONITORING_NOTIFY = 2
};
