/*
 * Keeps a reading's numbers per colour space and turns one space's numbers into an array of new
 * strings on request.
 */
#include "ZqMeasurementObject.h"

#include "ZqStringObject.h"

#include <QByteArray>

ZqMeasurementObject::ZqMeasurementObject(Values values) : mValues(std::move(values)) {}

ZqRef<ZqArrayObject> ZqMeasurementObject::copyValues(const std::string& colorSpace) const
{
    // Only the first entry whose name matches is used.
    for (const auto& entry : mValues) {
        if (entry.first != colorSpace) {
            continue;
        }
        std::vector<ZqRef<ZqObject>> texts;
        texts.reserve(entry.second.size());
        for (double value : entry.second) {
            // Always the C locale, whatever the program's locale is.
            texts.push_back(
                ZqRef<ZqObject>::adopt(new ZqStringObject(QByteArray::number(value, 'g', 10).toStdString())));
        }
        return ZqRef<ZqArrayObject>::adopt(new ZqArrayObject(std::move(texts)));
    }
    return nullptr;
}
