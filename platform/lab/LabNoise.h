#pragma once

#include <QtGlobal>

#include <mutex>
#include <random>

// Seeded measurement noise: the same seed and the same sequence of readings give the same values.
class LabNoise
{
public:
    explicit LabNoise(quint64 seed = 1);

    void reseed(quint64 seed);
    // A normally distributed value with mean 0 and the given standard deviation.
    double gaussian(double sigma);

private:
    std::mutex mMutex;
    std::mt19937_64 mEngine;
    std::normal_distribution<double> mNormal{0.0, 1.0};
};
