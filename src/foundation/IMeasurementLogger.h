#pragma once

#include <QString>

// The log of measurement data: free text lines and error lines.
class IMeasurementLogger
{
public:
    virtual ~IMeasurementLogger() = default;

    // The text and a line end; flushed.
    virtual void write(const QString& text) = 0;
    // The text alone, buffered until the next line end.
    virtual void writeWithNoLineEnding(const QString& text) = 0;
    // Writes exactly what error writes.
    virtual void message(const QString& sourceLocation, const QString& text) = 0;
    virtual void error(const QString& sourceLocation, const QString& text) = 0;
};
