#pragma once

#include <functional>

// Ends the application's event loop with an exit code. Tests replace the handler: once the event loop
// has been told to end, every later event loop of the process returns at once.
class ApplicationExit
{
public:
    using Handler = std::function<void(int exitCode)>;

    ApplicationExit() = delete;

    static void exit(int exitCode);
    // An empty handler restores QCoreApplication::exit.
    static void setHandler(Handler handler);
};
