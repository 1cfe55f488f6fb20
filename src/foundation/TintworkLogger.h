#pragma once

#include "MultiLogger.h"

namespace ZQTW {

// The colour layer's registry: streams 0 to 3, all named "Tintwork".
class TintworkLogger : public MultiLogger
{
public:
    ~TintworkLogger() override;

    static TintworkLogger* getInstance();
    // For ids 0 to 3 always a valid stream.
    static LogStream* getStream(int id);

private:
    TintworkLogger() = default;
};

} // namespace ZQTW
