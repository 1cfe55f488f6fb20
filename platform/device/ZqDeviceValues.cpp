/*
 * C entry points over the framework objects: each turns its handle into an object with zqObject
 * and, when that gives null, returns null, zero or false instead of calling into it.
 */
#include "ZqDeviceValues.h"

#include "ZqArrayObject.h"
#include "ZqCoder.h"
#include "ZqDataObject.h"
#include "ZqDictionaryObject.h"
#include "ZqStringObject.h"

#include <limits>

const void* ZqRetain(const void* object)
{
    if (const ZqObject* zqObject = ::zqObject<ZqObject>(object)) {
        zqObject->retain();
    }
    // The argument is returned even when it is null or not a framework object.
    return object;
}

void ZqRelease(const void* object)
{
    if (const ZqObject* zqObject = ::zqObject<ZqObject>(object)) {
        zqObject->release();
    }
}

bool ZqEqual(const void* first, const void* second)
{
    const ZqObject* a = zqObject<ZqObject>(first);
    const ZqObject* b = zqObject<ZqObject>(second);
    // Null on either side gives false before equals is called.
    return a && b && a->equals(*b);
}

__ZqString* ZqStringCreateWithCString(const char* utf8)
{
    if (!utf8) {
        return nullptr;
    }
    // A fresh object whose reference belongs to the caller; two calls with the same text give two
    // different objects.
    return zqHandle<__ZqString>(new ZqStringObject(utf8));
}

__ZqString* ZqConstStringCreateWithCString(const char* utf8)
{
    if (!utf8) {
        return nullptr;
    }
    // Interned, so the same text gives the same object on every call.
    return zqHandle<__ZqString>(ZqStringObject::interned(utf8));
}

const char* ZqStringGetCString(const __ZqString* string)
{
    const auto* object = zqObject<ZqStringObject>(string);
    return object ? object->cString() : nullptr;
}

double ZqStringGetDoubleValue(const __ZqString* string)
{
    const auto* object = zqObject<ZqStringObject>(string);
    return object ? object->doubleValue() : 0.0;
}

int32_t ZqArrayGetCount(const __ZqArray* array)
{
    const auto* object = zqObject<ZqArrayObject>(array);
    return object ? object->count() : 0;
}

const void* ZqArrayGetValueAtIndex(const __ZqArray* array, int32_t index)
{
    const auto* object = zqObject<ZqArrayObject>(array);
    return object ? object->at(index) : nullptr;
}

int32_t ZqDictionaryGetCount(const __ZqDictionary* dictionary)
{
    const auto* object = zqObject<ZqDictionaryObject>(dictionary);
    return object ? object->count() : 0;
}

const void* ZqDictionaryGetObjectForKey(const __ZqDictionary* dictionary, const __ZqString* key)
{
    const auto* object = zqObject<ZqDictionaryObject>(dictionary);
    const auto* keyObject = zqObject<ZqStringObject>(key);
    if (!object || !keyObject) {
        return nullptr;
    }
    return object->value(keyObject->text());
}

int32_t ZqDataGetLength(const __ZqData* data)
{
    const auto* object = zqObject<ZqDataObject>(data);
    // The byte count is narrowed to int32_t.
    return object ? static_cast<int32_t>(object->bytes().size()) : 0;
}

const uint8_t* ZqDataGetBytePtr(const __ZqData* data)
{
    const auto* object = zqObject<ZqDataObject>(data);
    return object ? reinterpret_cast<const uint8_t*>(object->bytes().constData()) : nullptr;
}

const void* ZqCoderCopyDecodedObjectFromData(const __ZqData* data)
{
    // Null data reaches decode as a null object.
    ZqRef<ZqObject> decoded = ZqCoder::decode(zqObject<ZqDataObject>(data));
    // take hands the decoded object's reference to the caller without releasing it.
    return decoded.take();
}
