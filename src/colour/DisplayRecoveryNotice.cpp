/*
 * Holds at most one notice in a function-local static; a later post replaces an earlier one, and
 * take empties it.
 */
#include "DisplayRecoveryNotice.h"

#include <utility>

namespace {

DisplayRecoveryNotice::Notice& posted()
{
    static DisplayRecoveryNotice::Notice notice;
    return notice;
}

} // namespace

void DisplayRecoveryNotice::post(const Notice& notice)
{
    posted() = notice;
}

DisplayRecoveryNotice::Notice DisplayRecoveryNotice::take()
{
    // The default Notice left behind has found false, so a second take reports nothing.
    return std::exchange(posted(), Notice());
}
