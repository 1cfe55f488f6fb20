/*
 * Models a display's emitted spectrum. The constructor turns peak bands and primary chromaticities
 * into three channel spectra that add up to the described white, plus a black spectrum. Settings,
 * the write budget and the video LUT share one mutex, which emissionLocked and lutValue expect the
 * caller to hold. A pixel becomes channel drives, straight or through the LUT, then radiance, XYZ
 * or Lab.
 */
#include "VirtualDisplay.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Unit-luminance spectrum of a primary: the mix of the emission bands that has its chromaticity.
// A primary outside the bands' triangle gets the nearest mix without negative parts.
SpectralCurve primarySpectrum(const QPointF& xy, const std::array<SpectralCurve, 3>& bands)
{
    // Columns of basis are the bands' XYZ, so basis times band weights is the mix's XYZ.
    ColourMath::Matrix3 basis{};
    for (int j = 0; j < 3; ++j) {
        const CieXyz xyz = ColourMath::emissionXyz(bands[static_cast<size_t>(j)]);
        basis[static_cast<size_t>(j)] = xyz.X;
        basis[static_cast<size_t>(3 + j)] = xyz.Y;
        basis[static_cast<size_t>(6 + j)] = xyz.Z;
    }
    ColourMath::Matrix3 inverse{};
    SpectralCurve spectrum;
    // Bands with linearly dependent XYZ give no unique mix, and the primary is a zero spectrum.
    if (!ColourMath::invert(basis, &inverse)) {
        return spectrum;
    }
    const CieXyz target = ColourMath::fromChromaticity(xy.x(), xy.y(), 1.0);
    const std::array<double, 3> weights = ColourMath::multiply(inverse, {target.X, target.Y, target.Z});
    for (size_t j = 0; j < 3; ++j) {
        // Negative weights are clipped to 0; dividing by the luminance afterwards restores unit
        // luminance.
        spectrum.addScaled(bands[j], std::max(0.0, weights[j]));
    }
    const double luminance = ColourMath::emissionXyz(spectrum).Y;
    if (luminance > 0.0) {
        spectrum *= 1.0 / luminance;
    }
    return spectrum;
}

} // namespace

VirtualDisplay::VirtualDisplay(const DisplayDescription& description) : mDescription(description)
{
    std::array<SpectralCurve, 3> bands;
    for (size_t c = 0; c < 3; ++c) {
        bands[c] = ColourMath::gaussian(description.peaks[c].x(), description.peaks[c].y());
    }
    const std::array<SpectralCurve, 3> unit{primarySpectrum(description.red, bands),
                                            primarySpectrum(description.green, bands),
                                            primarySpectrum(description.blue, bands)};

    // Channel luminances that add up to the white above the black level.
    ColourMath::Matrix3 primaries{};
    for (int c = 0; c < 3; ++c) {
        const CieXyz xyz = ColourMath::emissionXyz(unit[static_cast<size_t>(c)]);
        primaries[static_cast<size_t>(c)] = xyz.X;
        primaries[static_cast<size_t>(3 + c)] = xyz.Y;
        primaries[static_cast<size_t>(6 + c)] = xyz.Z;
    }
    // The channels must add up to the luminance above black; black is added on its own.
    const double above = description.luminance - description.blackLuminance;
    const CieXyz white = ColourMath::fromChromaticity(description.white.x(), description.white.y(), above);
    ColourMath::Matrix3 inverse{};
    std::array<double, 3> luminances{above / 3.0, above / 3.0, above / 3.0};
    if (ColourMath::invert(primaries, &inverse)) {
        // Solves primaries times luminances = white, the channel scales whose sum has the white's
        // XYZ; equal thirds remain when that cannot be solved.
        luminances = ColourMath::multiply(inverse, {white.X, white.Y, white.Z});
    }
    SpectralCurve sum;
    for (size_t c = 0; c < 3; ++c) {
        // The floor of a millionth of the range keeps a white out of reach from giving a zero or
        // negative channel.
        mChannels[c] = unit[c] * std::max(luminances[c], 1e-6 * above);
        sum += mChannels[c];
    }
    // Black keeps the white's spectral shape, e.g. black 0.5 with luminance 120.5 scales the sum
    // by 0.5/120; the 1e-9 stops a division by zero.
    mBlack = sum * (description.blackLuminance / std::max(above, 1e-9));
    resetVideoLut();
}

DisplayDescription VirtualDisplay::description() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription;
}

QString VirtualDisplay::technology() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription.technology;
}

void VirtualDisplay::setBrightness(double value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Controls are held to 0-100, the range emissionLocked divides by 100.
    mDescription.brightness = qBound(0.0, value, 100.0);
}

double VirtualDisplay::brightness() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription.brightness;
}

void VirtualDisplay::setRefuseWrites(bool refuse)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDescription.refuseWrites = refuse;
}

void VirtualDisplay::refuseWriteAfter(int takenWrites)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mWritesBeforeRefusal = takenWrites;
}

// refuseWrites refuses every write; otherwise a count of 2 lets two writes through, refuses the
// third and turns to -1, after which writes pass again.
bool VirtualDisplay::takeWrite()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mDescription.refuseWrites)
        return false;
    if (mWritesBeforeRefusal == 0) {
        mWritesBeforeRefusal = -1;
        return false;
    }
    if (mWritesBeforeRefusal > 0)
        --mWritesBeforeRefusal;
    return true;
}

void VirtualDisplay::setContrast(double value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDescription.contrast = qBound(0.0, value, 100.0);
}

double VirtualDisplay::contrast() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription.contrast;
}

void VirtualDisplay::setRgbGains(double red, double green, double blue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDescription.gains = {qBound(0.0, red, 100.0), qBound(0.0, green, 100.0), qBound(0.0, blue, 100.0)};
}

std::array<double, 3> VirtualDisplay::rgbGains() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription.gains;
}

bool VirtualDisplay::setVideoLut(const QVector<quint16>& red, const QVector<quint16>& green,
                                 const QVector<quint16>& blue)
{
    // lutValue interpolates between neighbours, so two entries are the least; the three ramps must
    // be equally long but may have any such length.
    if (red.size() < 2 || red.size() != green.size() || red.size() != blue.size()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mLut = {red, green, blue};
    return true;
}

void VirtualDisplay::resetVideoLut()
{
    // i*257 maps 255 to 65535, e.g. 128 to 32896.
    QVector<quint16> identity(256);
    for (int i = 0; i < 256; ++i) {
        identity[i] = static_cast<quint16>(i * 257);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mLut = {identity, identity, identity};
}

std::array<QVector<quint16>, 3> VirtualDisplay::videoLut() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLut;
}

// Linear interpolation with the caller holding the mutex; e.g. with 1024 entries value 255 gives
// position 1023, below is clamped to 1022 and fraction 1 reads the last entry.
double VirtualDisplay::lutValue(int channel, int value8) const
{
    const QVector<quint16>& ramp = mLut[static_cast<size_t>(channel)];
    const double position = value8 / 255.0 * (ramp.size() - 1);
    const int below = std::min(static_cast<int>(position), static_cast<int>(ramp.size()) - 2);
    const double fraction = position - below;
    return (ramp[below] * (1.0 - fraction) + ramp[below + 1] * fraction) / 65535.0;
}

SpectralCurve VirtualDisplay::emission(double red, double green, double blue) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return emissionLocked(red, green, blue);
}

SpectralCurve VirtualDisplay::emissionLocked(double red, double green, double blue) const
{
    // Contrast 50 gives gain 1; 100 gives 1.5, so drives above 2/3 reach full light; 0 gives 0.5.
    const double contrastGain = 0.5 + mDescription.contrast / 100.0;
    const std::array<double, 3> drive{red, green, blue};
    std::array<double, 3> light{};
    for (size_t c = 0; c < 3; ++c) {
        const double d = qBound(0.0, drive[c] * contrastGain, 1.0);
        light[c] = std::pow(d, mDescription.gamma[c]);
    }
    SpectralCurve radiance = mBlack;
    for (size_t c = 0; c < 3; ++c) {
        // others is the mean light of the other two channels: 0 for a channel alone, 1 at full
        // white.
        const double others = (light[0] + light[1] + light[2] - light[c]) / 2.0;
        // Normalised so that full white is exactly the described white; a channel alone gives a little more.
        const double shared = (1.0 - mDescription.interaction * others) / (1.0 - mDescription.interaction);
        // With interaction 0.1 a channel alone is scaled by 1/0.9, about 1.11, and at full white
        // by 1; gains of 100 leave it unscaled.
        const double output = light[c] * shared * mDescription.gains[c] / 100.0;
        radiance.addScaled(mChannels[c], output);
    }
    // Brightness 0 still leaves 5 % of the light, black level included.
    const double backlight = 0.05 + 0.95 * mDescription.brightness / 100.0;
    radiance *= backlight;
    return radiance;
}

SpectralCurve VirtualDisplay::emissionOfPixel(QRgb pixel, bool throughVideoLut) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!throughVideoLut) {
        return emissionLocked(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0);
    }
    // Through the identity LUT red 255 gives 65535/65535 = 1, the same drive as the straight path.
    return emissionLocked(lutValue(0, qRed(pixel)), lutValue(1, qGreen(pixel)), lutValue(2, qBlue(pixel)));
}

CieXyz VirtualDisplay::trueXyz(QRgb pixel, bool throughVideoLut) const
{
    return ColourMath::emissionXyz(emissionOfPixel(pixel, throughVideoLut));
}

CieLab VirtualDisplay::trueLab(QRgb pixel, bool throughVideoLut) const
{
    // Lab is taken against the display's own full white, by the same path with or without the LUT.
    return ColourMath::lab(trueXyz(pixel, throughVideoLut), trueXyz(qRgb(255, 255, 255), throughVideoLut));
}
