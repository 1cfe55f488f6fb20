/*
 * Converts between framework objects and compact JSON. Encoding walks strings, arrays and
 * dictionaries recursively into Qt JSON values and fails as a whole on any other kind. Decoding
 * parses the bytes with Qt and rebuilds every JSON value as a string, array or dictionary object.
 */
#include "ZqCoder.h"

#include "ZqArrayObject.h"
#include "ZqDictionaryObject.h"
#include "ZqStringObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <optional>

namespace {

std::optional<QJsonValue> toJson(const ZqObject* object)
{
    // A null object fails every cast below and so yields no value.
    if (const auto* string = dynamic_cast<const ZqStringObject*>(object)) {
        return QJsonValue(QString::fromStdString(string->text()));
    }
    if (const auto* array = dynamic_cast<const ZqArrayObject*>(object)) {
        QJsonArray json;
        for (const auto& value : array->values()) {
            std::optional<QJsonValue> item = toJson(value.get());
            // One element that cannot be encoded, such as a nested null, makes the whole array
            // fail rather than being dropped.
            if (!item) {
                return std::nullopt;
            }
            json.append(*item);
        }
        return QJsonValue(json);
    }
    if (const auto* dictionary = dynamic_cast<const ZqDictionaryObject*>(object)) {
        QJsonObject json;
        for (const auto& entry : dictionary->entries()) {
            std::optional<QJsonValue> item = toJson(entry.second.get());
            if (!item) {
                return std::nullopt;
            }
            // QJsonObject::insert replaces an existing key, so a later entry with a repeated key
            // wins over the earlier one.
            json.insert(QString::fromStdString(entry.first), *item);
        }
        return QJsonValue(json);
    }
    return std::nullopt;
}

ZqRef<ZqObject> fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Array: {
        std::vector<ZqRef<ZqObject>> values;
        // Elements are decoded in order, so indexes match those of the JSON array.
        for (const QJsonValue& item : value.toArray()) {
            values.push_back(fromJson(item));
        }
        return ZqRef<ZqObject>::adopt(new ZqArrayObject(std::move(values)));
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        std::vector<ZqDictionaryObject::Entry> entries;
        for (auto it = object.begin(); it != object.end(); ++it) {
            entries.emplace_back(it.key().toStdString(), fromJson(it.value()));
        }
        return ZqRef<ZqObject>::adopt(new ZqDictionaryObject(std::move(entries)));
    }
    case QJsonValue::String:
        return ZqRef<ZqObject>::adopt(new ZqStringObject(value.toString().toStdString()));
    case QJsonValue::Double:
        // Seventeen significant digits keep a double's value in its text form: 0.1 becomes
        // "0.10000000000000001".
        return ZqRef<ZqObject>::adopt(
            new ZqStringObject(QString::number(value.toDouble(), 'g', 17).toStdString()));
    case QJsonValue::Bool:
        return ZqRef<ZqObject>::adopt(new ZqStringObject(value.toBool() ? "1" : "0"));
    default:
        // Null and undefined become the empty string.
        return ZqRef<ZqObject>::adopt(new ZqStringObject(std::string()));
    }
}

} // namespace

ZqRef<ZqDataObject> ZqCoder::encode(const ZqObject* object)
{
    std::optional<QJsonValue> json = toJson(object);
    if (!json) {
        return nullptr;
    }
    QByteArray bytes;
    // Only an array or an object can be the root of a JSON document, so a bare string at the top
    // level encodes to null.
    if (json->isArray()) {
        bytes = QJsonDocument(json->toArray()).toJson(QJsonDocument::Compact);
    } else if (json->isObject()) {
        bytes = QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact);
    } else {
        return nullptr;
    }
    return ZqRef<ZqDataObject>::adopt(new ZqDataObject(bytes));
}

ZqRef<ZqObject> ZqCoder::decode(const ZqDataObject* data)
{
    if (!data) {
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data->bytes(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        return nullptr;
    }
    // Any parsed document that is not an array is read as an object.
    return document.isArray() ? fromJson(document.array()) : fromJson(document.object());
}
