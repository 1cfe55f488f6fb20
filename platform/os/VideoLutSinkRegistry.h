#pragma once

#include "IVideoLutSink.h"

#include <memory>

// The one place the display services look for a video LUT sink. While a sink is registered, every
// screen's LUT goes to it and the video card is left alone. Safe from any thread.
class VideoLutSinkRegistry
{
public:
    VideoLutSinkRegistry() = delete;

    // Replaces any sink registered before.
    static void registerSink(std::shared_ptr<IVideoLutSink> sink);
    // Removes the sink, when it is the registered one.
    static void unregisterSink(const IVideoLutSink* sink);
    // The registered sink, kept alive by the caller's copy; null when none.
    static std::shared_ptr<IVideoLutSink> sink();
};
