/*
 * Parses a CxF 2 XML document into palettes of colour sets, colours and per-space entries of named
 * numeric values. A Parser walks the tokens with QXmlStreamReader: nextChild moves to the next
 * child element, skip passes over a whole subtree, m_depth tracks the nesting against
 * kMaximumDepth, and m_error keeps the first error code. DTDs and entity references are refused,
 * and unknown elements are skipped. fromFile reads a regular file and hands its bytes to fromData,
 * which returns a document only when the parse reports no error.
 */
#include "Cxf2Document.h"

#include "RegularFile.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <cmath>

namespace oculane_cxf2 {

namespace {

// Maps the Qt reader's error to this module's integer codes; anything unrecognised counts as badly
// formed.
int codeOf(const QXmlStreamReader& xml)
{
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return kUnexpectedEom;
    case QXmlStreamReader::NotWellFormedError:
        return kNotWellFormed;
    case QXmlStreamReader::UnexpectedElementError:
        return kBadlyFormed;
    default:
        return kBadlyFormed;
    }
}

// Recursive-descent reader; each read function loops over nextChild and returns false once m_error
// is set.
class Parser
{
public:
    explicit Parser(const QByteArray& data) : m_xml(data) {}

    int parse(Document& document);

private:
    bool nextChild();
    bool fail(int code);
    void skip();
    // The text of the current element; nested elements are passed over.
    bool readText(QString& text);
    bool readPalette(Palette& palette);
    bool readColorSet(ColorSet& set);
    bool readColor(Color& color);
    bool readColorValues(Color& color);
    bool readEntry(ColorSpaceEntry& entry);

    QXmlStreamReader m_xml;
    // First error code recorded; kNoError while the parse is going well.
    int m_error = kNoError;
    // Incremented on each start element and decremented on each end element that is consumed.
    int m_depth = 0;
};

// Only the first code is kept, so the true cause is not overwritten as the recursion unwinds.
// Returning false lets callers write "return fail(...)".
bool Parser::fail(int code)
{
    if (m_error == kNoError) {
        m_error = code;
    }
    return false;
}

void Parser::skip()
{
    // Recursion is bounded: nextChild refuses to go deeper than kMaximumDepth.
    while (nextChild()) {
        skip();
    }
}

// Uses readNext instead of readElementText so that nested elements are passed over under the same
// depth limit and entity references are refused. Consuming the end element is what restores
// m_depth.
bool Parser::readText(QString& text)
{
    text.clear();
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += m_xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaximumDepth) {
                return fail(kTooManyItems);
            }
            skip();
            if (m_error != kNoError) {
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::EntityReference:
            return fail(kUnexpectedEntity);
        case QXmlStreamReader::Invalid:
            return fail(codeOf(m_xml));
        default:
            break;
        }
    }
    return fail(m_xml.hasError() ? codeOf(m_xml) : kUnexpectedEom);
}

// Returns true when positioned on a child's start element. It returns false when it consumes the
// current element's end tag, and also on an error, so callers check m_error after their loop to
// tell the two apart.
bool Parser::nextChild()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaximumDepth) {
                return fail(kTooManyItems);
            }
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return false;
        case QXmlStreamReader::DTD:
            return fail(kBadDtd);
        case QXmlStreamReader::EntityReference:
            return fail(kUnexpectedEntity);
        case QXmlStreamReader::Invalid:
            return fail(codeOf(m_xml));
        default:
            break;
        }
    }
    return fail(m_xml.hasError() ? codeOf(m_xml) : kUnexpectedEom);
}

int Parser::parse(Document& document)
{
    if (!nextChild()) {
        fail(kElementNotFound);
        return m_error;
    }
    // Both spellings of the root name are accepted.
    if (m_xml.name() != QLatin1String("CXF") && m_xml.name() != QLatin1String("CxF")) {
        fail(kElementNotFound);
        return m_error;
    }
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("Palette")) {
            Palette palette;
            if (!readPalette(palette)) {
                return m_error;
            }
            document.palettes.push_back(std::move(palette));
        } else {
            skip();
        }
    }
    if (m_error != kNoError) {
        return m_error;
    }
    // Only non-element content may follow the root element; a second element, a DTD or an entity
    // reference fails.
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            fail(kNotWellFormed);
            return m_error;
        }
        if (token == QXmlStreamReader::DTD) {
            fail(kBadDtd);
            return m_error;
        }
        if (token == QXmlStreamReader::EntityReference) {
            fail(kUnexpectedEntity);
            return m_error;
        }
    }
    if (m_xml.hasError()) {
        fail(codeOf(m_xml));
    }
    return m_error;
}

bool Parser::readPalette(Palette& palette)
{
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("ColorSet")) {
            ColorSet set;
            if (!readColorSet(set)) {
                return false;
            }
            palette.colorSets.push_back(std::move(set));
        } else {
            skip();
        }
    }
    return m_error == kNoError;
}

bool Parser::readColorSet(ColorSet& set)
{
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("Color")) {
            Color color;
            color.name = m_xml.attributes().value(QStringLiteral("Name")).toString().toStdString();
            if (!readColor(color)) {
                return false;
            }
            set.colors.push_back(std::move(color));
        } else {
            skip();
        }
    }
    return m_error == kNoError;
}

bool Parser::readColor(Color& color)
{
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("ColorValues")) {
            if (!readColorValues(color)) {
                return false;
            }
        } else {
            skip();
        }
    }
    return m_error == kNoError;
}

bool Parser::readColorValues(Color& color)
{
    while (nextChild()) {
        const QString name = m_xml.name().toString();
        ColorSpaceEntry entry;
        // The "Color" prefix is removed, so "ColorCIELab" gives the kind "CIELab"; other names are
        // kept whole.
        entry.kind = (name.startsWith(QLatin1String("Color")) ? name.mid(5) : name).toStdString();
        if (!readEntry(entry)) {
            return false;
        }
        color.colorSpaces.push_back(std::move(entry));
    }
    return m_error == kNoError;
}

// The entry's child elements with numeric text become its values; other content is ignored, but a
// CIELab entry must have numeric L, A and B.
bool Parser::readEntry(ColorSpaceEntry& entry)
{
    const bool lab = entry.kind == "CIELab";
    while (nextChild()) {
        const std::string child = m_xml.name().toString().toStdString();
        QString text;
        if (!readText(text)) {
            return false;
        }
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // "nan" and "inf" read as numbers, but name no colour.
        ok = ok && std::isfinite(value);
        if (ok) {
            // A repeated child name replaces the earlier value.
            entry.values[child] = value;
        } else if (lab && (child == "L" || child == "A" || child == "B")) {
            return fail(kBadValueFormat);
        }
    }
    if (m_error != kNoError) {
        return false;
    }
    if (lab && (!entry.values.count("L") || !entry.values.count("A") || !entry.values.count("B"))) {
        return fail(kMandatoryElementMissing);
    }
    return true;
}

} // namespace

// fromRawData wraps the caller's buffer without copying it, so the buffer needs to stay valid only
// for the duration of this call.
std::unique_ptr<Document> Document::fromData(const char* data, long long size, int& error)
{
    if (!data || size < 0) {
        error = kNoFile;
        return nullptr;
    }
    if (size > kMaximumDocumentSize) {
        error = kLengthTooLong;
        return nullptr;
    }
    auto document = std::make_unique<Document>();
    Parser parser(QByteArray::fromRawData(data, static_cast<qsizetype>(size)));
    error = parser.parse(*document);
    if (error != kNoError) {
        return nullptr;
    }
    return document;
}

std::unique_ptr<Document> Document::fromFile(const char* path, int& error)
{
    // A FIFO or a device in the file's place is refused before it is read.
    const RegularFile::Result file =
        RegularFile::read(QString::fromLocal8Bit(path ? path : ""), kMaximumDocumentSize);
    // A null or empty path gives kNoFile; a file over kMaximumDocumentSize gives kLengthTooLong.
    if (!path || !*path || file.outcome == RegularFile::Outcome::TooLarge) {
        error = path && *path ? kLengthTooLong : kNoFile;
        return nullptr;
    }
    if (!file.ok()) {
        error = kNoFile;
        return nullptr;
    }
    return fromData(file.data.constData(), file.data.size(), error);
}

} // namespace oculane_cxf2
