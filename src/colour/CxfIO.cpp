/*
 * Wraps one CxF3 document handle of the colour library, opened empty by the constructor and closed
 * by the destructor. Every member that touches the document first checks that the handle exists,
 * and reports each failure through logError. Writing turns the document into UTF-8 text with
 * getCxfStream and hands that text to an atomic file write. Reading loads a regular file of
 * bounded size with readWholeFile and parses it with ZqCxf3ReadStream; read() repeats this from
 * the stored file name or the last parsed text. The static helpers work on text, paths and arrays
 * and never touch the document.
 */
#include "CxfIO.h"

#include "AtomicFile.h"
#include "LogStream.h"
#include "QtUnicodeUtil.h"
#include "RegularFile.h"
#include "SourceLocation.h"
#include "ZqCxf3.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <QFile>

namespace {

// Files larger than a CxF3 document may be are not read into memory.
constexpr qint64 kMaximumFileSize = 16LL * 1024 * 1024;

// Returns false in two cases: the path exists but is not a regular file, or the file cannot be
// opened. An absent path passes the first check but fails at open. Text mode turns CRLF line ends
// into LF as the file is read.
bool readWholeFile(QString const& path, QByteArray& bytes)
{
    // Only a regular file: a FIFO or a device in its place is refused before it is read. A file beyond
    // the bound is read up to just past it, so that the document reader refuses it as too long.
    if (!RegularFile::isAbsentOrRegular(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    bytes = file.read(kMaximumFileSize + 1);
    return true;
}

} // namespace

// When opening fails, the library's handle is closed and set to null, so every later call takes
// the "must be opened first" path and returns false.
CxfIO::CxfIO(LogStream* stream) : m_stream(stream)
{
    PRStatus status = kPRStatus_Success;
    m_document = ZqCxf3OpenStream(&status);
    if (status != kPRStatus_Success) {
        ZqCxf3CloseStream(m_document);
        m_document = nullptr;
    }
}

// Copying is deleted, so this object is the only owner of the handle and closes it exactly once.
CxfIO::~CxfIO()
{
    if (m_document) {
        ZqCxf3CloseStream(m_document);
        m_document = nullptr;
    }
}

// Without a log stream, errors are dropped without any output.
void CxfIO::logError(QString const& location, QString const& text) const
{
    if (m_stream) {
        m_stream->error(location, text);
    }
}

// The type string is made from objectType and released after the library call on both the success
// and failure paths, together with any message the library returned.
bool CxfIO::addColors(ZqColor** colors, int count, QString const& objectType, ZqProfileParams* params)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first. Error: %1").arg(0));
        return false;
    }
    ZqUniString* type = QtUnicodeUtil::createUnicodeStringRef(objectType);
    ZqUniString* message = nullptr;
    PRStatus status = kPRStatus_Success;
    ZqCxf3AddColors(m_document, type, colors, count, params, &message, &status);
    if (status != kPRStatus_Success) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("CxfIO::addColors: ZqCxf3AddColors() failed. Error Code: %1\n    Error Msg: %2")
                .arg(status)
                .arg(QtUnicodeUtil::fromUnicodeStringRef(message)));
    }
    ZqUniStringRelease(message);
    ZqUniStringRelease(type);
    return status == kPRStatus_Success;
}

// The parameters are added to the document as given; the library reports failure only through
// status.
bool CxfIO::addProfileParameters(ZqProfileParams* params)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqCxf3AddProfileParams(m_document, params, &status);
    if (status != kPRStatus_Success) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("CxfIO::addProfileParameters: ZqCxf3AddProfileParams() failed. Error Code: %1")
                .arg(status));
    }
    return status == kPRStatus_Success;
}

bool CxfIO::saveCustomAttributes(ZqNameValueMap* map)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first. Error: %1").arg(0));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqCxf3AddCustomAttributes(m_document, map, &status);
    if (status != kPRStatus_Success) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("CxfIO::saveCustomAttributes: ZqCxf3AddCustomAttributes() failed. Error Code: %1")
                .arg(status));
    }
    return status == kPRStatus_Success;
}

// Names are appended to out, which is not cleared first. A name that cannot be turned into wide
// text still adds an empty string, so out gains exactly count entries.
bool CxfIO::getObjectTypes(QStringList& out)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    int32_t count = 0;
    ZqUniString** names = ZqCxf3GetOculaneColorGroupNames(m_document, &count, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("CxF3 error getting object types. Error: %1").arg(status));
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const wchar_t* wide = ZqUniStringToWide(names[i], nullptr);
        out << (wide ? QString::fromWCharArray(wide) : QString());
    }
    ZqCxf3ReleaseGroupNames(names, count);
    return true;
}

// A group is kept when any of the requested spaces is among its own colour spaces. For example,
// with spaces {RGB, CMYK}, group A holding [CMYK] and group B holding [Lab], out gains only A. An
// empty spaces list finds nothing and returns false.
bool CxfIO::findColors(QList<ZqColorSpace>& spaces, QStringList& out)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    int32_t count = 0;
    ZqUniString** names = ZqCxf3GetOculaneColorGroupNames(m_document, &count, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("CxF3 error getting object types. Error: %1").arg(status));
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        unsigned long spaceCount = 0;
        PRStatus spaceStatus = kPRStatus_Success;
        ZqColorSpace* groupSpaces =
            ZqCxf3GetColorSpacesForGroupID(m_document, names[i], &spaceCount, &spaceStatus);
        for (ZqColorSpace space : spaces) {
            // The break stops a group from being added once for each requested space it holds.
            if (isColorSpacePresent(groupSpaces, spaceCount, space)) {
                out << QtUnicodeUtil::fromUnicodeStringRef(names[i]);
                break;
            }
        }
        // Each group's space list is released in the same iteration that fetched it.
        ZqCxf3ReleaseColorSpaces(groupSpaces);
    }
    ZqCxf3ReleaseGroupNames(names, count);
    // Only the emptiness of out decides the result, so names already in out before the call also
    // count as found.
    if (out.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3: No colors found.\n"));
        return false;
    }
    return true;
}

// With failureAllowed, a failed read returns true without logging and without the colour space
// check. On success, only the first colour's space is compared with the requested space.
bool CxfIO::getColorObjects(QString const& objectType, ZqColorSpace space, ZqColor*** colors,
                            unsigned long* count, bool failureAllowed)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    ZqUniString* type = QtUnicodeUtil::createUnicodeStringRef(objectType);
    PRStatus status = kPRStatus_Success;
    ZqCxf3GetColors(m_document, type, colors, count, &status);
    ZqUniStringRelease(type);
    if (status != kPRStatus_Success) {
        if (failureAllowed) {
            return true;
        }
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Error reading colors.\n    ObjectType: %1\n         Error: %2")
                     .arg(objectType)
                     .arg(status));
        return false;
    }
    // With zero colours, or a null output, the first space is taken as Unknown and status is left
    // unchanged. An empty group therefore fails unless Unknown was the requested space.
    const ZqColorSpace first = (colors && *colors && count && *count > 0)
                                   ? ZqColorGetColorSpace((*colors)[0], &status)
                                   : kZqColorSpace_Unknown;
    if (status != kPRStatus_Success || first != space) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Error getting color space '%1'.\n    ObjectType: %2\n         Error: %3")
                     .arg(int(space))
                     .arg(objectType)
                     .arg(status));
        return false;
    }
    return true;
}

// The caller supplies the map; the pointer is handed to the library, which fills that map.
bool CxfIO::getCustomAttributes(ZqNameValueMap*& map)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqCxf3GetCustomAttributes(m_document, map, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Error reading parameters.\n    Error: %1").arg(status));
        return false;
    }
    return true;
}

// A null params after the read counts as a failure even when the status is success. On success,
// the document's custom attributes are copied into a new map and attached to params.
bool CxfIO::getDisplayProfileParameters(ZqProfileParams*& params)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    ZqCxf3GetDisplayProfileParams(m_document, params, &status);
    if (status != kPRStatus_Success || !params) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Error reading parameters.\n    Error: %1").arg(status));
        return false;
    }
    // This map is owned here and released on both the failure and success paths, once its contents
    // have been set on params.
    ZqNameValueMap* map = ZqNameValueMapCreate(&status);
    ZqCxf3GetCustomAttributes(m_document, map, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Error reading custom attributes.\n    Error: %1").arg(status));
        ZqNameValueMapRelease(map);
        return false;
    }
    ZqProfileDisplayParamsSetCustomAttributes(params, map, &status);
    ZqNameValueMapRelease(map);
    return status == kPRStatus_Success;
}

// The library's text is released on both paths. On failure, any text the library did produce is
// added to the logged message.
QString CxfIO::getCxfStream()
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return QString();
    }
    PRStatus status = kPRStatus_Success;
    char* text = ZqCxf3WriteStream(m_document, &status);
    if (status != kPRStatus_Success || !text) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("CxF3 write failed. error code: %1\n error message: %2")
                     .arg(status)
                     .arg(QString::fromUtf8(text ? text : "")));
        ZqCxf3ReleaseStreamText(text);
        return QString();
    }
    // The library writes UTF-8: decoding it as such keeps non-ASCII names intact.
    const QString stream = QString::fromUtf8(text);
    ZqCxf3ReleaseStreamText(text);
    return stream;
}

// An empty stream is treated as a failure even when the document itself is valid.
bool CxfIO::write(QString const& path)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("CxF3 file must be opened first.\nfile: %1\nerror: %2")
                     .arg(path, QStringLiteral("0")));
        return false;
    }
    const QString stream = getCxfStream();
    if (stream.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Could not get cxf stream"));
        return false;
    }
    // The text is encoded back to UTF-8, so the file holds the same bytes that getCxfStream
    // decoded.
    const AtomicFile::Result written = AtomicFile::write(path, stream.toUtf8());
    if (!written.ok()) {
        // Two lines are logged on failure: the path first, then the writer's own reason.
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file open failed.\nfile: %1").arg(path));
        logError(TANDREL_SOURCE_LOCATION, written.reason);
        return false;
    }
    return true;
}

// The open document is required even though this only loads bytes, so a failed constructor also
// blocks plain file reads.
bool CxfIO::read(QString const& path, QByteArray& bytes)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("CxF3 file must be opened first.\nfile: %1").arg(path));
        return false;
    }
    if (!readWholeFile(path, bytes)) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file open failed.\nfile: %1").arg(path));
        return false;
    }
    return true;
}

// The raw text is stored before parsing, so streamText() holds the file's text even when the parse
// fails.
bool CxfIO::readFile(QString const& path)
{
    QByteArray bytes;
    if (!read(path, bytes)) {
        return false;
    }
    // The library takes a C string, so parsing stops at the first NUL byte. For example, the bytes
    // "abc\0def" are parsed and stored as "abc".
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    m_streamText = QString::fromUtf8(text);
    PRStatus status = kPRStatus_Success;
    ZqCxf3ReadStream(m_document, text.constData(), &status);
    if (status != kPRStatus_Success) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("CxF3 parse failed.\nfile: %1\nerror: %2").arg(path, QString::number(status)));
        return false;
    }
    return true;
}

// Unlike readFile, the text is stored only after a successful parse.
bool CxfIO::readStream(QString const& text)
{
    if (!m_document) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 file must be opened first."));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    // The temporary UTF-8 array lives until the end of this statement, so its pointer stays valid
    // for the whole library call.
    ZqCxf3ReadStream(m_document, text.toUtf8().constData(), &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF3 parse failed. Error: %1").arg(status));
        return false;
    }
    m_streamText = text;
    return true;
}

// A stored file name takes precedence over stored stream text. When both are empty, this returns
// false without logging anything.
bool CxfIO::read()
{
    if (!m_fileName.isEmpty()) {
        return readFile(m_fileName);
    }
    if (!m_streamText.isEmpty()) {
        return readStream(m_streamText);
    }
    return false;
}

bool CxfIO::write()
{
    return write(m_fileName);
}

// The version parts are assigned only when the library succeeds, so on failure the caller's three
// strings keep their old values. All three parts are released on both paths.
bool CxfIO::getVersionInfoFromCxf(QString const& text, QString& first, QString& second, QString& third)
{
    ZqUniString* parts[3] = {nullptr, nullptr, nullptr};
    const QByteArray utf8 = text.toUtf8();
    const bool ok = ZqCxf3GetFileVersionOnly(utf8.constData(), &parts[0], &parts[1], &parts[2]) != 0;
    if (ok) {
        QString* out[3] = {&first, &second, &third};
        for (int i = 0; i < 3; ++i) {
            const wchar_t* wide = ZqUniStringToWide(parts[i], nullptr);
            *out[i] = wide ? QString::fromWCharArray(wide) : QString();
        }
    }
    for (ZqUniString* part : parts) {
        ZqUniStringRelease(part);
    }
    return ok;
}

// text is filled as soon as the file is read, even when no version can be found in it.
bool CxfIO::getVersionInfo(QString const& path, QString& first, QString& second, QString& third,
                           QString& text)
{
    if (!openFile(path, text)) {
        return false;
    }
    return getVersionInfoFromCxf(text, first, second, third);
}

// The whole byte buffer is decoded here, without the NUL cut that readFile makes.
bool CxfIO::openFile(QString const& path, QString& text)
{
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) {
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

// A null array, or a count of zero or less, gives an empty list.
QList<double> CxfIO::convertArrayToQList(double* values, int count)
{
    QList<double> list;
    for (int i = 0; values && i < count; ++i) {
        list << values[i];
    }
    return list;
}

// A null list counts as empty, so the result is false whatever count is.
bool CxfIO::isColorSpacePresent(ZqColorSpace* spaces, unsigned long count, ZqColorSpace space)
{
    for (unsigned long i = 0; spaces && i < count; ++i) {
        if (spaces[i] == space) {
            return true;
        }
    }
    return false;
}

// The number of channels for the device spaces: 3 for RGB, 4 for CMYK and 5 to 8 for Device5 to
// Device8. Every other space gives -1.
int CxfIO::getNumberCoordinatesFromTargetColorSpace(ZqColorSpace const& space)
{
    switch (space) {
    case kZqColorSpace_RGB:
        return 3;
    case kZqColorSpace_CMYK:
        return 4;
    case kZqColorSpace_Device5:
        return 5;
    case kZqColorSpace_Device6:
        return 6;
    case kZqColorSpace_Device7:
        return 7;
    case kZqColorSpace_Device8:
        return 8;
    default:
        return -1;
    }
}
