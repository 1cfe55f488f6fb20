#pragma once

#include "SpectralCurve.h"

// The room's light as the ambient measurement sees it: illuminance and colour temperature.
class RoomLight
{
public:
    RoomLight() = default;
    RoomLight(double lux, double kelvin) : mLux(lux), mKelvin(kelvin) {}

    double lux() const { return mLux; }
    double kelvin() const { return mKelvin; }

    // Spectral irradiance in W/(m^2 nm): a black body of the colour temperature scaled to the illuminance.
    SpectralCurve irradiance() const;

private:
    double mLux = 250.0;
    double mKelvin = 4000.0;
};
