/*
 * Holds at most one shared sink behind a single mutex. Registering replaces the sink,
 * unregistering clears it only on a pointer match, and readers receive a shared copy.
 */
#include "VideoLutSinkRegistry.h"

#include <mutex>

namespace {

std::mutex registryMutex;
std::shared_ptr<IVideoLutSink> registeredSink;

} // namespace

void VideoLutSinkRegistry::registerSink(std::shared_ptr<IVideoLutSink> sink)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    registeredSink = std::move(sink);
}

void VideoLutSinkRegistry::unregisterSink(const IVideoLutSink* sink)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    // Comparing pointers means an unregister from an older sink cannot remove the sink that
    // replaced it.
    if (registeredSink.get() == sink)
        registeredSink.reset();
}

std::shared_ptr<IVideoLutSink> VideoLutSinkRegistry::sink()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    return registeredSink;
}
