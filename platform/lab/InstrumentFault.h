#pragma once

#include <QString>

// A fault that strikes an instrument once.
struct InstrumentFault
{
    enum class Kind
    {
        ErrorCode,               // the next command (of that name) answers the code
        LostResponse,            // the next command (of that name) is never answered
        UnplugDuringMeasurement, // the next measurement ends with the instrument unplugged
        StripPatchCount          // the next strip scan delivers this many readings
    };

    Kind kind = Kind::ErrorCode;
    QString command; // ErrorCode and LostResponse: the command name it strikes, empty for any command
    int value = 0;   // ErrorCode: the code; StripPatchCount: the number of readings
};
