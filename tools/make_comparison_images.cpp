// Draws the sample pictures of the before-and-after page: small photographic-looking scenes (a portrait's
// skin tones, a still life of saturated fruit, a grey step wedge on a studio backdrop, a landscape of
// smooth sky and water gradients), written as 8-bit RGB TIFF files with an embedded sRGB profile.
#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Width = 720;
constexpr int Height = 480;

struct Rgb
{
    double r, g, b; // linear light, 0..1
};

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(const Rgb& c, double s)
{
    return {c.r * s, c.g * s, c.b * s};
}

// sRGB-encoded 0..255 to linear light.
Rgb srgb(int r, int g, int b)
{
    auto lin = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return {lin(r), lin(g), lin(b)};
}

std::uint8_t encode(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    const double c = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(c * 255.0));
}

double smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A soft-edged ellipse: 1 inside, 0 outside, with a blurred rim of the given width (in pixels).
double ellipse(double x, double y, double cx, double cy, double rx, double ry, double soft)
{
    const double d = std::sqrt(((x - cx) * (x - cx)) / (rx * rx) + ((y - cy) * (y - cy)) / (ry * ry));
    const double rim = soft / std::min(rx, ry);
    return 1.0 - smooth(1.0 - rim, 1.0 + rim, d);
}

// Light from the upper left on a sphere-like shape: brighter towards the light, darker at the far side.
double shade(double x, double y, double cx, double cy, double rx, double ry)
{
    const double nx = (x - cx) / rx;
    const double ny = (y - cy) / ry;
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    const double light = std::max(0.0, -0.45 * nx - 0.55 * ny + 0.70 * nz);
    return 0.25 + 0.85 * light;
}

// Fine grain, so that gradients look photographic rather than computed.
double grain(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0 - 0.5;
}

using Scene = std::function<Rgb(int, int)>;

Rgb portrait(int x, int y)
{
    // Warm studio backdrop, darker towards the corners.
    const double vignette = 1.0 - 0.45 * std::hypot((x - Width * 0.5) / Width, (y - Height * 0.45) / Height);
    Rgb c = scale(mix(srgb(120, 96, 82), srgb(62, 54, 58), y / double(Height)), vignette);
    // Shoulders in a deep blue sweater.
    const double body = ellipse(x, y, 360, 560, 250, 190, 6);
    c = mix(c, scale(srgb(38, 62, 120), shade(x, y, 360, 560, 250, 190)), body);
    // Neck and face in skin tones.
    const double neck = ellipse(x, y, 360, 330, 55, 90, 4);
    c = mix(c, scale(srgb(196, 142, 112), 0.85 * shade(x, y, 360, 300, 90, 140)), neck);
    const double face = ellipse(x, y, 360, 210, 96, 124, 4);
    Rgb skin = scale(srgb(226, 172, 140), shade(x, y, 360, 210, 96, 124));
    // Cheeks a little warmer.
    skin = mix(skin, scale(srgb(222, 142, 126), shade(x, y, 360, 210, 96, 124)),
               0.5 * (ellipse(x, y, 318, 240, 26, 18, 14) + ellipse(x, y, 402, 240, 26, 18, 14)));
    c = mix(c, skin, face);
    // Dark brown hair over the top of the head.
    const double hair = ellipse(x, y, 360, 160, 108, 96, 5) * (1.0 - smooth(150, 175, y));
    c = mix(c, scale(srgb(70, 46, 32), shade(x, y, 360, 150, 108, 96)), hair);
    // Eyes, lips.
    c = mix(c, srgb(52, 40, 36), ellipse(x, y, 322, 205, 11, 6, 1.5) + ellipse(x, y, 398, 205, 11, 6, 1.5));
    c = mix(c, srgb(176, 84, 86), ellipse(x, y, 360, 285, 28, 9, 2));
    return c;
}

Rgb stillLife(int x, int y)
{
    // A grey-blue wall and a wooden table.
    Rgb c = mix(srgb(150, 160, 172), srgb(104, 112, 126), y / 300.0);
    if (y > 300) {
        const double wood = 0.5 + 0.5 * std::sin(x * 0.045 + std::sin(y * 0.11) * 2.2);
        c = mix(srgb(122, 78, 44), srgb(150, 100, 60), wood);
        c = scale(c, 1.0 - 0.35 * (y - 300) / 180.0);
    }
    struct Fruit
    {
        double cx, cy, rx, ry;
        Rgb colour;
    };
    const std::array<Fruit, 5> fruit = {{{190, 320, 80, 76, srgb(200, 20, 30)},
                                         {330, 335, 70, 66, srgb(255, 150, 0)},
                                         {460, 325, 76, 72, srgb(60, 170, 40)},
                                         {575, 345, 58, 54, srgb(240, 210, 20)},
                                         {265, 390, 42, 40, srgb(110, 30, 140)}}};
    for (const Fruit& f : fruit) {
        // Shadow on the table first.
        c = scale(c, 1.0 - 0.45 * ellipse(x, y, f.cx + 20, f.cy + f.ry * 0.9, f.rx * 1.1, f.ry * 0.25, 12));
    }
    for (const Fruit& f : fruit) {
        const double inside = ellipse(x, y, f.cx, f.cy, f.rx, f.ry, 2.5);
        Rgb body = scale(f.colour, shade(x, y, f.cx, f.cy, f.rx, f.ry));
        // A specular highlight.
        body = mix(body, srgb(255, 255, 250),
                   0.8 * ellipse(x, y, f.cx - f.rx * 0.35, f.cy - f.ry * 0.4, 9, 7, 6));
        c = mix(c, body, inside);
    }
    return c;
}

Rgb greySteps(int x, int y)
{
    // A neutral studio backdrop with a soft light fall-off, a continuous grey ramp and eleven grey steps.
    Rgb c = scale(srgb(128, 128, 128), 1.0 - 0.3 * std::hypot((x - 360.0) / 720.0, (y - 160.0) / 480.0));
    if (y >= 80 && y < 200 && x >= 40 && x < 680) {
        const int step = (x - 40) * 11 / 640;
        const int v = std::lround(step * 255.0 / 10.0);
        c = srgb(v, v, v);
    }
    if (y >= 240 && y < 330 && x >= 40 && x < 680) {
        const double t = (x - 40) / 639.0;
        c = {t, t, t};
    }
    // A white ceramic cup on a grey card, for near-white and near-black shading.
    const double cup = ellipse(x, y, 560, 410, 70, 50, 2);
    c = mix(c, scale(srgb(245, 244, 240), shade(x, y, 560, 400, 70, 60)), cup);
    c = mix(c, srgb(20, 20, 22), ellipse(x, y, 560, 380, 55, 12, 2));
    const double card = ellipse(x, y, 170, 410, 120, 40, 2);
    c = mix(c, scale(srgb(118, 118, 118), shade(x, y, 170, 400, 130, 60)), card);
    return c;
}

Rgb landscape(int x, int y)
{
    const double horizon = 250.0 + 20.0 * std::sin(x * 0.01);
    Rgb c;
    if (y < horizon) {
        // Sky: deep blue overhead to a warm haze at the horizon, with a setting sun.
        const double t = y / horizon;
        c = mix(srgb(30, 80, 170), srgb(250, 190, 140), t * t);
        const double sun = std::hypot(x - 520.0, y - (horizon - 40.0));
        c = mix(c, srgb(255, 236, 200), std::exp(-sun / 60.0));
        // Hills.
        const double hill = 200.0 + 40.0 * std::sin(x * 0.013 + 1.2) + 18.0 * std::sin(x * 0.041);
        if (y > hill)
            c = mix(srgb(60, 96, 62), srgb(88, 110, 80), (y - hill) / std::max(1.0, horizon - hill));
    } else {
        // Water: a mirrored, darker sky with ripples.
        const double t = (y - horizon) / (Height - horizon);
        c = mix(srgb(210, 160, 130), srgb(20, 50, 90), std::sqrt(t));
        c = scale(c, 0.9 + 0.1 * std::sin(y * 0.9 + std::sin(x * 0.05) * 3.0));
    }
    return c;
}

std::vector<std::uint8_t> sRgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

bool write(const std::string& path, const Scene& scene, const std::vector<std::uint8_t>& icc)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc.size()), icc.data());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(Width) * 3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgb c = scene(x, y);
            const double noise = 0.006 * grain(x, y);
            row[x * 3 + 0] = encode(c.r + noise);
            row[x * 3 + 1] = encode(c.g + noise);
            row[x * 3 + 2] = encode(c.b + noise);
        }
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) {
            TIFFClose(tiff);
            return false;
        }
    }
    TIFFClose(tiff);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-comparison-images FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::uint8_t> icc = sRgbProfile();
    const std::array<std::pair<const char*, Scene>, 4> scenes = {{{"Portrait.tif", portrait},
                                                                  {"Still Life.tif", stillLife},
                                                                  {"Grey Steps.tif", greySteps},
                                                                  {"Lake at Dusk.tif", landscape}}};
    for (const auto& [name, scene] : scenes) {
        if (!write(folder + "/" + name, scene, icc)) {
            std::fprintf(stderr, "make-comparison-images: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
