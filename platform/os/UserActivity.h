#pragma once

#include "PowerAssertion.h"

// Reports user activity to the desktop so that the screen saver and display sleep stay away.
class UserActivity
{
public:
    UserActivity() = delete;

    // Sends the ScreenSaver's SimulateUserActivity without waiting for an answer.
    // Success when the call was handed to the bus; otherwise why it was not.
    static PowerAssertion::Status simulate();
};
