/*
 * Provides two truth displays behind the TruthDisplay interface. One is a lab file's virtual
 * display read with per-band spectral noise; the other is an RGB ICC profile's forward transform
 * read with noise on XYZ. The base class owns the video LUT: trueXyz passes each 8-bit value
 * through drive() into the subclass's noiseless driveXyz, and measure adds instrument noise to the
 * same colour. Both factories load the identity LUT before returning the display.
 */
#include "TruthDisplay.h"

#include "ColourMath.h"
#include "LabDescription.h"
#include "LabNoise.h"
#include "ProfileWhite.h"
#include "VirtualDisplay.h"

#include <QFile>

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace {

std::array<QVector<quint16>, 3> identityLut()
{
    QVector<quint16> ramp(256);
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 0–255 over the full 16-bit range exactly, since 255 × 257 =
        // 65535.
        ramp[i] = static_cast<quint16>(i * 257);
    }
    return {ramp, ramp, ramp};
}

// The lab's display read as its spectrophotometer reads it.
class LabTruth : public TruthDisplay
{
public:
    LabTruth(const LabDescription& lab, quint64 seed)
        : m_display(lab.displayFor(0)), m_noise(seed), m_scale(lab.noise)
    {
    }

    TruthXyz measure(int red, int green, int blue) override
    {
        // Each spectral band gets 0.2 % relative noise plus 2e-7 absolute noise, both scaled by
        // the lab's noise factor, and is clamped at zero before integration to XYZ.
        SpectralCurve radiance = m_display.emission(drive(0, red), drive(1, green), drive(2, blue));
        for (int i = 0; i < CieTables::BandCount; ++i) {
            radiance[i] = std::max(0.0, radiance[i] * (1.0 + m_noise.gaussian(0.002 * m_scale)) +
                                            m_noise.gaussian(2e-7 * m_scale));
        }
        const CieXyz xyz = ColourMath::emissionXyz(radiance);
        return {xyz.X, xyz.Y, xyz.Z};
    }

protected:
    TruthXyz driveXyz(double red, double green, double blue) const override
    {
        const CieXyz xyz = ColourMath::emissionXyz(m_display.emission(red, green, blue));
        return {xyz.X, xyz.Y, xyz.Z};
    }

private:
    VirtualDisplay m_display;
    LabNoise m_noise;
    double m_scale;
};

// An ICC profile's forward transform as a display, read as the lab's colorimeters read.
class ProfileTruth : public TruthDisplay
{
public:
    ProfileTruth(cmsHPROFILE profile, quint64 seed) : m_noise(seed)
    {
        // The transform goes from the profile to lcms's XYZ profile in doubles; the flags keep
        // lcms from optimising the pipeline or caching the last pixel, so each colour is evaluated
        // through the full transform.
        cmsHPROFILE xyz = cmsCreateXYZProfile();
        m_transform =
            cmsCreateTransform(profile, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC,
                               cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        // The XYZ profile is closed as soon as the transform has been created from it.
        cmsCloseProfile(xyz);
        // Undo the adaptation to D50 so that the display shows its own white.
        m_undo = connectionToOwnWhite(profile);
        const auto* luminance = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
        // The profile's luminance tag sets the white's cd/m² if its Y is positive; otherwise 160
        // is used.
        m_luminance = luminance && luminance->Y > 0.0 ? luminance->Y : 160.0;
    }
    ~ProfileTruth() override
    {
        if (m_transform) {
            cmsDeleteTransform(m_transform);
        }
    }

    bool valid() const { return m_transform != nullptr; }

    TruthXyz measure(int red, int green, int blue) override
    {
        const TruthXyz xyz = trueXyz(red, green, blue);
        auto noisy = [&](double v) {
            // This noise is fixed at 0.2 % relative plus 0.002 absolute per component and does not
            // use any lab scale.
            return std::max(0.0, v * (1.0 + m_noise.gaussian(0.002)) + m_noise.gaussian(0.002));
        };
        return {noisy(xyz.X), noisy(xyz.Y), noisy(xyz.Z)};
    }

protected:
    TruthXyz driveXyz(double red, double green, double blue) const override
    {
        const double rgb[3] = {red, green, blue};
        double pcs[3] = {0.0, 0.0, 0.0};
        cmsDoTransform(m_transform, rgb, pcs, 1);
        const std::array<double, 3> own = ColourMath::multiply(m_undo, {pcs[0], pcs[1], pcs[2]});
        // The transform's XYZ has a white Y of 1, so scaling by luminance gives cd/m²: a white of
        // Y = 1 at 160 cd/m² reads 160.
        return {own[0] * m_luminance, own[1] * m_luminance, own[2] * m_luminance};
    }

private:
    cmsHTRANSFORM m_transform = nullptr;
    ColourMath::Matrix3 m_undo{};
    double m_luminance = 160.0;
    LabNoise m_noise;
};

} // namespace

void TruthDisplay::setVideoLut(const std::array<QVector<quint16>, 3>& ramps)
{
    m_lut = ramps;
}

void TruthDisplay::resetVideoLut()
{
    m_lut = identityLut();
}

double TruthDisplay::drive(int channel, int value) const
{
    // As video cards and the lab do: the ramp's entries, interpolated for ramps of other sizes.
    const QVector<quint16>& ramp = m_lut[static_cast<std::size_t>(channel)];
    // An empty or one-entry ramp cannot be interpolated, so the drive is taken as the linear value
    // / 255.
    if (ramp.size() < 2) {
        return value / 255.0;
    }
    // For a 1024-entry ramp and value 128, the position is 128 / 255 × 1023 ≈ 513.51, so the
    // result blends entries 513 and 514 with a fraction of about 0.51.
    const double position = value / 255.0 * (ramp.size() - 1);
    // At value 255 the position equals size − 1; clamping below to size − 2 with fraction 1 reads
    // the last entry without indexing past the end.
    const int below = std::min(static_cast<int>(position), static_cast<int>(ramp.size()) - 2);
    const double fraction = position - below;
    return (ramp[below] * (1.0 - fraction) + ramp[below + 1] * fraction) / 65535.0;
}

TruthXyz TruthDisplay::trueXyz(int red, int green, int blue) const
{
    return driveXyz(drive(0, red), drive(1, green), drive(2, blue));
}

std::unique_ptr<TruthDisplay> TruthDisplay::fromLab(const QString& labFile, long long seed, QString* error)
{
    LabDescription lab = LabDescription::defaults();
    if (!labFile.isEmpty() && !LabDescription::fromFile(labFile, &lab, error)) {
        return nullptr;
    }
    // A negative seed falls back to the seed in the lab description.
    auto truth = std::make_unique<LabTruth>(lab, seed >= 0 ? static_cast<quint64>(seed) : lab.seed);
    truth->resetVideoLut();
    return truth;
}

std::unique_ptr<TruthDisplay> TruthDisplay::fromProfile(const QString& iccFile, long long seed,
                                                        QString* error)
{
    QFile file(iccFile);
    // Files larger than 64 MiB are rejected before they are read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024) {
        *error = QStringLiteral("cannot read %1").arg(iccFile);
        return nullptr;
    }
    const QByteArray data = file.readAll();
    cmsHPROFILE profile = cmsOpenProfileFromMem(data.constData(), static_cast<cmsUInt32Number>(data.size()));
    if (!profile || cmsGetColorSpace(profile) != cmsSigRgbData) {
        if (profile) {
            cmsCloseProfile(profile);
        }
        *error = QStringLiteral("%1 is not an RGB ICC profile").arg(iccFile);
        return nullptr;
    }
    // A negative seed becomes 1 here. The profile can be closed right after construction because
    // only the transform built from it is kept.
    auto truth = std::make_unique<ProfileTruth>(profile, seed >= 0 ? static_cast<quint64>(seed) : 1);
    cmsCloseProfile(profile);
    // valid() is false when lcms could not build the forward transform.
    if (!truth->valid()) {
        *error = QStringLiteral("no transform from %1").arg(iccFile);
        return nullptr;
    }
    truth->resetVideoLut();
    return truth;
}
