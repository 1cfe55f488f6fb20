// Any text given to the CxF3 reader is refused or read; what was read writes out and reads back.
#include "ZqColor.h"
#include "ZqCxf3.h"
#include "ZqNameValueMap.h"
#include "ZqUniString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copying into std::string adds the terminating zero that c_str needs, because the reader
    // takes no length. An embedded zero byte therefore ends the text early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZqCxf3Stream* stream = ZqCxf3OpenStream(nullptr);
    PRStatus status = kPRStatus_Success;
    ZqCxf3ReadStream(stream, text.c_str(), &status);
    if (status == kPRStatus_Success) {
        int32_t count = 0;
        // Every group's colours are fetched and released, so the read paths run on whatever the
        // stream accepted; count bounds the loop to the names returned.
        ZqUniString** names = ZqCxf3GetOculaneColorGroupNames(stream, &count, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            ZqColor** colors = nullptr;
            unsigned long colorCount = 0;
            ZqCxf3GetColors(stream, names[i], &colors, &colorCount, nullptr);
            ZqReleaseChart(colors, static_cast<int32_t>(colorCount));
        }
        ZqCxf3ReleaseGroupNames(names, count);
        ZqNameValueMap* attributes = ZqNameValueMapCreate(nullptr);
        ZqCxf3GetCustomAttributes(stream, attributes, nullptr);
        ZqNameValueMapRelease(attributes);

        // Text that was read is written out and read into a fresh stream. If that second read
        // fails, the abort is reported by the fuzzer as a crash.
        char* written = ZqCxf3WriteStream(stream, &status);
        ZqCxf3Stream* copy = ZqCxf3OpenStream(nullptr);
        ZqCxf3ReadStream(copy, written, &status);
        if (status != kPRStatus_Success) {
            std::abort(); // our own output must always read back
        }
        ZqCxf3CloseStream(copy);
        ZqCxf3ReleaseStreamText(written);
    }
    // Reached whether or not reading succeeded, so the stream is closed in both cases.
    ZqCxf3CloseStream(stream);
    return 0;
}
