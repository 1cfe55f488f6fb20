#pragma once

#include "ZqObject.h"

#include <QByteArray>

// Immutable bytes, as commands answer coded data.
class ZqDataObject : public ZqObject
{
public:
    explicit ZqDataObject(QByteArray bytes);

    const QByteArray& bytes() const { return mBytes; }

private:
    const QByteArray mBytes;
};
