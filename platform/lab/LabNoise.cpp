/*
 * Reproducible Gaussian noise: one mutex serialises the engine and the distribution across
 * threads.
 */
#include "LabNoise.h"

LabNoise::LabNoise(quint64 seed) : mEngine(seed) {}

void LabNoise::reseed(quint64 seed)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEngine.seed(seed);
    // Discards any cached value so the reseeded sequence starts afresh.
    mNormal.reset();
}

double LabNoise::gaussian(double sigma)
{
    if (sigma <= 0.0) {
        return 0.0;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    return sigma * mNormal(mEngine);
}
