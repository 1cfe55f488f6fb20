/*
 * Reads Lab measurements from a CxF2 colour document through the oculane_cxf2 reader. The path
 * overload loads the document, logs and throws when the reader fails, and collects L, a and b from
 * each colour of the first colour set of the first palette that has a CIELab entry; colours
 * without one are skipped, and a document with no palette or no colour set gives an empty list.
 * The buffer overload writes the bytes to a temporary file and parses that file through the path
 * overload. Reader error codes are turned into text by an index into a fixed table.
 */
#include "CXF2Parser.h"

#include "Cxf2Document.h"
#include "Exception.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Indexed directly by the reader's error code, so the order of the entries must follow the codes.
// Entry 0 is the empty text for no error, and the 47 entries cover codes 0 to 46.
const char* const kErrorTexts[] = {"",
                                   "No file",
                                   "Cardinality violation",
                                   "Attribute already read",
                                   "Attributes in anonymous compositor",
                                   "Badly formed",
                                   "Bad character encoding",
                                   "Bad choice",
                                   "Bad comment",
                                   "Bad DTD",
                                   "Bad end of element",
                                   "Bad end of start tag",
                                   "Bad end tag",
                                   "Bad XML declaration",
                                   "Bad XML version",
                                   "Character encoding mismatch",
                                   "Element not found",
                                   "External entity",
                                   "Fraction digits exceeded",
                                   "Length to long",
                                   "Length too short",
                                   "Mandatory element missing",
                                   "No pattern matched",
                                   "Not well formed",
                                   "Recursive entity definition",
                                   "Required attributes missing",
                                   "Too many items",
                                   "Total digits exceeded",
                                   "Unable to read attribute value",
                                   "Unable to read element value",
                                   "Unexpected all event",
                                   "Unexpected element event",
                                   "Unexpected empty element",
                                   "Unexpected entity",
                                   "Unexpected EOM",
                                   "Bad value format",
                                   "Value exceeds maximum",
                                   "Value less than minimum",
                                   "Value not enumerated",
                                   "Unexpected attribute",
                                   "Nilled element not empty",
                                   "Entity not found",
                                   "Undefined error",
                                   "Value does not match fixed constraint",
                                   "Unknown XSI type",
                                   "Type not set",
                                   "Last error"};

} // namespace

QString CXF2Parser::convertElmxErrorToString(int error)
{
    // Any code inside the table gives its entry, so 5 gives "Badly formed". A negative code or one
    // of 47 or more gives the generic message.
    if (error >= 0 && error < static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]))) {
        return QString::fromLatin1(kErrorTexts[error]);
    }
    return QStringLiteral("Unknown Error check CXF library for more information.");
}

int CXF2Parser::getLabColorSpaceIndex(oculane_cxf2::Color const& color)
{
    // The colour spaces are scanned in order and the first entry whose kind is exactly "CIELab"
    // (case-sensitive) wins.
    for (std::size_t i = 0; i < color.colorSpaces.size(); ++i) {
        if (color.colorSpaces[i].kind == "CIELab") {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QList<PatchMeasurementData> CXF2Parser::extractLabValue(QString path)
{
    // The error variable starts at the library's no-error code, so a missing document and a
    // reported error are both caught below.
    int error = oculane_cxf2::kNoError;
    const std::unique_ptr<oculane_cxf2::Document> document =
        oculane_cxf2::Document::fromFile(path.toLocal8Bit().constData(), error);
    if (!document || error != oculane_cxf2::kNoError) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
            ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("CxF2 document could not be read: %1 (%2)")
                                                 .arg(convertElmxErrorToString(error), path));
        throw new Exception;
    }
    QList<PatchMeasurementData> colors;
    // An empty palette list or an empty first colour set is not an error: the method returns an
    // empty list without logging.
    if (document->palettes.empty() || document->palettes.front().colorSets.empty()) {
        return colors;
    }
    // Only the first palette's first colour set is read; any other sets or palettes are ignored.
    for (const oculane_cxf2::Color& color : document->palettes.front().colorSets.front().colors) {
        const int index = getLabColorSpaceIndex(color);
        if (index < 0) {
            continue;
        }
        const auto& values = color.colorSpaces[static_cast<std::size_t>(index)].values;
        PatchMeasurementData record;
        // The value keys are the upper-case letters L, A and B, mapped onto the record's L, a and
        // b.
        record.L = values.at("L");
        record.a = values.at("A");
        record.b = values.at("B");
        colors << record;
    }
    return colors;
}

QList<PatchMeasurementData> CXF2Parser::extractLabValue(const char* data, int length)
{
    // A private file of our own, removed when it goes out of scope, also when the parse throws.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/patches-XXXXXX.txt"));
    if (!file.open() || !data || length < 0 || file.write(data, length) != length || !file.flush()) {
        std::printf("Can not write.\n");
        std::fflush(stdout);
    }
    const QString path = file.fileName();
    // Closing flushes and releases the handle so the reader can open the file by name;
    // QTemporaryFile removes the file only when the object is destroyed, so the file still exists
    // during the parse.
    file.close();
    // The call goes through the ICXF2Parser interface, so it is dispatched virtually to the path
    // overload.
    return static_cast<ICXF2Parser*>(this)->extractLabValue(path);
}
