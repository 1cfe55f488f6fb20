#include "FamilyDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

using Xy = std::array<double, 2>;

constexpr std::array<Xy, 3> kSrgb = {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}};
constexpr std::array<Xy, 3> kP3 = {{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}};
constexpr std::array<Xy, 3> kRec2020 = {{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}}};

Xy mix(const Xy& a, const Xy& b, double t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
}

// Chromaticity of the CIE daylight of a correlated colour temperature (4000-25000 K).
Xy daylightChromaticity(double kelvin)
{
    const double t = 1000.0 / kelvin;
    const double x = kelvin <= 7000.0 ? 0.244063 + 0.09911 * t + 2.9678 * t * t - 4.6070 * t * t * t
                                      : 0.237040 + 0.24748 * t + 1.9018 * t * t - 2.0064 * t * t * t;
    return {x, -3.0 * x * x + 2.870 * x - 0.275};
}

std::array<double, 3> xyzOf(const Xy& xy, double luminance)
{
    return {xy[0] / xy[1] * luminance, luminance, (1.0 - xy[0] - xy[1]) / xy[1] * luminance};
}

bool solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3>& v)
{
    // Gaussian elimination with partial pivoting on the rows of m.
    for (std::size_t col = 0; col < 3; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < 3; ++row) {
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) {
                pivot = row;
            }
        }
        if (std::fabs(m[pivot][col]) < 1e-12) {
            return false;
        }
        std::swap(m[pivot], m[col]);
        std::swap(v[pivot], v[col]);
        for (std::size_t row = 0; row < 3; ++row) {
            if (row != col) {
                const double f = m[row][col] / m[col][col];
                for (std::size_t k = 0; k < 3; ++k) {
                    m[row][k] -= f * m[col][k];
                }
                v[row] -= f * v[col];
            }
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        v[k] /= m[k][k];
    }
    return true;
}

} // namespace

FamilyDisplay::FamilyDisplay(quint64 seed, quint64 noiseSeed, double crosstalkLimit)
    : m_noise(noiseSeed * 1000003u + 11u)
{
    std::mt19937_64 draw(seed * 2654435761u + 97u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto between = [&](double low, double high) { return low + (high - low) * unit(draw); };

    // Primaries: sRGB-like (0) over P3 (1) to half way to Rec. 2020 (1.5), each a little off.
    m_gamut = between(0.0, 1.5);
    std::array<Xy, 3> primaries{};
    for (std::size_t c = 0; c < 3; ++c) {
        primaries[c] =
            m_gamut <= 1.0 ? mix(kSrgb[c], kP3[c], m_gamut) : mix(kP3[c], kRec2020[c], m_gamut - 1.0);
        primaries[c][0] += between(-0.005, 0.005);
        primaries[c][1] += between(-0.005, 0.005);
    }
    // Red stays inside the spectrum locus, where x + y < 1 (no negative Z).
    primaries[0][1] = std::min(primaries[0][1], 0.997 - primaries[0][0]);
    // White off D65 by up to 800 K, a little off the daylight locus; black bluish as on many LCDs.
    m_kelvin = 6504.0 + between(-800.0, 800.0);
    Xy white = daylightChromaticity(m_kelvin);
    white[0] += between(-0.002, 0.002);
    white[1] += between(-0.002, 0.002);
    m_whiteLuminance = std::exp(between(std::log(80.0), std::log(400.0)));
    m_blackLuminance = std::exp(between(std::log(0.05), std::log(1.0)));
    const double blueShift = between(0.0, 1.0);
    const Xy black = {white[0] - 0.015 * blueShift, white[1] - 0.025 * blueShift};
    m_black = xyzOf(black, m_blackLuminance);

    // Channel colours that add up to the white above the black.
    const std::array<double, 3> wanted = xyzOf(white, m_whiteLuminance);
    std::array<double, 3> above = {wanted[0] - m_black[0], wanted[1] - m_black[1], wanted[2] - m_black[2]};
    std::array<std::array<double, 3>, 3> matrix{};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::array<double, 3> unitColour = xyzOf(primaries[c], 1.0);
        for (std::size_t k = 0; k < 3; ++k) {
            matrix[k][c] = unitColour[k];
        }
    }
    std::array<double, 3> luminances = above;
    if (!solve3(matrix, luminances)) {
        luminances = {above[1] / 3.0, above[1] / 3.0, above[1] / 3.0};
    }
    for (std::size_t c = 0; c < 3; ++c) {
        m_primaries[c] = xyzOf(primaries[c], std::max(luminances[c], 1e-3));
    }

    // Tone curves: one gamma for the panel, each channel a little off it.
    const double gamma = between(1.8, 2.6);
    for (double& g : m_gamma) {
        g = std::clamp(gamma + between(-0.15, 0.15), 1.8, 2.6);
    }
    const double toe = unit(draw);
    m_toe = toe < 1.0 / 3.0 ? Toe::None : toe < 2.0 / 3.0 ? Toe::Linear : Toe::Flare;
    m_toeSize = m_toe == Toe::Linear ? between(0.02, 0.08) : m_toe == Toe::Flare ? between(0.01, 0.06) : 0.0;
    m_shoulder = between(0.0, 0.25);

    // Crosstalk: each channel's drive takes a share of the others', most where its own drive is low. The
    // strength is the additive failure of the darkest greys: they show that much more light than their
    // channels alone add up to; it fades to nothing at full drive.
    m_crosstalkStrength = between(0.0, crosstalkLimit);
    for (std::size_t c = 0; c < 3; ++c) {
        std::array<double, 3> share{};
        double sum = 0.0;
        for (std::size_t o = 0; o < 3; ++o) {
            share[o] = o == c ? 0.0 : between(0.3, 1.0);
            sum += share[o];
        }
        for (std::size_t o = 0; o < 3; ++o) {
            m_crosstalk[c][o] = m_crosstalkStrength * share[o] / (sum * m_gamma[c]);
        }
    }
    resetVideoLut();
}

double FamilyDisplay::light(int channel, double drive) const
{
    const double g = m_gamma[static_cast<std::size_t>(channel)];
    const double d = std::clamp(drive, 0.0, 1.0);
    double y = 0.0;
    switch (m_toe) {
    case Toe::None:
        y = std::pow(d, g);
        break;
    case Toe::Linear:
        y = d < m_toeSize ? d / m_toeSize * std::pow(m_toeSize, g) : std::pow(d, g);
        break;
    case Toe::Flare: {
        const double f = m_toeSize;
        y = (std::pow(d + f, g) - std::pow(f, g)) / (std::pow(1.0 + f, g) - std::pow(f, g));
        break;
    }
    }
    return (1.0 + m_shoulder) * y / (1.0 + m_shoulder * y);
}

TruthXyz FamilyDisplay::driveXyz(double red, double green, double blue) const
{
    const std::array<double, 3> drive = {red, green, blue};
    TruthXyz xyz{m_black[0], m_black[1], m_black[2]};
    for (std::size_t c = 0; c < 3; ++c) {
        double effective = drive[c];
        const double room = (1.0 - drive[c]) * (1.0 - drive[c]);
        for (std::size_t o = 0; o < 3; ++o) {
            effective += m_crosstalk[c][o] * drive[o] * room;
        }
        const double l = light(static_cast<int>(c), effective);
        xyz.X += l * m_primaries[c][0];
        xyz.Y += l * m_primaries[c][1];
        xyz.Z += l * m_primaries[c][2];
    }
    return xyz;
}

TruthXyz FamilyDisplay::measure(int red, int green, int blue)
{
    // The lab colorimeters' noise, as for the other truths: relative and absolute on each component.
    const TruthXyz xyz = trueXyz(red, green, blue);
    auto noisy = [&](double v) {
        return std::max(0.0, v * (1.0 + 0.002 * m_normal(m_noise)) + 0.002 * m_normal(m_noise));
    };
    return {noisy(xyz.X), noisy(xyz.Y), noisy(xyz.Z)};
}

QString FamilyDisplay::description() const
{
    static const char* const toes[] = {"none", "linear", "flare"};
    return QStringLiteral(
               "gamut %1 white %2K %3cd black %4cd gamma %5/%6/%7 toe %8 %9 shoulder %10 crosstalk %11")
        .arg(m_gamut, 0, 'f', 2)
        .arg(m_kelvin, 0, 'f', 0)
        .arg(m_whiteLuminance, 0, 'f', 0)
        .arg(m_blackLuminance, 0, 'f', 3)
        .arg(m_gamma[0], 0, 'f', 2)
        .arg(m_gamma[1], 0, 'f', 2)
        .arg(m_gamma[2], 0, 'f', 2)
        .arg(QLatin1String(toes[static_cast<int>(m_toe)]))
        .arg(m_toeSize, 0, 'f', 3)
        .arg(m_shoulder, 0, 'f', 3)
        .arg(m_crosstalkStrength, 0, 'f', 3);
}
