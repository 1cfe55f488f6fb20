// Any bytes given to the CxF2 reader end in a document or an error code, never a crash or a hang.
#include "Cxf2Document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int error = oculane_cxf2::kNoError;
    const auto document = oculane_cxf2::Document::fromData(reinterpret_cast<const char*>(data),
                                                           static_cast<long long>(size), error);
    if ((document == nullptr) == (error == oculane_cxf2::kNoError)) {
        std::abort(); // a document always comes without an error, a failure always with one
    }
    return 0;
}
