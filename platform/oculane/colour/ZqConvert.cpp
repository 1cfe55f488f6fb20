/*
 * Converts colours between the tristimulus spaces XYZ, Yxy and CIELab, turns sampled spectra into
 * XYZ, Lab and a luminance value, and computes CIEDE2000 differences through lcms2. Each
 * tristimulus conversion passes through XYZ: toXyz brings the source there and fromXyz takes it to
 * the target, with Lab referred to D50 on a Y = 100 scale. Spectra go through copyBands, then
 * qmx::Emission2XYZ with the two-degree weights. Colour inputs are read with readTriple, which
 * enforces the expected space and three coordinates.
 */
#include "ZqConvert.h"

#include "Qmx.h"
#include "ZqStatusUtil.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>

using oculane_detail::setStatus;

namespace {

using Triple = std::array<double, 3>;

// The ICC D50 white scaled so that Y = 100: Lab conversions here take XYZ in percent.
const qmx::XYZColor kPcsWhite(qmx::D50White.X * 100.0, 100.0, qmx::D50White.Z * 100.0);

bool readTriple(const ZqColor* color, ZqColorSpace expected, Triple& out, PRStatus* status)
{
    PRStatus local = kPRStatus_Success;
    const ZqColorSpace space = ZqColorGetColorSpace(color, &local);
    if (local != kPRStatus_Success) {
        setStatus(status, local);
        return false;
    }
    // kZqColorSpace_Unknown as the expected space accepts any space.
    if (expected != kZqColorSpace_Unknown && space != expected) {
        setStatus(status, kPRStatus_BadColorSpace);
        return false;
    }
    if (ZqColorGetNumberOfCoordinates(color, &local) != 3) {
        setStatus(status, kPRStatus_BadCoordinateCount);
        return false;
    }
    // Success leaves the status untouched; callers set it afterwards, mostly through makeColor.
    ZqColorGetCoordinates(color, out.data(), &local);
    return true;
}

ZqColor* makeColor(const Triple& values, ZqColorSpace space, PRStatus* status)
{
    return ZqColorCreate(values.data(), 3, space, nullptr, status);
}

bool toXyz(ZqColorSpace space, const Triple& in, Triple& xyz)
{
    switch (space) {
    case kZqColorSpace_XYZ:
        xyz = in;
        return true;
    case kZqColorSpace_Yxy: {
        const double Y = in[0], x = in[1], y = in[2];
        // y = 0 has no XYZ; ZqConvertColor turns the false into kPRStatus_BadArgument.
        if (y == 0.0) {
            return false;
        }
        xyz = {x * Y / y, Y, (1.0 - x - y) * Y / y};
        return true;
    }
    case kZqColorSpace_CIELab: {
        qmx::XYZColor out;
        qmx::Lab2XYZ(qmx::LabColor(in[0], in[1], in[2]), out, kPcsWhite);
        xyz = {out.X, out.Y, out.Z};
        return true;
    }
    default:
        return false;
    }
}

bool fromXyz(ZqColorSpace space, const Triple& xyz, Triple& out)
{
    switch (space) {
    case kZqColorSpace_XYZ:
        out = xyz;
        return true;
    case kZqColorSpace_Yxy:
        // Fails when X + Y + Z is not positive, as for XYZ black.
        return qmx::XYZ2Yxy(xyz[0], xyz[1], xyz[2], out[0], out[1], out[2]) == 0;
    case kZqColorSpace_CIELab: {
        // The -1 fill stays if XYZ2Lab refuses a NaN input.
        qmx::LabColor lab(-1.0, -1.0, -1.0);
        qmx::XYZ2Lab(qmx::XYZColor(xyz[0], xyz[1], xyz[2]), lab, kPcsWhite);
        out = {lab.L, lab.a, lab.b};
        return true;
    }
    default:
        return false;
    }
}

bool isTristimulusSpace(ZqColorSpace space)
{
    return space == kZqColorSpace_XYZ || space == kZqColorSpace_CIELab || space == kZqColorSpace_Yxy;
}

// The first 36 samples, zero-padded: a shorter spectrum simply has no energy in the missing bands.
bool copyBands(const double* spectrum, int32_t count, double (&bands)[qmx::kSpectralBands], PRStatus* status)
{
    // A null spectrum or a count below 1 is refused before anything is copied.
    if (!spectrum || count < 1) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    std::fill(std::begin(bands), std::end(bands), 0.0);
    // Samples past kSpectralBands are ignored, and so is whether they are finite.
    std::copy(spectrum, spectrum + std::min<int32_t>(count, qmx::kSpectralBands), bands);
    for (double value : bands) {
        if (!std::isfinite(value)) {
            setStatus(status, kPRStatus_BadArgument);
            return false;
        }
    }
    return true;
}

} // namespace

ZqColor* ZqConvertColor(const ZqColor* color, ZqColorSpace target, PRStatus* status)
{
    Triple in{};
    if (!color) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    const ZqColorSpace source = ZqColorGetColorSpace(color, nullptr);
    // Spectral, device, RGB and CMYK colours are refused on either side. Example: Lab (100, 0, 0)
    // becomes XYZ (96.42, 100, 82.49) and then Yxy (100, 0.3457, 0.3585).
    if (!isTristimulusSpace(source) || !isTristimulusSpace(target)) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    if (!readTriple(color, source, in, status)) {
        return nullptr;
    }
    Triple xyz{};
    Triple out{};
    if (!toXyz(source, in, xyz) || !fromXyz(target, xyz, out)) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    return makeColor(out, target, status);
}

ZqColor* ZqConvertSpectralToXyz(const double* spectrum, int32_t count, PRStatus* status)
{
    double bands[qmx::kSpectralBands];
    if (!copyBands(spectrum, count, bands, status)) {
        return nullptr;
    }
    qmx::XYZColor xyz;
    // Emission2XYZ cannot fail here since bands is never null.
    qmx::Emission2XYZ(bands, qmx::NormWeightsTwoDegrees, xyz);
    return makeColor({xyz.X, xyz.Y, xyz.Z}, kZqColorSpace_XYZ, status);
}

ZqColor* ZqConvertSpectralToLab(const double* spectrum, int32_t count, const ZqColor* white, PRStatus* status)
{
    double bands[qmx::kSpectralBands];
    Triple whiteXyz{};
    if (!copyBands(spectrum, count, bands, status)) {
        return nullptr;
    }
    if (!white) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    if (!readTriple(white, kZqColorSpace_XYZ, whiteXyz, status)) {
        return nullptr;
    }
    qmx::XYZColor xyz;
    qmx::Emission2XYZ(bands, qmx::NormWeightsTwoDegrees, xyz);
    qmx::LabColor lab(-1.0, -1.0, -1.0);
    // The emission XYZ is divided by 100 before Lab, so white must be on that reduced scale: a
    // sample with Y = 100 against a white with Y = 1 gives L = 100.
    const qmx::XYZColor scaled(xyz.X / 100.0, xyz.Y / 100.0, xyz.Z / 100.0);
    const qmx::XYZColor reference(whiteXyz[0], whiteXyz[1], whiteXyz[2]);
    // Checked here because XYZ2Lab would only return early, and the -1 fill would then come back
    // as a colour.
    if (!(reference.X > 0.0 && reference.Y > 0.0 && reference.Z > 0.0)) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    qmx::XYZ2Lab(scaled, lab, reference);
    return makeColor({lab.L, lab.a, lab.b}, kZqColorSpace_CIELab, status);
}

double ZqGetLUXFromSpectral(const double* spectrum, int32_t count, PRStatus* status)
{
    double bands[qmx::kSpectralBands];
    if (!copyBands(spectrum, count, bands, status)) {
        return 0.0;
    }
    qmx::XYZColor xyz;
    qmx::Emission2XYZ(bands, qmx::NormWeightsTwoDegrees, xyz);
    setStatus(status, kPRStatus_Success);
    // Y carries the 683 lm/W factor of the weights, so it is the photometric value of the
    // spectrum.
    return xyz.Y;
}

double ZqCalculateDeltaE2000(const ZqColor* first, const ZqColor* second, double kL, double kC, double kH,
                             PRStatus* status)
{
    Triple a{};
    Triple b{};
    if (!first || !second) {
        setStatus(status, kPRStatus_BadArgument);
        return -1.0;
    }
    // Both colours must be CIELab with three coordinates; the first failure sets the status.
    if (!readTriple(first, kZqColorSpace_CIELab, a, status) ||
        !readTriple(second, kZqColorSpace_CIELab, b, status)) {
        return -1.0;
    }
    // The parametric weights must be positive, NaN included as a failure. Every failure returns
    // -1, a value no colour difference can take.
    if (!(kL > 0.0 && kC > 0.0 && kH > 0.0)) {
        setStatus(status, kPRStatus_BadArgument);
        return -1.0;
    }
    const cmsCIELab lab1{a[0], a[1], a[2]};
    const cmsCIELab lab2{b[0], b[1], b[2]};
    setStatus(status, kPRStatus_Success);
    // Identical colours give 0.
    return cmsCIE2000DeltaE(&lab1, &lab2, kL, kC, kH);
}
