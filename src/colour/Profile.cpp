/*
 * Wraps one ICC profile opened through the colour library, holding the library handle, a CxF
 * reader and a cached metadata dictionary. open releases what an earlier path left and resets both
 * caches. getAttachedMetadata and readCxfStream then fill those caches on demand and skip the work
 * once a read has succeeded. The destructor and releaseProfileReference free the same three
 * resources, and the latter builds a new CxF reader so the object stays usable. Messages go
 * through logError, which drops them when no stream was obtained.
 */
#include "Profile.h"

#include "CxfIO.h"
#include "LogStream.h"
#include "OculaneQString.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "TintworkLogger.h"
#include "ZqNameValueMap.h"
#include "ZqProfile.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

// Takes the logging stream first so the CxF reader can be built with it.
Profile::Profile() : m_stream(ZQTW::TintworkLogger::getStream(0))
{
    m_cxf = new CxfIO(m_stream);
}

Profile::~Profile()
{
    ZqProfileRelease(m_profile);
    m_profile = nullptr;
    delete m_cxf;
    m_cxf = nullptr;
    ZqProfileDisplayParamsRelease(m_params);
    m_params = nullptr;
}

void Profile::logError(QString const& location, QString const& text) const
{
    if (m_stream) {
        m_stream->error(location, text);
    }
}

bool Profile::open(QString const& path)
{
    // The name is set before the open is tried, so after a failure getProfileName and
    // readCxfStream still see this path.
    m_name = path;
    releaseProfileReference();
    // Metadata and CxF content belong to the profile they were read from.
    m_dictionary.clear();
    m_metadataRead = false;
    m_cxfRead = false;
    OculaneQString libraryPath(path);
    PRStatus status = kPRStatus_Success;
    m_profile = ZqProfileFromPathCreate(libraryPath, &status);
    if (!m_profile || status != kPRStatus_Success) {
        // A handle may come back alongside a failing status; releasing it keeps m_profile null on
        // every failed open.
        ZqProfileRelease(m_profile);
        m_profile = nullptr;
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to open profile %1. Error = %2.").arg(path, QString::number(status)));
        return false;
    }
    return true;
}

bool Profile::contains(QString const& key, QString const& value)
{
    // Reads the metadata on first use. Keys must match exactly and only the value ignores case, so
    // a stored DISPLAY matches display.
    getAttachedMetadata();
    const auto it = m_dictionary.constFind(key);
    return it != m_dictionary.constEnd() && it.value().compare(value, Qt::CaseInsensitive) == 0;
}

void Profile::appendToDictTag(QMap<QString, QString> const& entries)
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // insert replaces an existing key, and a later first metadata read in turn replaces
        // appended values under the same keys.
        m_dictionary.insert(it.key(), it.value());
    }
}

QMap<QString, QString> Profile::dictionaryTag() const
{
    // Reads nothing itself and holds only what getAttachedMetadata and appendToDictTag have put
    // in.
    return m_dictionary;
}

ZqProfileParams* Profile::getProfileParamsRef() const
{
    return m_params;
}

ZqProfile* Profile::getProfileRef() const
{
    return m_profile;
}

bool Profile::getColorSpace(ZqColorSpace& space)
{
    if (!m_profile) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Profile needs to be open before reading colorspace %1.").arg(m_name));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    const ZqColorSpace read = ZqProfileGetColorSpace(m_profile, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("ZqProfileGetColorSpace() failed. Error = %1.").arg(status));
        return false;
    }
    // space is written only on success and keeps its old value otherwise.
    space = read;
    return true;
}

QString Profile::getProfileName() const
{
    return m_name;
}

bool Profile::hasAmbientLightSmartControl()
{
    // The base class reports no ambient-light control; both methods are virtual, so a derived
    // profile can override them.
    return false;
}

bool Profile::getAmbient(double&)
{
    return false;
}

void Profile::releaseProfileReference()
{
    // Leaves the dictionary and the read flags alone; open resets those itself.
    ZqProfileRelease(m_profile);
    m_profile = nullptr;
    delete m_cxf;
    // A fresh reader takes the place of the released one.
    m_cxf = new CxfIO(m_stream);
    ZqProfileDisplayParamsRelease(m_params);
    m_params = nullptr;
}

void Profile::getAttachedMetadata()
{
    if (m_metadataRead) {
        return;
    }
    if (!m_profile) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("Profile reference is NULL. Profile needs to be open'd first. Profilename: %1")
                .arg(m_name));
        return;
    }
    PRStatus status = kPRStatus_Success;
    ZqNameValueMap* map = ZqProfileGetMetaDataMap(m_profile, &status);
    // These failures return without setting the flag, so the next call tries again.
    if (status != kPRStatus_Success || !map) {
        ZqNameValueMapRelease(map);
        return;
    }
    int32_t count = 0;
    ZqUniString** names = ZqNameValueMapGetNames(map, &count, &status);
    if (status != kPRStatus_Success || !names) {
        ZqNameValueMapRelease(map);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        PRStatus valueStatus = kPRStatus_Success;
        ZqUniString* value = ZqNameValueMapGetValue(map, names[i], &valueStatus);
        // A name whose value fails to read is skipped, and the rest of the map is still read.
        if (valueStatus == kPRStatus_Success && value) {
            m_dictionary.insert(QtUnicodeUtil::fromUnicodeStringRef(names[i]),
                                QtUnicodeUtil::fromUnicodeStringRef(value));
        }
        ZqUniStringRelease(value);
    }
    ZqNameValueMapReleaseNames(names, count);
    ZqNameValueMapRelease(map);
    // An empty map leaves the flag false, so a profile without metadata is queried again on each
    // call.
    m_metadataRead = count > 0;
}

bool Profile::readCxfStream()
{
    if (m_cxfRead) {
        return true;
    }
    // Reads by path through the library, not through the open handle, so only a name is needed.
    if (m_name.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Profile reference is NULL: %1").arg(m_name));
        return false;
    }
    OculaneQString libraryPath(m_name);
    PRStatus status = kPRStatus_Success;
    ZqUniString* document = ZqProfileGetCxfDataBuffer(libraryPath, &status);
    if (!document || status != kPRStatus_Success) {
        ZqUniStringRelease(document);
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Failed to read Cxf from profile : %1").arg(m_name));
        return false;
    }
    // The text is converted before the library string it is built from is released.
    const QString text = QtUnicodeUtil::fromUnicodeStringRef(document);
    ZqUniStringRelease(document);
    if (!m_cxf->readStream(text)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Could not parse cxf stream from profile : %1").arg(m_name));
        return false;
    }
    // Only a parsed stream is cached, so a failure is retried on the next call.
    m_cxfRead = true;
    return true;
}
