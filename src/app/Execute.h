#pragma once

// The whole life of the process on the GUI thread: start-up, event loop, shut-down; returns the exit code.
int execute(int argc, char** argv);

int qInitResources_calibration();
int qCleanupResources_calibration();
