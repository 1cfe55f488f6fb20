/*
 * Converts between QString and C strings or ZqUniString through UTF-8. The create functions hand
 * the result to the caller. The char arrays are allocated with new[], and ZqUniString objects are
 * freed with ZqUniStringRelease.
 */
#include "QtUnicodeUtil.h"

#include "ZqUniString.h"

#include <QByteArray>

#include <cstring>

char* QtUnicodeUtil::createUnicodeString(QString const& text)
{
    // Sized by the UTF-8 bytes: text outside ASCII takes more bytes than QString characters.
    const QByteArray utf8 = text.toUtf8();
    const auto length = static_cast<std::size_t>(utf8.size());
    // The trailing () zero-fills the array, so the byte after the copied text ends the string.
    char* copy = new char[length + 1]();
    std::memcpy(copy, utf8.constData(), length);
    return copy;
}

char* QtUnicodeUtil::createUTF8String(QString const& text)
{
    return createUnicodeString(text);
}

ZqUniString* QtUnicodeUtil::createUnicodeStringRef(QString const& text)
{
    PRStatus status = kPRStatus_Success;
    // The status is dropped. A failed creation shows only as a null return.
    return ZqUniStringCreate(text.toUtf8().constData(), &status);
}

ZqUniString* QtUnicodeUtil::createUniStringRef(QString const& text)
{
    return createUnicodeStringRef(text);
}

QString QtUnicodeUtil::fromUnicode(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString QtUnicodeUtil::fromUnicodeStringRef(ZqUniString* string)
{
    // A null ZqUniString or a failed copy gives an empty QString, never a null one.
    QString text(QLatin1String(""));
    if (!string) {
        return text;
    }
    PRStatus status = kPRStatus_Success;
    char* utf8 = ZqUniStringCopyCStringData(string, &status);
    if (utf8) {
        text = QString::fromUtf8(utf8);
        ZqUniCStringRelease(utf8);
    }
    return text;
}

char* QtUnicodeUtil::createCStringFromUniStringRef(ZqUniString* string)
{
    PRStatus status = kPRStatus_Success;
    return ZqUniStringCopyCString(string, &status);
}
