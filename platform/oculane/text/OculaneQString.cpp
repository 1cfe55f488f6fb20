/*
 * A QString subclass that also hands out ZqUniString, UTF-8 and wide-character views of its text.
 * Each conversion operator builds a new copy into a cache member owned by the object, replacing
 * the earlier one. A returned pointer therefore lasts only until the next call of the same
 * conversion, the next assignment, or destruction.
 */
#include "OculaneQString.h"

#include "ZqUniString.h"

#include <QByteArray>

#include <cstring>
#include <string>

OculaneQString::OculaneQString() = default;

OculaneQString::OculaneQString(QString const& text) : QString(text) {}

OculaneQString::OculaneQString(OculaneQString const& other) : QString(other) {}

OculaneQString::OculaneQString(const wchar_t* wide)
    : QString(wide ? QString::fromWCharArray(wide) : QString())
{
}

OculaneQString::OculaneQString(ZqUniString* string)
{
    takeWideText(string);
}

OculaneQString::~OculaneQString()
{
    releaseCaches();
}

// Assigning from a QString builds a ZqUniString cache at once. Assigning from a ZqUniString, and
// the constructors, leave the cache empty until a conversion asks for it.
OculaneQString& OculaneQString::operator=(QString const& text)
{
    releaseCaches();
    QString::operator=(text);
    updateZqUniString();
    return *this;
}

OculaneQString& OculaneQString::operator=(OculaneQString const& other)
{
    return operator=(static_cast<QString const&>(other));
}

OculaneQString& OculaneQString::assign(ZqUniString* string)
{
    releaseCaches();
    takeWideText(string);
    return *this;
}

OculaneQString& OculaneQString::operator=(ZqUniString* const& string)
{
    return assign(string);
}

ZqUniString* OculaneQString::zqCreate() const
{
    const std::wstring wide = toStdWString();
    PRStatus status = kPRStatus_Success;
    return ZqUniStringCreateFromWide(wide.c_str(), &status);
}

ZqUniString* OculaneQString::updateZqUniString()
{
    // The previous ZqUniString is released before the new one replaces it, so a pointer obtained
    // from an earlier call dangles after this one.
    ZqUniStringRelease(m_zqString);
    m_zqString = zqCreate();
    return m_zqString;
}

OculaneQString::operator ZqUniString*()
{
    return updateZqUniString();
}

OculaneQString::operator const char*()
{
    m_utf8.reset();
    const QByteArray utf8 = toUtf8();
    // Copying size plus one bytes also copies the zero that QByteArray keeps after its data.
    m_utf8.reset(new char[static_cast<std::size_t>(utf8.size()) + 1]);
    std::memcpy(m_utf8.get(), utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1);
    return m_utf8.get();
}

OculaneQString::operator const wchar_t*()
{
    m_wide.reset();
    const std::wstring wide = toStdWString();
    m_wide.reset(new wchar_t[wide.size() + 1]);
    std::memcpy(m_wide.get(), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return m_wide.get();
}

bool OculaneQString::iequal(QString const& other) const
{
    return compare(other, Qt::CaseInsensitive) == 0;
}

bool OculaneQString::ext(QString const& suffix) const
{
    return endsWith(suffix, Qt::CaseInsensitive);
}

void OculaneQString::releaseCaches()
{
    ZqUniStringRelease(m_zqString);
    m_zqString = nullptr;
    m_utf8.reset();
    m_wide.reset();
}

void OculaneQString::takeWideText(ZqUniString* string)
{
    PRStatus status = kPRStatus_Success;
    // A null string, or one whose wide form cannot be had, yields an empty QString.
    const wchar_t* wide = string ? ZqUniStringToWide(string, &status) : nullptr;
    QString::operator=(wide ? QString::fromWCharArray(wide) : QString());
}
