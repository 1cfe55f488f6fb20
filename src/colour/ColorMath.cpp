/*
 * Provides the colour arithmetic used to build profiles and judge measurements: conversions among
 * Yxy, XYZ, Lab, LCh and gamma-encoded RGB, the CIECAM02 forward and inverse model, colour
 * temperature in both directions, spectrum integration, small row-major matrix routines,
 * byte-order helpers, and the ICC s15.16 encodings. The ICC encoders share the global
 * m_MediaWhitePoint, which ICCCalcMediaWhiteXYZ sets from a monitor's primaries, so it must run
 * before MakeICCXYZFromYxy, MakeICCXYZRelativeFromYxy or MakeICCXYZRelativeData. The monitor
 * routines fill a MonitorColorimetry in stages: the primaries' XYZ and their sum, the white, and
 * the colour temperature, then FindControlXYZ2ControlMatrix fits a 3x3 control-to-XYZ matrix and
 * its inverse. The CIECAM02 functions share one set of derived viewing conditions and write only
 * the outputs whose pointers are not null.
 */
#include "ColorMath.h"

#include "CieSpectralTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// Row-major 3x3 matrix applied by XYZ2RGBNoScale through MatMult.
const double dXYZ2sRGBMatrix[9] = {3.241, -1.5374, -0.4986, -0.9692, 1.876, 0.0416, 0.0556, -0.204, 1.057};
// White used by Lab2sRGB, normalised to Y = 1.
const double d65XYZ[3] = {0.950455927, 1.0, 1.08905775076};

// The spectral routines read 81 entries from each of these tables, one per 5 nm step.
const double* const x_cmf5 = qmx::Cie1931TwoDegree5nmX;
const double* const y_cmf5 = qmx::Cie1931TwoDegree5nmY;
const double* const z_cmf5 = qmx::Cie1931TwoDegree5nmZ;

// Sensor sensitivities shaped after a typical colour sensor: red from 570 nm peaking at 600 nm,
// green over 465-605 nm peaking at 525 nm with an infrared tail from 695 nm, blue up to 525 nm
// peaking at 450 nm with an infrared tail from 720 nm.
const double r_sens[81] = {
    0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,
    0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,
    0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,
    0.0,     0.0,     6.0597, 12.2214, 21.6968, 33.906,  46.6406, 56.4749, 60.194, 59.2419, 56.4749, 52.1476,
    46.6406, 40.4059, 33.906, 27.5588, 21.6968, 16.5456, 12.2214, 8.744,   6.0597, 4.0676,  2.6447,  1.6656,
    1.0161,  0.6004,  0.3436, 0.1905,  0.1023,  0.0532,  0.0268,  0.0131,  0.0062, 0.0028,  0.0013,  0.0005,
    0.0002,  0.0001,  0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
};
const double g_sens[81] = {
    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     6.8898,  9.4829,  12.6943, 16.5278, 20.9294,
    25.7772, 30.8781, 35.975,  40.765,  44.9273, 48.1581, 50.2071, 50.9093, 50.2071, 48.1581, 44.9273,
    40.765,  35.975,  30.8781, 25.7772, 20.9294, 16.5278, 12.6943, 9.4829,  6.8898,  4.8687,  3.3462,
    2.2368,  1.4542,  0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.8012,  0.974,   1.1657,
    1.3735,  1.5933,  1.8196,  2.0458,  2.2645,  2.4677,  2.6475,  2.7963,  2.9077,  2.9767,  3.0,
    2.9767,  2.9077,  2.7963,  2.6475,
};
const double b_sens[81] = {
    0.6244, 1.0715,  1.7667,  2.7985,  4.2592, 6.2282,  8.7503,  11.8117, 15.3189, 19.0886, 22.8531, 26.2874,
    29.052, 30.8485, 31.4717, 30.8485, 29.052, 26.2874, 22.8531, 19.0886, 15.3189, 11.8117, 8.7503,  6.2282,
    4.2592, 2.7985,  1.7667,  1.0715,  0.6244, 0.3496,  0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
    0.0,    0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
    0.0,    0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.0,     0.0,     0.0,     0.0,
    0.0,    0.0,     0.0,     0.0,     0.0,    0.0,     0.0,     0.0,     0.6493,  0.7771,  0.9157,  1.0622,
    1.2131, 1.3639,  1.5097,  1.6452,  1.765,  1.8642,  1.9385,  1.9844,  2.0,
};

// Holds zeros until ICCCalcMediaWhiteXYZ runs; every ICC relative encoder below divides by it.
XYZValue m_MediaWhitePoint = {0.0, 0.0, 0.0};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPcsX = 0.964202880859375;
constexpr double kPcsY = 1.0;
constexpr double kPcsZ = 0.82489013671875;

// Row-major CAT02 matrix and its inverse, used by the forward and inverse CIECAM02 models.
const double kCat02[9] = {0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834};
const double kCat02Inverse[9] = {1.096124, -0.278869, 0.182745,  0.454369, 0.473533,
                                 0.072098, -0.009628, -0.005698, 1.015326};
// Takes CAT02-adapted RGB straight to Hunt-Pointer-Estevez space, which saves one conversion
// through XYZ in both directions.
const double kHpeFromCat02Adapted[9] = {0.7409792, 0.218025,  0.0410058, 0.2853532, 0.6242014,
                                        0.0904454, -0.009628, -0.005698, 1.015326};
const double kHpeInverse[9] = {1.9102, -1.11212, 0.20191, 0.37095, 0.62905, -0.00001, 0.0, 0.0, 1.0};

// Row-major 3x3 matrix times a column vector; out must not alias in, since in is read again on
// later rows.
void multiply3(const double m[9], const double in[3], double out[3])
{
    for (int r = 0; r < 3; ++r) {
        out[r] = m[3 * r] * in[0] + m[3 * r + 1] * in[1] + m[3 * r + 2] * in[2];
    }
}

int32_t s15Fixed16(double value)
{
    // The conversion truncates toward zero, so 1.0 becomes 65536 and 0.5 becomes 32768.
    return static_cast<int32_t>(value * 65536.0);
}

// The viewing conditions shared by the forward and the inverse model.
struct Conditions
{
    double D;
    double FL;
    double n;
    double Nbb;
    double z;
    double adapt[3];
    double Aw;
};

// CIECAM02 post-adaptation compression. The offset of 0.1 makes a zero input give exactly 0.1,
// which the inverse model subtracts again.
double compress(double FL, double value)
{
    const double p = std::pow(FL * value / 100.0, 0.42);
    return 400.0 * p / (p + 27.13) + 0.1;
}

Conditions conditions(double Xw, double Yw, double Zw, double Yb, double La, double F)
{
    Conditions v{};
    // The degree of adaptation D grows with the adapting luminance La and is scaled by the
    // surround factor F; when La is large the exponential term vanishes and D approaches F.
    v.D = F * (1.0 - (1.0 / 3.6) * std::exp((-La - 42.0) / 92.0));
    const double white[3] = {Xw, Yw, Zw};
    double rgbW[3];
    multiply3(kCat02, white, rgbW);
    for (int i = 0; i < 3; ++i) {
        // The per-channel adaptation gains are D times Yw divided by the white's cone response,
        // plus 1 - D; with D = 1 each white channel maps to Yw.
        v.adapt[i] = v.D * Yw / rgbW[i] + (1.0 - v.D);
    }
    const double k = 1.0 / (5.0 * La + 1.0);
    const double k4 = k * k * k * k;
    v.FL = 0.2 * k4 * (5.0 * La) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * La);
    v.n = Yb / Yw;
    v.Nbb = 0.725 * std::pow(1.0 / v.n, 0.2);
    v.z = 1.48 + std::sqrt(v.n);
    double adapted[3];
    for (int i = 0; i < 3; ++i) {
        adapted[i] = rgbW[i] * v.adapt[i];
    }
    double hpe[3];
    multiply3(kHpeFromCat02Adapted, adapted, hpe);
    double a[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = compress(v.FL, hpe[i]);
    }
    // The white's achromatic response Aw is the reference that lightness J is measured against.
    v.Aw = (2.0 * a[0] + a[1] + 0.05 * a[2] - 0.305) * v.Nbb;
    return v;
}

double labF(double t)
{
    // This is the CIE Lab cube-root function with its linear part below 0.008856.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

void labOfYxy(const YxyzValue* color, const YxyzValue* white, LabValue* out)
{
    Yxy2LAB(color, white, out);
}

struct RobertsonLine
{
    double mired;
    double u;
    double v;
    double t;
};

// Robertson's isotemperature lines in CIE 1960 uv: each row holds a reciprocal megakelvin value,
// the line's point u, v and its slope t, ordered from mired 0 up to 600.
const RobertsonLine kRobertson[31] = {
    {0, 0.18006, 0.2635, -0.24341},    {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.3074},   {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.1874, 0.28668, -0.40955},
    {90, 0.1888, 0.28997, -0.44278},   {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.2401, 0.34308, -2.0637},   {325, 0.24702, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.264, 0.352, -3.5814},      {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.3132, 0.35968, -15.628},   {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.77},
    {600, 0.33724, 0.36051, -116.45}};

double robertsonKelvin(const RobertsonLine& line)
{
    // Mired 0 stands for infinite temperature and is returned as 1e8 kelvin; otherwise 1e6 / mired
    // is rounded, so 10 gives 100000.
    return line.mired == 0.0 ? 1e8 : std::round(1e6 / line.mired);
}

void xyzOfPrimary(YxyzValue& primary, double Y, XYZValue& xyz)
{
    // Fills the chromaticity z of the primary itself, as a side effect, before its XYZ at
    // luminance Y is computed.
    primary.z = 1.0 - primary.x - primary.y;
    xyz = {primary.x * Y / primary.y, Y, primary.z * Y / primary.y};
}

void sumOfPrimaries(MonitorColorimetry* monitor)
{
    monitor->sumXYZ = {monitor->redXYZ.X + monitor->greenXYZ.X + monitor->blueXYZ.X,
                       monitor->redXYZ.Y + monitor->greenXYZ.Y + monitor->blueXYZ.Y,
                       monitor->redXYZ.Z + monitor->greenXYZ.Z + monitor->blueXYZ.Z};
}

} // namespace

void xyz2jchqms_ciecam02(double* J, double* C, double* h, double* Q, double* M, double* s, double X, double Y,
                         double Z, double Xw, double Yw, double Zw, double Yb, double La, double F, double c,
                         double Nc)
{
    const Conditions v = conditions(Xw, Yw, Zw, Yb, La, F);
    const double xyz[3] = {X, Y, Z};
    double rgb[3];
    multiply3(kCat02, xyz, rgb);
    for (int i = 0; i < 3; ++i) {
        rgb[i] *= v.adapt[i];
    }
    double hpe[3];
    multiply3(kHpeFromCat02Adapted, rgb, hpe);
    double ra[3];
    for (int i = 0; i < 3; ++i) {
        ra[i] = compress(v.FL, hpe[i]);
    }
    const double a = ra[0] - 12.0 * ra[1] / 11.0 + ra[2] / 11.0;
    const double b = (ra[0] + ra[1] - 2.0 * ra[2]) / 9.0;
    // Hue is taken in degrees and wrapped into 0 to 360.
    double hue = std::atan2(b, a) * 180.0 / kPi;
    if (hue < 0.0) {
        hue += 360.0;
    }
    const double A = (2.0 * ra[0] + ra[1] + 0.05 * ra[2] - 0.305) * v.Nbb;
    const double lightness = 100.0 * std::pow(A / v.Aw, c * v.z);
    // The eccentricity term cos(h + 2) + 3.8 weights the opponent magnitude; the constant 50000 /
    // 13 times Nc times Nbb is kept here as 50000 / 52.
    const double t = (50000.0 / 52.0) * Nc * v.Nbb * (std::cos(hue * kPi / 180.0 + 2.0) + 3.8) *
                     std::sqrt(a * a + b * b) / (ra[0] + ra[1] + 1.05 * ra[2]);
    const double chroma =
        std::pow(t, 0.9) * std::sqrt(lightness / 100.0) * std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    const double brightness = (4.0 / c) * std::sqrt(lightness / 100.0) * (v.Aw + 4.0) * std::pow(v.FL, 0.25);
    const double colourfulness = chroma * std::pow(v.FL, 0.25);
    if (J) {
        *J = lightness;
    }
    if (C) {
        *C = chroma;
    }
    if (h) {
        *h = hue;
    }
    if (Q) {
        *Q = brightness;
    }
    if (M) {
        *M = colourfulness;
    }
    if (s) {
        *s = 100.0 * std::sqrt(colourfulness / brightness);
    }
}

void xyz2jch_ciecam02(double* J, double* C, double* h, double X, double Y, double Z, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc)
{
    xyz2jchqms_ciecam02(J, C, h, nullptr, nullptr, nullptr, X, Y, Z, Xw, Yw, Zw, Yb, La, F, c, Nc);
}

void jch2xyz_ciecam02(double* X, double* Y, double* Z, double J, double C, double h, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc)
{
    const Conditions v = conditions(Xw, Yw, Zw, Yb, La, F);
    // t is found by inverting chroma C = t^0.9 * sqrt(J / 100) * (1.64 - 0.29^n)^0.73; J = 0
    // divides by zero here.
    const double t =
        std::pow(C / (std::sqrt(J / 100.0) * std::pow(1.64 - std::pow(0.29, v.n), 0.73)), 1.0 / 0.9);
    const double A = v.Aw * std::pow(J / 100.0, 1.0 / (c * v.z));
    const double hr = h * kPi / 180.0;
    const double p2 = A / v.Nbb + 0.305;
    const double P = 3.05 * 0.32787 * p2;
    double a = 0.0;
    double b = 0.0;
    // With C = 0, t is 0 and a and b stay 0, which gives an achromatic colour.
    if (t != 0.0) {
        const double p1 = (50000.0 / 52.0) * Nc * v.Nbb * (std::cos(hr + 2.0) + 3.8) / t;
        const double sinH = std::sin(hr);
        const double cosH = std::cos(hr);
        // The formula divides by whichever of sin h and cos h is larger in magnitude, so it never
        // divides by the smaller one; near h = 90 degrees the sine form is used.
        if (std::fabs(sinH) >= std::fabs(cosH)) {
            b = P / (p1 / sinH + 0.4782705 * cosH / sinH + 4.695659);
            a = b * cosH / sinH;
        } else {
            a = P / (p1 / cosH + 0.4782705 + 4.695659 * sinH / cosH);
            b = a * sinH / cosH;
        }
    }
    // The coefficients rebuild the three compressed responses from the achromatic term p2 and the
    // opponent values a and b.
    const double ra[3] = {0.32787 * p2 + 0.32145 * a + 0.20527 * b, 0.32787 * p2 - 0.63507 * a - 0.18603 * b,
                          0.32787 * p2 - 0.15681 * a - 4.49038 * b};
    double hpe[3];
    for (int i = 0; i < 3; ++i) {
        const double d = ra[i] - 0.1;
        // The inverse compression keeps the sign of ra - 0.1, so a response below that offset
        // becomes a negative cone signal.
        const double sign = d < 0.0 ? -1.0 : (d > 0.0 ? 1.0 : 0.0);
        hpe[i] = sign * (100.0 / v.FL) * std::pow(27.13 * std::fabs(d) / (400.0 - std::fabs(d)), 1.0 / 0.42);
    }
    double xyzPrime[3];
    multiply3(kHpeInverse, hpe, xyzPrime);
    double rgb[3];
    multiply3(kCat02, xyzPrime, rgb);
    // Dividing by the same gains as the forward model undoes the adaptation before CAT02 is
    // inverted.
    for (int i = 0; i < 3; ++i) {
        rgb[i] /= v.adapt[i];
    }
    double xyz[3];
    multiply3(kCat02Inverse, rgb, xyz);
    if (X) {
        *X = xyz[0];
    }
    if (Y) {
        *Y = xyz[1];
    }
    if (Z) {
        *Z = xyz[2];
    }
}

void ICCCalcMediaWhiteXYZ(int32_t* X, int32_t* Y, int32_t* Z, const MonitorColorimetry* monitor)
{
    const YxyzValue* primaries[3] = {&monitor->red, &monitor->green, &monitor->blue};
    // L is the summed luminance of the three primaries; the media white is their XYZ sum divided
    // by L, so its Y is always 1.
    const double L = monitor->red.Y + monitor->green.Y + monitor->blue.Y;
    double sumX = 0.0;
    double sumZ = 0.0;
    for (const YxyzValue* p : primaries) {
        sumX += p->x * p->Y / p->y;
        sumZ += (1.0 - p->x - p->y) * p->Y / p->y;
    }
    // This global write is the one the later ICC encoders depend on.
    m_MediaWhitePoint = {sumX / L, L / L, sumZ / L};
    *X = s15Fixed16(m_MediaWhitePoint.X);
    *Y = s15Fixed16(m_MediaWhitePoint.Y);
    *Z = s15Fixed16(m_MediaWhitePoint.Z);
}

void MakeICCXYZFromYxy(int32_t* X, int32_t* Y, int32_t* Z, const YxyzValue* color)
{
    XYZValue xyz;
    Yxy2XYZ(color, &xyz);
    *X = s15Fixed16(xyz.X * kPcsX / m_MediaWhitePoint.X);
    *Y = s15Fixed16(xyz.Y * kPcsY / m_MediaWhitePoint.Y);
    *Z = s15Fixed16(xyz.Z * kPcsZ / m_MediaWhitePoint.Z);
}

void MakeICCXYZRelativeFromYxy(int32_t* X, int32_t* Y, int32_t* Z, const YxyzValue* color,
                               double referenceLuminance)
{
    XYZValue xyz;
    Yxy2XYZ(color, &xyz);
    *X = s15Fixed16(xyz.X / referenceLuminance * kPcsX / m_MediaWhitePoint.X);
    *Y = s15Fixed16(xyz.Y / referenceLuminance * kPcsY / m_MediaWhitePoint.Y);
    *Z = s15Fixed16(xyz.Z / referenceLuminance * kPcsZ / m_MediaWhitePoint.Z);
}

void MakeICCXYZRelativeData(XYZValue* value)
{
    // Same scaling as MakeICCXYZFromYxy but in floating point and in place.
    value->X = value->X * kPcsX / m_MediaWhitePoint.X;
    value->Y = value->Y / m_MediaWhitePoint.Y;
    value->Z = value->Z * kPcsZ / m_MediaWhitePoint.Z;
}

// Only X and Z are scaled, because kPcsY is 1.
void MakeICCXYZ_PCSRelativeData(XYZValue* value)
{
    value->X = value->X / kPcsX;
    value->Z = value->Z / kPcsZ;
}

void SwapLongWords(void* buffer, int16_t length)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    // The bytes of each complete 4-byte group are reversed in place; leftover bytes are untouched,
    // so a length of 10 swaps offsets 0 and 4 and leaves bytes 8 and 9.
    for (int16_t offset = 0; length >= 4 && offset <= length - 4; offset = static_cast<int16_t>(offset + 4)) {
        unsigned char* p = bytes + offset;
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
        // The break stops the 16-bit offset before adding 4 could take it past INT16_MAX.
        if (offset > INT16_MAX - 4) {
            break;
        }
    }
}

int16_t SwapShortWords(void* buffer, int16_t length)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Swaps each complete pair of bytes; an odd last byte stays where it is. The returned length
    // is the one passed in.
    for (int16_t offset = 0; length >= 2 && offset <= length - 2; offset = static_cast<int16_t>(offset + 2)) {
        std::swap(bytes[offset], bytes[offset + 1]);
        if (offset > INT16_MAX - 2) {
            break;
        }
    }
    return length;
}

uint16_t sToBigEndian(uint16_t value)
{
    // 0x1234 becomes 0x3412; applied twice, it gives the original value back.
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t lToBigEndian(uint32_t value)
{
    // 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

int32_t MakeMod4(int32_t n)
{
    // Rounds up to the next multiple of 4, so 5 becomes 8 and 8 stays 8. For a negative n the C++
    // remainder is negative, so -3 gives 4.
    return n % 4 == 0 ? n : n + (4 - n % 4);
}

int Spec5_2XYZ(const double spectrum[81], XYZValue* out)
{
    XYZValue sum = {0.0, 0.0, 0.0};
    // A plain sum over the 81 samples with no normalising constant, so the result's scale follows
    // the spectrum's units; the function always returns 0.
    for (int i = 0; i < 81; ++i) {
        sum.X += spectrum[i] * x_cmf5[i];
        sum.Y += spectrum[i] * y_cmf5[i];
        sum.Z += spectrum[i] * z_cmf5[i];
    }
    *out = sum;
    return 0;
}

int Spec5_2ChromaRGB(const double spectrum[81], XYZValue* out)
{
    XYZValue sum = {0.0, 0.0, 0.0};
    // The three sensor responses are returned in the X, Y and Z fields as red, green and blue.
    for (int i = 0; i < 81; ++i) {
        sum.X += spectrum[i] * r_sens[i];
        sum.Y += spectrum[i] * g_sens[i];
        sum.Z += spectrum[i] * b_sens[i];
    }
    *out = sum;
    return 0;
}

void Yxy2XYZ(const YxyzValue* in, XYZValue* out)
{
    // The chromaticity y is a divisor, so y = 0 has no defined result.
    out->X = in->x * in->Y / in->y;
    out->Y = in->Y;
    out->Z = (1.0 - in->x - in->y) * in->Y / in->y;
}

void XYZ2Yxy(const XYZValue* in, YxyzValue* out)
{
    // Each chromaticity is its component over X + Y + Z, so x + y + z is 1 whenever the sum is not
    // zero.
    const double sum = in->X + in->Y + in->Z;
    out->Y = in->Y;
    out->x = in->X / sum;
    out->y = in->Y / sum;
    out->z = in->Z / sum;
}

void Yxy2LAB(const YxyzValue* color, const YxyzValue* white, LabValue* out)
{
    // A white with Y = 0 gives -1 for L, a and b.
    if (white->Y == 0.0) {
        *out = {-1.0, -1.0, -1.0};
        return;
    }
    XYZValue c;
    XYZValue w;
    Yxy2XYZ(color, &c);
    Yxy2XYZ(white, &w);
    const double yr = c.Y / w.Y;
    // yr = 1 gives L = 100; below 0.008856 the linear form 903.3 * yr is used.
    out->L = yr > 0.008856 ? 116.0 * std::cbrt(yr) - 16.0 : 903.3 * yr;
    out->a = 500.0 * (labF(c.X / w.X) - labF(yr));
    out->b = 200.0 * (labF(yr) - labF(c.Z / w.Z));
}

XYZValue* LAB2XYZ(const LabValue* in, XYZValue* out, const XYZValue* white)
{
    // L is first read as the linear case; only if the result is above the threshold is the cube
    // form used instead.
    double yr = in->L / 903.3;
    if (yr > 0.008856) {
        const double f = (in->L + 16.0) / 116.0;
        yr = f * f * f;
    }
    const double fy = std::cbrt(yr);
    const double fx = fy + in->a / 500.0;
    const double fz = fy - in->b / 200.0;
    out->X = fx * fx * fx * white->X;
    out->Y = yr * white->Y;
    out->Z = fz * fz * fz * white->Z;
    return out;
}

XYZValue* LHC2XYZ(const LHCValue* in, XYZValue* out, const XYZValue* white)
{
    // H is in radians, as CalcLHC produces it.
    const LabValue lab = {in->L, in->C * std::cos(in->H), in->C * std::sin(in->H)};
    return LAB2XYZ(&lab, out, white);
}

void CalcLHC(const LabValue* in, LHCValue* out)
{
    out->L = in->L;
    // The hue comes from atan2 in radians, in the range -pi to pi.
    out->H = std::atan2(in->b, in->a);
    out->C = std::sqrt(in->a * in->a + in->b * in->b);
}

int XYZ2RGBNoScale(const double xyz[3], double rgb[3])
{
    // MatMult only fails when sizes differ, which cannot happen with these fixed 3x3 and 3x1
    // sizes, so result is 0.
    const int result = MatMult(dXYZ2sRGBMatrix, 3, 3, xyz, 3, 1, rgb);
    for (int i = 0; i < 3; ++i) {
        // Each channel is raised to the power 0.45; zero or negative values become 0, so the
        // output is never negative.
        rgb[i] = rgb[i] > 0.0 ? std::pow(rgb[i], 0.45) : 0.0;
    }
    return result;
}

int XYZ2RGB(const double xyz[3], double rgb[3])
{
    const int result = XYZ2RGBNoScale(xyz, rgb);
    for (int i = 0; i < 3; ++i) {
        // Values above 1 are clipped to 1, so the output lies in 0 to 1.
        if (rgb[i] > 1.0) {
            rgb[i] = 1.0;
        }
    }
    return result;
}

int Lab2sRGB(const LabValue* in, double rgb[3])
{
    const XYZValue white = {d65XYZ[0], d65XYZ[1], d65XYZ[2]};
    XYZValue xyz;
    LAB2XYZ(in, &xyz, &white);
    const double values[3] = {xyz.X, xyz.Y, xyz.Z};
    return XYZ2RGB(values, rgb);
}

double CalcDeltaE(const YxyzValue* first, const YxyzValue* second, const YxyzValue* white)
{
    LabValue a;
    LabValue b;
    labOfYxy(first, white, &a);
    labOfYxy(second, white, &b);
    // The Euclidean distance in Lab; both colours are measured against the same white.
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

double CalcDeltaC(const YxyzValue* first, const YxyzValue* second, const YxyzValue* white)
{
    LabValue a;
    LabValue b;
    labOfYxy(first, white, &a);
    labOfYxy(second, white, &b);
    // Only a and b enter, so two colours that differ only in lightness give 0.
    return std::sqrt((a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

int find_yd(double x, double* y)
{
    *y = -3.0 * x * x + 2.87 * x - 0.275;
    return 0;
}

int Kelvin2xy(double kelvin, double* x, double* y)
{
    // Outside 4000 to 25000 K (the upper bound excluded) the function returns -1 and leaves x and
    // y untouched; a NaN also fails this test.
    if (!(kelvin >= 4000.0 && kelvin < 25000.0)) {
        return -1;
    }
    const double t = kelvin;
    const double t2 = t * t;
    const double t3 = t2 * t;
    *x = t < 7000.0 ? -4.607e9 / t3 + 2.9678e6 / t2 + 99.11 / t + 0.244063
                    : -2.0064e9 / t3 + 1.9018e6 / t2 + 247.48 / t + 0.23704;
    return find_yd(*x, y);
}

double Pxy2Kelvin(double x, double y)
{
    // This converts xy to CIE 1960 uv, since 2x / (6y - x + 1.5) equals 4x / (12y - 2x + 3).
    const double denominator = 6.0 * y - x + 1.5;
    const double u = 2.0 * x / denominator;
    const double v = 3.0 * y / denominator;
    for (int i = 0; i + 1 < 31; ++i) {
        const RobertsonLine& lower = kRobertson[i];
        const RobertsonLine& upper = kRobertson[i + 1];
        const double d1 = (v - lower.v - lower.t * (u - lower.u)) / std::sqrt(1.0 + lower.t * lower.t);
        const double d2 = (v - upper.v - upper.t * (u - upper.u)) / std::sqrt(1.0 + upper.t * upper.t);
        // A sign change of the distances between two adjacent lines, or a zero distance to the
        // upper line, brackets the point.
        if (d2 == 0.0 || d1 / d2 <= 0.0) {
            const double tLower = robertsonKelvin(lower);
            const double tUpper = robertsonKelvin(upper);
            // Interpolates in reciprocal temperature between the two bracketing lines, weighted by
            // where the point lies between them.
            const double kelvin = 1.0 / (1.0 / tLower + d1 / (d1 - d2) * (1.0 / tUpper - 1.0 / tLower));
            if (!(kelvin <= 32767.0)) {
                return 0.0;
            }
            const auto whole = static_cast<int16_t>(kelvin);
            // Truncated and then rounded down to a multiple of 5, so 6503.7 K gives 6500;
            // unbracketed points and results above 32767 give 0.
            return static_cast<double>(whole - whole % 5);
        }
    }
    return 0.0;
}

void CalcMonitorXYZfromYxyDefaults(MonitorColorimetry* monitor)
{
    // Each primary keeps its own stored Y; the white is used only for the colour temperature.
    xyzOfPrimary(monitor->red, monitor->red.Y, monitor->redXYZ);
    xyzOfPrimary(monitor->green, monitor->green.Y, monitor->greenXYZ);
    xyzOfPrimary(monitor->blue, monitor->blue.Y, monitor->blueXYZ);
    sumOfPrimaries(monitor);
    monitor->cct = Pxy2Kelvin(monitor->white.x, monitor->white.y);
}

void FindMonitorXYZFromDefaults(MonitorColorimetry* monitor)
{
    YxyzValue* primaries[3] = {&monitor->red, &monitor->green, &monitor->blue};
    YxyzValue& white = monitor->white;
    double m[9];
    for (int i = 0; i < 3; ++i) {
        YxyzValue& p = *primaries[i];
        p.z = 1.0 - p.x - p.y;
        // The columns of m hold each primary's XYZ per unit luminance (x/y, 1, z/y).
        m[i] = p.x / p.y;
        m[3 + i] = 1.0;
        m[6 + i] = p.z / p.y;
    }
    white.z = 1.0 - white.x - white.y;
    const double w[3] = {white.x / white.y, 1.0, white.z / white.y};
    // After inversion, multiplying by the white's XYZ at Y = 1 gives the luminance share of each
    // primary, and these shares sum to 1.
    Invert(m, 3);
    double s[3];
    MatMult(m, 3, 3, w, 3, 1, s);
    white.Y = 1.0;
    monitor->whiteXYZ = {w[0], w[1], w[2]};
    XYZValue* targets[3] = {&monitor->redXYZ, &monitor->greenXYZ, &monitor->blueXYZ};
    for (int i = 0; i < 3; ++i) {
        // The primaries' Y values are overwritten with those shares, and the white's Y is set to
        // 1.
        primaries[i]->Y = s[i];
        xyzOfPrimary(*primaries[i], s[i], *targets[i]);
    }
    sumOfPrimaries(monitor);
    monitor->cct = Pxy2Kelvin(white.x, white.y);
}

void FindControlXYZ2ControlMatrix(MonitorColorimetry* monitor)
{
    // A is 3x4 with the XYZ of white, red, green and blue as its columns, in that order.
    const XYZValue columns[4] = {monitor->whiteXYZ, monitor->redXYZ, monitor->greenXYZ, monitor->blueXYZ};
    double A[12];
    for (int c = 0; c < 4; ++c) {
        A[c] = columns[c].X;
        A[4 + c] = columns[c].Y;
        A[8 + c] = columns[c].Z;
    }
    // Its columns are the control values (1,1,1), (1,0,0), (0,1,0) and (0,0,1), paired with white,
    // red, green and blue.
    const double B[12] = {1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1};
    // The least-squares fit gives the 3x3 matrix that best maps those four control vectors to
    // their XYZ.
    A_solve(A, 3, 4, B, 3, 4, monitor->controlToXYZ);
    std::memcpy(monitor->xyzToControl, monitor->controlToXYZ, sizeof(monitor->xyzToControl));
    // The inverse is computed in place on a copy, so both matrices are kept.
    Invert(monitor->xyzToControl, 3);
}

int MatMult(const double* A, int rowsA, int colsA, const double* B, int rowsB, int colsB, double* C)
{
    // When the inner sizes differ, -1 is returned and C is not written.
    if (colsA != rowsB) {
        return -1;
    }
    for (int r = 0; r < rowsA; ++r) {
        for (int c = 0; c < colsB; ++c) {
            double sum = 0.0;
            for (int k = 0; k < colsA; ++k) {
                // All matrices are row-major: element (r, c) sits at r * cols + c, and C must not
                // alias A or B.
                sum += A[r * colsA + k] * B[k * colsB + c];
            }
            C[r * colsB + c] = sum;
        }
    }
    return 0;
}

void Invert(double* M, int n)
{
    // In-place Gauss-Jordan inversion that takes each diagonal element as the pivot in order,
    // without row swaps.
    for (int k = 0; k < n; ++k) {
        const double pivot = M[k * n + k];
        for (int m = 0; m < n; ++m) {
            if (m != k) {
                M[k * n + m] /= pivot;
            }
        }
        M[k * n + k] = 1.0 / pivot;
        for (int j = 0; j < n; ++j) {
            if (j == k) {
                continue;
            }
            for (int m = 0; m < n; ++m) {
                if (m != k) {
                    M[j * n + m] -= M[k * n + m] * M[j * n + k];
                }
            }
            // The pivot column is updated after the rest of its row, because the loop above still
            // reads the old M[j*n+k].
            M[j * n + k] = -M[j * n + k] * M[k * n + k];
        }
    }
}

void Trans(const double* A, int rows, int cols, double* T)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // T must hold cols x rows elements and must not be A.
            T[c * rows + r] = A[r * cols + c];
        }
    }
}

int A_solve(const double* A, int rowsA, int colsA, const double* B, int rowsB, int colsB, double* X)
{
    // A and B must have the same number of columns (the sample count); the result X is rowsA x
    // rowsB.
    if (colsA != colsB) {
        return -1;
    }
    std::vector<double> bt;
    std::vector<double> abt;
    std::vector<double> bbt;
    try {
        bt.resize(static_cast<std::size_t>(colsB) * rowsB);
        abt.resize(static_cast<std::size_t>(rowsA) * rowsB);
        bbt.resize(static_cast<std::size_t>(rowsB) * rowsB);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // This solves X * B = A in the least-squares sense as X = A Bt (B Bt)^-1.
    Trans(B, rowsB, colsB, bt.data());
    MatMult(A, rowsA, colsA, bt.data(), colsB, rowsB, abt.data());
    MatMult(B, rowsB, colsB, bt.data(), colsB, rowsB, bbt.data());
    // B Bt is square and is inverted in place with the same unpivoted routine.
    Invert(bbt.data(), rowsB);
    MatMult(abt.data(), rowsA, rowsB, bbt.data(), rowsB, rowsB, X);
    return 0;
}
