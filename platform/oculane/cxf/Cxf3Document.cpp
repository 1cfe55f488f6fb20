/*
 * Reads and writes CxF3 XML documents: objects with colour values, a FormatVersion tag, and
 * profile parameters and custom attributes in a separate namespace. toXml emits each colour
 * through a table of colour elements, and spectral or device colours as space-separated numbers.
 * fromXml runs a Parser that walks the tokens with nextChild and skip, keeps the nesting under
 * kMaximumDepth, refuses DTDs and entity references, and records the first error text. Elements it
 * does not know are skipped, and `out` is replaced only after a successful parse.
 */
#include "Cxf3Document.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <map>

namespace oculane_cxf {

namespace {

// Core CxF3 namespace; every standard element is written in it.
const QString kCoreNamespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");
// Namespace for this library's own extensions; on reading, custom resources are matched only
// inside it.
const QString kOwnNamespace = QStringLiteral("urn:varnholt:oculane:cxf3");
// Name of the FileInformation Tag that carries formatVersion, used both when writing and when
// reading.
const QString kVersionTag = QStringLiteral("FormatVersion");

// Children of each colour element, in the library's coordinate order.
struct ColorElement
{
    // Element name, the space it maps to, and its child names in coordinate order.
    const char* element;
    ZqColorSpace space;
    std::vector<const char*> children;
};

const std::vector<ColorElement>& colorElements()
{
    // ColorRGB and ColorSRGB both read as RGB. When writing, the first match wins, so RGB is
    // always written as ColorRGB.
    static const std::vector<ColorElement> elements = {
        {"ColorCIELab", kZqColorSpace_CIELab, {"L", "A", "B"}},
        {"ColorCIEXYZ", kZqColorSpace_XYZ, {"X", "Y", "Z"}},
        {"ColorCIExyY", kZqColorSpace_Yxy, {"Y", "x", "y"}},
        {"ColorRGB", kZqColorSpace_RGB, {"R", "G", "B"}},
        {"ColorSRGB", kZqColorSpace_RGB, {"R", "G", "B"}},
        {"ColorCMYK", kZqColorSpace_CMYK, {"Cyan", "Magenta", "Yellow", "Black"}},
    };
    return elements;
}

QString number(double value)
{
    // Shortest representation that reads back to the same double, so written values survive a
    // round trip exactly.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString numberList(const std::vector<double>& values)
{
    QStringList parts;
    for (double value : values) {
        parts << number(value);
    }
    return parts.join(QLatin1Char(' '));
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes the first table entry whose space and coordinate count both match. Spectral and device
// colours become number lists. Any other space, or a count that fits no entry, writes nothing.
void writeColor(QXmlStreamWriter& xml, const ColorValue& value)
{
    for (const ColorElement& element : colorElements()) {
        if (element.space != value.space || value.coordinates.size() != element.children.size()) {
            continue;
        }
        xml.writeStartElement(kCoreNamespace, QString::fromLatin1(element.element));
        if (value.space == kZqColorSpace_RGB) {
            // MaxRange 255 matches the 0..255 coordinates, so readColor scales them by exactly 1
            // on reading.
            xml.writeAttribute(QStringLiteral("MaxRange"), QStringLiteral("255"));
        }
        for (std::size_t i = 0; i < element.children.size(); ++i) {
            xml.writeTextElement(kCoreNamespace, QString::fromLatin1(element.children[i]),
                                 number(value.coordinates[i]));
        }
        xml.writeEndElement();
        return;
    }
    if (value.space == kZqColorSpace_Spectral) {
        xml.writeStartElement(kCoreNamespace, QStringLiteral("ReflectanceSpectrum"));
        // StartWL is fixed at 380; readNumberList ignores the attributes when reading the spectrum
        // back.
        xml.writeAttribute(QStringLiteral("StartWL"), QStringLiteral("380"));
        xml.writeCharacters(numberList(value.coordinates));
        xml.writeEndElement();
    } else if (value.space >= kZqColorSpace_Device5 && value.space <= kZqColorSpace_Device8) {
        // The value count, 5 to 8, is what restores the device space on reading.
        xml.writeTextElement(kOwnNamespace, QStringLiteral("ColorDeviceN"), numberList(value.coordinates));
    }
}

// Writes each pair as an empty element with Name and Value attributes, the form readPairs reads
// back.
void writePairs(QXmlStreamWriter& xml, const QString& element, const Pairs& pairs)
{
    for (const auto& pair : pairs) {
        xml.writeEmptyElement(kOwnNamespace, element);
        xml.writeAttribute(QStringLiteral("Name"), fromUtf8(pair.first));
        xml.writeAttribute(QStringLiteral("Value"), fromUtf8(pair.second));
    }
}

// A reader that refuses DTDs and entity references and keeps the nesting bounded.
class Parser
{
public:
    explicit Parser(const QByteArray& data) : m_xml(data) {}

    bool parse(Document& document);
    QString error() const { return m_error; }

private:
    // The next start element below the current one; false at its end or on an error.
    bool nextChild();
    // Passes over the current element and everything in it, under the same limits.
    void skip();
    bool fail(const QString& text);
    bool readObjectCollection(Document& document);
    bool readObject(Object& object);
    bool readColorValues(Object& object);
    bool readColor(const ColorElement& element, ColorValue& value);
    bool readNumberList(ColorValue& value, ZqColorSpace space);
    bool readPairs(const QString& element, Pairs& pairs);
    bool readCustomResources(Document& document);
    bool readFileInformation(Document& document);
    bool readNumber(double& value);

    QXmlStreamReader m_xml;
    QString m_error;
    // Current nesting; readNumber and readNumberList decrement it themselves because
    // readElementText consumes the end tag.
    int m_depth = 0;
};

bool Parser::fail(const QString& text)
{
    if (m_error.isEmpty()) {
        m_error = text;
    }
    return false;
}

bool Parser::nextChild()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaximumDepth) {
                return fail(QStringLiteral("elements nested too deeply"));
            }
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return false;
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity references are not accepted"));
        case QXmlStreamReader::Invalid:
            return fail(m_xml.errorString());
        default:
            break;
        }
    }
    return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unexpected end of document"));
}

void Parser::skip()
{
    while (nextChild()) {
        skip();
    }
}

// Accepts CxF > Resources > ObjectCollection or CustomResources, and CxF > FileInformation; every
// other subtree is skipped.
bool Parser::parse(Document& document)
{
    if (!nextChild()) {
        return fail(QStringLiteral("no root element"));
    }
    if (m_xml.name() != QLatin1String("CxF")) {
        return fail(QStringLiteral("root element is not CxF"));
    }
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("Resources")) {
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("ObjectCollection")) {
                    if (!readObjectCollection(document)) {
                        return false;
                    }
                } else if (m_xml.name() == QLatin1String("CustomResources")) {
                    if (!readCustomResources(document)) {
                        return false;
                    }
                } else {
                    skip();
                }
            }
        } else if (m_xml.name() == QLatin1String("FileInformation")) {
            if (!readFileInformation(document)) {
                return false;
            }
        } else {
            skip();
        }
        // A nested loop or skip may have stopped on an error rather than at an end tag, so the
        // error is checked after each child.
        if (!m_error.isEmpty()) {
            return false;
        }
    }
    if (!m_error.isEmpty()) {
        return false;
    }
    // Nothing but white space and comments may follow the root element.
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD ||
            token == QXmlStreamReader::EntityReference) {
            return fail(QStringLiteral("content after the root element"));
        }
    }
    if (m_xml.hasError()) {
        return fail(m_xml.errorString());
    }
    return true;
}

bool Parser::readFileInformation(Document& document)
{
    while (nextChild()) {
        // Only the FormatVersion tag is kept; if it repeats, the last value wins.
        if (m_xml.name() == QLatin1String("Tag") &&
            m_xml.attributes().value(QStringLiteral("Name")) == kVersionTag) {
            document.formatVersion =
                m_xml.attributes().value(QStringLiteral("Value")).toString().toStdString();
        }
        // skip runs for a matched Tag too, consuming its content and end tag.
        skip();
    }
    return m_error.isEmpty();
}

bool Parser::readObjectCollection(Document& document)
{
    while (nextChild()) {
        if (m_xml.name() != QLatin1String("Object")) {
            skip();
            continue;
        }
        Object object;
        // Missing attributes give empty strings.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        object.objectType = attributes.value(QStringLiteral("ObjectType")).toString().toStdString();
        object.name = attributes.value(QStringLiteral("Name")).toString().toStdString();
        object.id = attributes.value(QStringLiteral("Id")).toString().toStdString();
        if (!readObject(object)) {
            return false;
        }
        document.objects.push_back(std::move(object));
    }
    return m_error.isEmpty();
}

bool Parser::readObject(Object& object)
{
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("ColorValues")) {
            if (!readColorValues(object)) {
                return false;
            }
        } else {
            skip();
        }
    }
    return m_error.isEmpty();
}

bool Parser::readColorValues(Object& object)
{
    while (nextChild()) {
        const auto name = m_xml.name();
        ColorValue value;
        bool known = false;
        for (const ColorElement& element : colorElements()) {
            if (name == QLatin1String(element.element)) {
                known = true;
                if (!readColor(element, value)) {
                    return false;
                }
                break;
            }
        }
        if (!known && name == QLatin1String("ReflectanceSpectrum")) {
            known = true;
            if (!readNumberList(value, kZqColorSpace_Spectral)) {
                return false;
            }
        } else if (!known && name == QLatin1String("ColorDeviceN")) {
            known = true;
            // Device5 here only selects the device path; readNumberList derives the actual space
            // from the value count.
            if (!readNumberList(value, kZqColorSpace_Device5)) {
                return false;
            }
        }
        if (known) {
            object.values.push_back(std::move(value));
        } else {
            // Unknown colour elements are skipped, so an object keeps only the colours this
            // library can represent.
            skip();
        }
    }
    return m_error.isEmpty();
}

bool Parser::readNumber(double& value)
{
    // readElementText consumes the end tag without going through nextChild, hence the decrement
    // below. A nested element is an error here rather than being passed over.
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    --m_depth;
    if (m_xml.hasError()) {
        return fail(m_xml.errorString());
    }
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers, but name no colour.
    return (ok && std::isfinite(value)) || fail(QStringLiteral("not a number: %1").arg(text.left(40)));
}

bool Parser::readColor(const ColorElement& element, ColorValue& value)
{
    double maxRange = 255.0;
    if (element.space == kZqColorSpace_RGB && m_xml.attributes().hasAttribute(QStringLiteral("MaxRange"))) {
        bool ok = false;
        maxRange = m_xml.attributes().value(QStringLiteral("MaxRange")).toDouble(&ok);
        // The negated comparison also rejects NaN, which would otherwise slip past a plain <= 0
        // test.
        if (!ok || !(maxRange > 0.0)) {
            return fail(QStringLiteral("bad MaxRange"));
        }
    }
    std::map<std::string, double> found;
    while (nextChild()) {
        const std::string child = m_xml.name().toString().toStdString();
        double number = 0.0;
        if (!readNumber(number)) {
            return false;
        }
        // Children not named in the table are read and checked as numbers but then unused; a
        // repeated child replaces the earlier value.
        found[child] = number;
    }
    if (!m_error.isEmpty()) {
        return false;
    }
    value.space = element.space;
    for (const char* child : element.children) {
        const auto it = found.find(child);
        if (it == found.end()) {
            return fail(
                QStringLiteral("%1 without %2").arg(QLatin1String(element.element), QLatin1String(child)));
        }
        // RGB is scaled to 0..255. For example, R = 0.5 with MaxRange 1 gives 127.5, and 65535
        // with MaxRange 65535 gives 255.
        value.coordinates.push_back(element.space == kZqColorSpace_RGB ? it->second * 255.0 / maxRange
                                                                       : it->second);
    }
    return true;
}

bool Parser::readNumberList(ColorValue& value, ZqColorSpace space)
{
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    --m_depth;
    if (m_xml.hasError()) {
        return fail(m_xml.errorString());
    }
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        value.coordinates.push_back(part.toDouble(&ok));
        if (!ok || !std::isfinite(value.coordinates.back())) {
            return fail(QStringLiteral("not a number: %1").arg(part.left(40)));
        }
    }
    const auto count = static_cast<int>(value.coordinates.size());
    if (space == kZqColorSpace_Spectral) {
        value.space = kZqColorSpace_Spectral;
        // A spectrum needs at least one value; its wavelength range is not checked.
        return count >= 1 || fail(QStringLiteral("empty spectrum"));
    }
    if (count < 5 || count > 8) {
        return fail(QStringLiteral("device colour with %1 channels").arg(count));
    }
    // For example, 6 values give kZqColorSpace_Device5 + 1; 4 or 9 values fail above.
    value.space = static_cast<ZqColorSpace>(kZqColorSpace_Device5 + (count - 5));
    return true;
}

bool Parser::readPairs(const QString& element, Pairs& pairs)
{
    while (nextChild()) {
        // Only children with the given name are collected, and absent attributes give empty
        // strings. skip then consumes each child, matched or not.
        if (m_xml.name() == element) {
            const QXmlStreamAttributes attributes = m_xml.attributes();
            pairs.emplace_back(attributes.value(QStringLiteral("Name")).toString().toStdString(),
                               attributes.value(QStringLiteral("Value")).toString().toStdString());
        }
        skip();
    }
    return m_error.isEmpty();
}

bool Parser::readCustomResources(Document& document)
{
    while (nextChild()) {
        // Matched by local name and namespace, so same-named elements in other namespaces are
        // skipped.
        if (m_xml.name() == QLatin1String("ProfileParameters") && m_xml.namespaceUri() == kOwnNamespace) {
            // Set even when there are no Parameter children, so toXml writes back an empty
            // ProfileParameters element.
            document.hasParameters = true;
            document.parameterKind =
                m_xml.attributes().value(QStringLiteral("Kind")).toString().toStdString();
            if (!readPairs(QStringLiteral("Parameter"), document.parameters)) {
                return false;
            }
        } else if (m_xml.name() == QLatin1String("CustomAttributes") &&
                   m_xml.namespaceUri() == kOwnNamespace) {
            if (!readPairs(QStringLiteral("Attribute"), document.customAttributes)) {
                return false;
            }
        } else {
            skip();
        }
    }
    return m_error.isEmpty();
}

} // namespace

// Distinct object types in order of first appearance; the linear search makes this quadratic in
// the number of distinct types.
std::vector<std::string> Document::groupNames() const
{
    std::vector<std::string> names;
    for (const Object& object : objects) {
        if (std::find(names.begin(), names.end(), object.objectType) == names.end()) {
            names.push_back(object.objectType);
        }
    }
    return names;
}

// Sections are written in a fixed order: FileInformation, then Resources with ObjectCollection,
// then CustomResources only when there is something to put in it. CreationDate is the current UTC
// time, so two calls give different text.
std::string Document::toXml() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // Declared before the root element so that both prefixes appear on it.
    xml.writeNamespace(kCoreNamespace, QStringLiteral("cc"));
    xml.writeNamespace(kOwnNamespace, QStringLiteral("zq"));
    xml.writeStartElement(kCoreNamespace, QStringLiteral("CxF"));

    xml.writeStartElement(kCoreNamespace, QStringLiteral("FileInformation"));
    xml.writeTextElement(kCoreNamespace, QStringLiteral("Creator"), QStringLiteral("libOculane"));
    xml.writeTextElement(kCoreNamespace, QStringLiteral("CreationDate"),
                         QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    xml.writeEmptyElement(kCoreNamespace, QStringLiteral("Tag"));
    xml.writeAttribute(QStringLiteral("Name"), kVersionTag);
    xml.writeAttribute(QStringLiteral("Value"), fromUtf8(formatVersion));
    xml.writeEndElement();

    xml.writeStartElement(kCoreNamespace, QStringLiteral("Resources"));
    xml.writeStartElement(kCoreNamespace, QStringLiteral("ObjectCollection"));
    for (const Object& object : objects) {
        xml.writeStartElement(kCoreNamespace, QStringLiteral("Object"));
        xml.writeAttribute(QStringLiteral("ObjectType"), fromUtf8(object.objectType));
        xml.writeAttribute(QStringLiteral("Name"), fromUtf8(object.name));
        xml.writeAttribute(QStringLiteral("Id"), fromUtf8(object.id));
        xml.writeStartElement(kCoreNamespace, QStringLiteral("ColorValues"));
        for (const ColorValue& value : object.values) {
            writeColor(xml, value);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    if (hasParameters || !customAttributes.empty()) {
        xml.writeStartElement(kCoreNamespace, QStringLiteral("CustomResources"));
        if (hasParameters) {
            xml.writeStartElement(kOwnNamespace, QStringLiteral("ProfileParameters"));
            xml.writeAttribute(QStringLiteral("Kind"), fromUtf8(parameterKind));
            writePairs(xml, QStringLiteral("Parameter"), parameters);
            xml.writeEndElement();
        }
        if (!customAttributes.empty()) {
            xml.writeStartElement(kOwnNamespace, QStringLiteral("CustomAttributes"));
            writePairs(xml, QStringLiteral("Attribute"), customAttributes);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}

// On failure, `out` is left untouched and `error` holds the parser's first message.
bool Document::fromXml(const char* data, std::size_t size, Document& out, std::string& error)
{
    if (!data) {
        error = "no document";
        return false;
    }
    if (size > kMaximumDocumentSize) {
        error = "document larger than 16 MiB";
        return false;
    }
    Document document;
    // fromRawData wraps the caller's buffer without copying it; the parse finishes before this
    // function returns.
    Parser parser(QByteArray::fromRawData(data, static_cast<qsizetype>(size)));
    if (!parser.parse(document)) {
        error = parser.error().toStdString();
        return false;
    }
    out = std::move(document);
    return true;
}

// Parses the whole document just to obtain its version. Any parse error returns false, and a
// document without a FormatVersion tag yields an empty string.
bool Document::versionOf(const char* data, std::size_t size, std::string& version)
{
    Document document;
    std::string error;
    if (!fromXml(data, size, document, error)) {
        return false;
    }
    version = document.formatVersion;
    return true;
}

} // namespace oculane_cxf
