/*
 * Sends each exit request through one process-wide handler kept in a function-local static, and
 * falls back to QCoreApplication::exit while that handler is empty.
 */
#include "ApplicationExit.h"

#include <QCoreApplication>

namespace {

ApplicationExit::Handler& handler()
{
    static ApplicationExit::Handler current;
    return current;
}

} // namespace

void ApplicationExit::exit(int exitCode)
{
    if (handler())
        handler()(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void ApplicationExit::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}
