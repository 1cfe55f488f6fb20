#pragma once

#include "ColourMath.h"
#include "DisplayDescription.h"

#include <QRgb>
#include <QVector>

#include <array>
#include <mutex>

// The model of one screen's monitor. Each channel emits a fixed spectrum, a mix of the three
// emission bands that gives the channel its primary's chromaticity; full drive of all three gives the
// white at the described luminance. A drive value passes the video LUT, the contrast gain and the
// channel's tone curve; the channels lose a little light to each other; the RGB gains and the
// backlight (brightness) scale the result; the black level glows beneath it all. Spectra, XYZ and
// Lab therefore always agree. Safe to use from any thread.
class VirtualDisplay
{
public:
    explicit VirtualDisplay(const DisplayDescription& description);

    DisplayDescription description() const;
    QString technology() const;

    // Monitor controls (DDC and backlight), 0-100.
    void setBrightness(double value);
    double brightness() const;
    void setContrast(double value);
    double contrast() const;
    void setRgbGains(double red, double green, double blue);
    std::array<double, 3> rgbGains() const;
    // Fault: the monitor refuses every control write (DDC and backlight) from now on, or takes them again.
    void setRefuseWrites(bool refuse);
    // Fault, striking once: after this many more control writes are taken, the next one is refused.
    void refuseWriteAfter(int takenWrites);
    // Whether a control write is taken now (counts it against the fault above).
    bool takeWrite();

    // The video LUT the program loaded for this screen: one 16-bit ramp per channel of any common size
    // (at least 2 entries). Ramps of unequal or too small size are refused.
    bool setVideoLut(const QVector<quint16>& red, const QVector<quint16>& green,
                     const QVector<quint16>& blue);
    void resetVideoLut();
    std::array<QVector<quint16>, 3> videoLut() const;

    // Spectral radiance in W/(sr m^2 nm) for drive values 0-1 behind the video LUT.
    SpectralCurve emission(double red, double green, double blue) const;
    // Spectral radiance of a frame-buffer pixel, through the video LUT unless told otherwise.
    SpectralCurve emissionOfPixel(QRgb pixel, bool throughVideoLut = true) const;

    // True colour of a pixel: XYZ in cd/m^2, and Lab relative to the white (255, 255, 255) shown the same
    // way.
    CieXyz trueXyz(QRgb pixel, bool throughVideoLut = true) const;
    CieLab trueLab(QRgb pixel, bool throughVideoLut = true) const;

    // Spectra at full drive of each channel alone (without black) and of black, at the default controls.
    std::array<SpectralCurve, 3> channelSpectra() const { return mChannels; }
    SpectralCurve blackSpectrum() const { return mBlack; }

private:
    double lutValue(int channel, int value8) const;
    SpectralCurve emissionLocked(double red, double green, double blue) const;

    mutable std::mutex mMutex;
    DisplayDescription mDescription;
    std::array<SpectralCurve, 3> mChannels;
    SpectralCurve mBlack;
    std::array<QVector<quint16>, 3> mLut;
    int mWritesBeforeRefusal = -1;
};
