// Device to Lab through the working profiles: a million colours on one core through a whole-buffer
// transform, against one colour at a time through the program's conversion service.
#include "ColorTransform.h"
#include "ZqColor.h"
#include "ZqProfile.h"
#include "ZqTransform.h"
#include "ZqUniString.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

namespace {

// Every profile in this file is opened from this directory, which is fixed when the program is
// built.
const QString kProfiles = QStringLiteral(TANDREL_PROFILES_DIR);

// Returns a transform from the named device profile to the Lab profile. transformBuffer treats a
// null handle as missing profiles.
ZqTransform* toLab(const QString& device)
{
    return ColorTransform::getHandle(kProfiles + QLatin1Char('/') + device,
                                     kProfiles + QStringLiteral("/Lab-Profile.icm"));
}

std::vector<double> deviceColours(int count, int channels, double range)
{
    std::vector<double> values(static_cast<size_t>(count) * channels);
    // A fixed seed, so every run transforms the same colours.
    unsigned state = 12345u;
    for (double& value : values) {
        // A linear congruential step that wraps modulo 2^32 through unsigned overflow.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, reduces the rest to 0..100000 and scales that to 0..range. For
        // example, 50000 with range 255 gives 127.5.
        value = (state >> 8) % 100001u * range / 100000.0;
    }
    return values;
}

void transformBuffer(benchmark::State& state, const char* profile, int channels, double range)
{
    const int count = static_cast<int>(state.range(0));
    ZqTransform* transform = toLab(QString::fromLatin1(profile));
    if (!transform) {
        state.SkipWithError("working profiles missing");
        return;
    }
    // The input is built before the timed loop, so only the transform is counted.
    const std::vector<double> input = deviceColours(count, channels, range);
    // Three Lab values for each colour.
    std::vector<double> output(static_cast<size_t>(count) * 3);
    for (auto _ : state) {
        PRStatus status = kPRStatus_Success;
        ZqTransformDoTransformBuffer(transform, input.data(), output.data(), count, &status);
        benchmark::DoNotOptimize(output.data());
    }
    // Items count colours rather than calls, so the rate can be compared with the one-by-one
    // benchmark.
    state.SetItemsProcessed(state.iterations() * count);
    ZqTransformRelease(transform);
}

void BM_RgbToLabBuffer(benchmark::State& state)
{
    transformBuffer(state, "sRGB-Profile.icc", 3, 255.0);
}

void BM_CmykToLabBuffer(benchmark::State& state)
{
    transformBuffer(state, "CMYK-Profile.icc", 4, 100.0);
}

// One colour per call, opening both profiles each time, as the conversion service does.
void BM_RgbToLabOneByOne(benchmark::State& state)
{
    // i changes the colour on each iteration.
    int i = 0;
    for (auto _ : state) {
        // Both profiles are opened and released inside the timed loop, so their cost is part of
        // every item.
        ZqTransform* transform = toLab(QStringLiteral("sRGB-Profile.icc"));
        const double rgb[3] = {double((i * 37) % 256), double((i * 91) % 256), double((i * 13) % 256)};
        ZqColor* in = ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, nullptr);
        ZqColor* out = ZqTransformDoTransform(transform, in, nullptr);
        benchmark::DoNotOptimize(out);
        ZqColorRelease(in);
        ZqColorRelease(out);
        ZqTransformRelease(transform);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_RgbToLabBuffer)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmykToLabBuffer)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToLabOneByOne)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
