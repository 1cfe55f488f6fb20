#pragma once

#include "DeviceProfileRecordWriter.h"

// The real record writer, counting how deep in groups it is.
class DepthCountingWriter : public DeviceProfileRecordWriter
{
public:
    bool beginGroup(const QString& name) override
    {
        ++depth;
        return DeviceProfileRecordWriter::beginGroup(name);
    }
    void endGroup() override
    {
        --depth;
        DeviceProfileRecordWriter::endGroup();
    }

    int depth = 0;
};
