#pragma once

#include "IVideoLutSink.h"

#include <mutex>

class VirtualLab;

// Hands the video LUTs the program loads to the lab's displays, so that what the instruments measure
// goes through them. The lab registers one while it lives and detaches it when it goes.
class LabVideoLutSink : public IVideoLutSink
{
public:
    explicit LabVideoLutSink(VirtualLab* lab);

    // The lab is going: every later call answers false.
    void detach();

    bool setVideoLut(int screen, const QVector<quint16>& red, const QVector<quint16>& green,
                     const QVector<quint16>& blue) override;
    bool videoLut(int screen, QVector<quint16>& red, QVector<quint16>& green,
                  QVector<quint16>& blue) override;
    bool resetVideoLut(int screen) override;

private:
    std::mutex mMutex;
    VirtualLab* mLab;
};
