/*
 * Scales a black-body spectrum so its luminance Y equals the lux; a zero Y leaves it unscaled.
 */
#include "RoomLight.h"

#include "ColourMath.h"

SpectralCurve RoomLight::irradiance() const
{
    SpectralCurve spectrum = ColourMath::blackBody(mKelvin);
    const double illuminance = ColourMath::emissionXyz(spectrum).Y;
    if (illuminance > 0.0) {
        spectrum *= mLux / illuminance;
    }
    return spectrum;
}
