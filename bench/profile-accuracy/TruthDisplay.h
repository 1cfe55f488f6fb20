#pragma once

// The display a profile is built for, as the bench knows it: its true colour for every frame-buffer
// value through the video LUT the calibration loads, and readings of it as an instrument takes them.

#include <QString>
#include <QVector>

#include <array>
#include <memory>
#include <random>

struct TruthXyz
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

class TruthDisplay
{
public:
    virtual ~TruthDisplay() = default;

    // The video LUT in front of the display (ramps of equal size); identity at first.
    void setVideoLut(const std::array<QVector<quint16>, 3>& ramps);
    void resetVideoLut();

    // True XYZ (cd/m^2) of 8-bit frame-buffer values through the video LUT.
    TruthXyz trueXyz(int red, int green, int blue) const;
    // A reading of the same colour with the instrument's noise.
    virtual TruthXyz measure(int red, int green, int blue) = 0;

    // A lab display described by a lab file (empty: the built-in one): read as the lab's spectrophotometer
    // reads it (noise per band). The noise seed and scale come from the lab file unless seed >= 0.
    static std::unique_ptr<TruthDisplay> fromLab(const QString& labFile, long long seed, QString* error);
    // An RGB display ICC profile: its forward transform is the display (white at the profile's luminance,
    // 160 cd/m^2 without one), read as the lab's colorimeters read (noise on XYZ).
    static std::unique_ptr<TruthDisplay> fromProfile(const QString& iccFile, long long seed, QString* error);

protected:
    // True XYZ for drive values 0-1 behind the video LUT.
    virtual TruthXyz driveXyz(double red, double green, double blue) const = 0;
    double drive(int channel, int value) const;

private:
    std::array<QVector<quint16>, 3> m_lut;
};
