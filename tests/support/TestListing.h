#pragma once

#include <cstring>

// True when the arguments ask Qt Test only for a listing (-functions, -datatags, -help): it runs no test
// function, so a main need not start what they use (a private X server, a system bus) for it.
inline bool onlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* listing : {"-functions", "-datatags", "-help", "--help"}) {
            if (std::strcmp(argv[i], listing) == 0)
                return true;
        }
    }
    return false;
}
