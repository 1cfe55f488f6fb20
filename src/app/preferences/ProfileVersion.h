#pragma once

// ICC version of the profiles the program builds.
enum ProfileVersion
{
    PROFILE_VERSION_2 = 1,
    PROFILE_VERSION_4 = 2
};
