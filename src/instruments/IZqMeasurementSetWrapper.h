#pragma once

#include <QList>

// The readings of one instrument answer: a number of measurements, each with values per colour space.
class IZqMeasurementSetWrapper
{
public:
    virtual ~IZqMeasurementSetWrapper() = default;

    virtual int getNumberOfMeasurements() = 0;
    virtual QList<double> getLabMeasurementValues(long i) = 0;
    virtual QList<double> getXYZMeasurementValues(long i) = 0;
    virtual QList<double> getSpectralMeasurementValues(long i) = 0;
    // The "Lux" value, else the illuminance of the spectrum, else -1.0.
    virtual double getLuxMeasurementValue(long i) = 0;
    // The "LUX" value of the q9 instruments, else -1.0.
    virtual double getLuxMeasurementValueFromQ9(long i) = 0;
};
