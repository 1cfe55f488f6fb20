/*
 * Forwards video LUT calls to the lab's display for a screen, under a mutex that detach also
 * takes, so no call reaches the lab once detach has returned.
 */
#include "LabVideoLutSink.h"

#include "VirtualLab.h"

LabVideoLutSink::LabVideoLutSink(VirtualLab* lab) : mLab(lab) {}

void LabVideoLutSink::detach()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLab = nullptr;
}

bool LabVideoLutSink::setVideoLut(int screen, const QVector<quint16>& red, const QVector<quint16>& green,
                                  const QVector<quint16>& blue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // False for a detached lab, a negative screen, or a LUT the display refuses.
    return mLab && screen >= 0 && mLab->display(screen).setVideoLut(red, green, blue);
}

bool LabVideoLutSink::videoLut(int screen, QVector<quint16>& red, QVector<quint16>& green,
                               QVector<quint16>& blue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mLab || screen < 0)
        return false;
    // The three ramps are taken together in one call.
    const std::array<QVector<quint16>, 3> lut = mLab->display(screen).videoLut();
    red = lut[0];
    green = lut[1];
    blue = lut[2];
    return true;
}

bool LabVideoLutSink::resetVideoLut(int screen)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mLab || screen < 0)
        return false;
    mLab->display(screen).resetVideoLut();
    return true;
}
