/*
 * Reads and writes the INI text of QSettings stores, following the escapes, groups and ordering of
 * Qt's own reader and writer. parse() walks the text with readLine() one logical line at a time
 * and keeps the current group prefix. It unescapes keys with unescapedKey() and values with
 * unescapedValue(), then turns value text into variants with variantOf() or variantOfList(). A
 * second pass over physical lines checks the group headers. serialize() goes the other way through
 * textOf(), appendEscapedKey() and appendEscapedString(); format() and strictFormat() register
 * these readers and writeSettings with QSettings, and writeSettings hands the bytes to AtomicFile.
 */
#include "IniSettingsFormat.h"

#include "AtomicFile.h"
#include "RegularFile.h"
#include "SettingsStoreCheck.h"

#include <QDataStream>
#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns -1 for a character that is no hex digit; the escape loops use that as their stop
// condition.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Byte offsets into the whole text: where the logical line's content starts (after leading
// whitespace and comments), how long it is, and where its first unquoted "=" is, or -1 if there is
// none.
struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
    // An open quote ran over a line end.
    bool quotedLineEnd = false;
};

// One logical line as Qt's reader splits them: a backslash escapes the next character anywhere (a line
// end too), a quote runs over line ends, ";" at the start of a line is a comment and elsewhere outside
// quotes ends the line.
bool readLine(const QByteArray& data, qsizetype& position, Line& line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line = Line();
    line.start = position;
    // Leading whitespace, blank lines included, is skipped so that start is the first byte of
    // content.
    while (line.start < size && isSpace(data.at(line.start)))
        ++line.start;
    qsizetype i = line.start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            // Only the first unquoted "=" separates key from value, so "a=b=c" reads as key "a"
            // and value text "b=c".
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            // A line end as the very first byte only moves the start past it, so an empty line
            // never becomes content.
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                // Step back so the line end is not part of this line; the next call's leading skip
                // consumes it.
                --i;
                break;
            } else {
                // Inside quotes the line end belongs to the value; the flag lets parse() mark the
                // text as not well formed.
                line.quotedLineEnd = true;
            }
        } else if (c == '\\') {
            // A backslash consumes the next byte whatever it is, so an escaped quote, semicolon or
            // line end neither toggles quoting nor ends the line; an escaped "\r\n" or "\n\r" pair
            // is consumed whole.
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            // A ";" as the first content byte makes the rest of that physical line a comment; the
            // whitespace after it is skipped and the logical line restarts there, so comments
            // never reach parse().
            if (i == line.start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isSpace(data.at(i)))
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    position = i;
    line.length = i - line.start;
    // A quote still open at the end of the data counts as running over a line end as well.
    if (inQuotes)
        line.quotedLineEnd = true;
    // False only when no content is left, which ends parse()'s loop.
    return line.length > 0;
}

// Reverses appendEscapedKey(): "\" becomes "/", "%XX" with two hex digits and "%UXXXX" with four
// give that UTF-16 unit, so "a%20b\c" gives "a b/c". A "%" that is last, or lacks enough valid hex
// digits after it, stays a literal "%".
QString unescapedKey(const QByteArray& key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded.at(i);
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i == decoded.size() - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code =
            first + digits <= decoded.size() ? QStringView(decoded).mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// Drops trailing spaces and tabs but never shortens the text below limit, so characters that came
// from escapes or quotes before limit survive, e.g. a final escaped "\t".
void chopTrailingSpaces(QString& text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
}

// Qt's value syntax: escapes, quotes, and commas that make a list.
bool unescapedValue(const QByteArray& text, QString& value, QStringList& list)
{
    // Escapes that stand for one character; all other escapes are octal, "\x" hex or an escaped
    // line end.
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype size = text.size();
    // Decodes the plain runs between backslashes, quotes and commas as UTF-8.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // Cleared when the text ends inside or right after an escape; trailing spaces are then kept.
    bool chopAtEnd = true;
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < size && (text.at(i) == ' ' || text.at(i) == '\t'))
            ++i;
    };
    skipSpaces();
    // chopLimit is the length of value that trailing-space chopping must not cut into; it moves
    // forward after each escape and each closing quote.
    qsizetype chopLimit = value.size();
    while (i < size) {
        const char c = text.at(i);
        if (c == '\\') {
            ++i;
            // A lone backslash at the very end adds nothing.
            if (i >= size) {
                chopAtEnd = false;
                break;
            }
            const char escaped = text.at(i++);
            const auto known = std::find_if(std::begin(escapes), std::end(escapes),
                                            [escaped](const char* pair) { return pair[0] == escaped; });
            if (known != std::end(escapes)) {
                value += QLatin1Char((*known)[1]);
                chopLimit = value.size();
                continue;
            }
            const bool hex = escaped == 'x';
            if (hex && i >= size) {
                chopAtEnd = false;
                break;
            }
            // Octal starts with the escaped digit itself, so "\101" gives 'A' (1·64 + 0·8 + 1 =
            // 65); hex needs a hex digit after "x", so "\x41" gives 'A'. Digits are read until the
            // first non-digit, which is why appendEscapedString() escapes a hex digit that follows
            // such an escape.
            if ((hex && hexValue(text.at(i)) != -1) || octValue(escaped) != -1) {
                char16_t code = hex ? 0 : char16_t(octValue(escaped));
                const int shift = hex ? 4 : 3;
                while (i < size && (hex ? hexValue(text.at(i)) : octValue(text.at(i))) != -1) {
                    code = char16_t((code << shift) + (hex ? hexValue(text.at(i)) : octValue(text.at(i))));
                    ++i;
                }
                value += QChar(code);
                if (i >= size) {
                    chopAtEnd = false;
                    break;
                }
                chopLimit = value.size();
                continue;
            }
            // Any other escaped character, a line end included, adds nothing; an escaped "\r\n" or
            // "\n\r" pair counts as one line end, so a value continued over lines is joined.
            if ((escaped == '\n' || escaped == '\r') && i < size) {
                const char next = text.at(i);
                if ((next == '\n' || next == '\r') && next != escaped)
                    ++i;
            }
            chopLimit = value.size();
        } else if (c == '"') {
            // Quote characters are dropped. After a closing quote, spaces up to the next token are
            // skipped and chopLimit is moved, so "\" a \"" keeps both spaces, and a quoted item is
            // never chopped.
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = value.size();
            }
        } else if (c == ',' && !inQuotes) {
            // An unquoted comma makes a list: "a , b" gives ["a", "b"], with spaces before each
            // comma chopped and spaces after it skipped.
            if (!quoted)
                chopTrailingSpaces(value, chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(value);
            value.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            // Plain bytes up to the next backslash, quote or comma are decoded in one run.
            qsizetype j = i + 1;
            while (j < size && text.at(j) != '\\' && text.at(j) != '"' && text.at(j) != ',')
                ++j;
            value += fromUtf8(QByteArrayView(text).sliced(i, j - i));
            i = j;
        }
    }
    if (chopAtEnd && !quoted)
        chopTrailingSpaces(value, chopLimit);
    if (isList)
        list.append(value);
    // True for a list, whose items are then in list; otherwise the single text is in value.
    return isList;
}

// Splits the text after the "(" at index open into space-separated items, so "@Size(3 4)" with
// open 5 gives ["3", "4"].
QStringList splitArguments(const QString& text, qsizetype open)
{
    QStringList result;
    QString item;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// Turns an unescaped value into a variant by its "@" prefix; text without "@" stays a string.
QVariant variantOf(const QString& text)
{
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.endsWith(QLatin1Char(')'))) {
        // "@ByteArray(" is 11 characters long; its contents are taken as Latin-1 bytes, matching
        // how textOf() writes them.
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return QStringView(text).sliced(11).chopped(1).toLatin1();
        if (text.startsWith(QLatin1String("@String(")))
            return QStringView(text).sliced(8).chopped(1).toString();
        if (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))) {
            // The contents are a QVariant serialized with QDataStream, read with the stream
            // versions textOf() writes with; "@DateTime(" is 10 characters long and "@Variant(" 9.
            const bool dateTime = text.at(1) == QLatin1Char('D');
            QByteArray bytes = QStringView(text).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant result;
            stream >> result;
            return result;
        }
        if (text.startsWith(QLatin1String("@Rect("))) {
            // 5 and 6 are the index of "(" in "@Rect(", "@Size(" and "@Point("; a wrong count of
            // numbers falls through to the plain text below.
            const QStringList a = splitArguments(text, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (text.startsWith(QLatin1String("@Size("))) {
            const QStringList a = splitArguments(text, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (text.startsWith(QLatin1String("@Point("))) {
            const QStringList a = splitArguments(text, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (text == QLatin1String("@Invalid()")) {
            return QVariant();
        }
    }
    // "@@" is how text that itself starts with "@" is written, so one "@" is dropped; any other
    // "@" text, malformed ones included, stays as it is.
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    return text;
}

// A list stays a QStringList unless some item starts with a single "@"; then every item goes
// through variantOf() into a QVariantList. ["@@a", "b"] gives ["@a", "b"], while ["@Size(1 2)",
// "b"] gives a QSize and a string.
QVariant variantOfList(const QStringList& list)
{
    QStringList strings = list;
    for (QString& text : strings) {
        if (!text.startsWith(QLatin1Char('@')))
            continue;
        if (text.size() < 2 || text.at(1) != QLatin1Char('@')) {
            QVariantList variants;
            for (const QString& item : list)
                variants.append(variantOf(item));
            return variants;
        }
        text.remove(0, 1);
    }
    return strings;
}

// "/" is written as "\"; letters, digits, "_", "-" and "." are written as they are; everything
// else becomes "%XX" up to 0xFF or "%UXXXX" above, in uppercase hex. So "a b/c" gives "a%20b\c".
void appendEscapedKey(const QString& key, QByteArray& out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
        }
    }
}

void appendEscapedString(const QString& text, QByteArray& out)
{
    // The binary prefixes hold Latin-1 bytes from textOf(), so their bytes from 0x7F up go out as
    // "\x" escapes; all other text is written as UTF-8.
    const bool useUtf8 =
        !(text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant(")) ||
          text.startsWith(QLatin1String("@DateTime(")));
    // Where this value begins in out, for the quote check at the end.
    const qsizetype start = out.size();
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // A hex digit right after "\0" or a "\x" escape would be read as part of that escape, so
        // it is escaped as well: "\0" followed by "1" gives "\0\x31". The flag stays set, so a run
        // of such digits is escaped throughout.
        if (escapeNextIfDigit && c < 0x80 && hexValue(char(c)) != -1) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // Control characters without a named escape become lowercase "\x" escapes, e.g. 0x1B
            // gives "\x1b".
            if (c <= 0x1F || (c >= 0x7F && !useUtf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (useUtf8) {
                out += QByteArray(toUtf8(QStringView(&qc, 1)));
            } else {
                out += char(c);
            }
        }
    }
    // Quoted when the text holds ";", "," or "=", which the reader treats specially, or when it
    // starts or ends with a space, which the reader would chop.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The "@" text form of one variant, which variantOf() reads back.
QString textOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) +
               QLatin1Char(')');
    }
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        // Text with a null character is wrapped in "@String(...)". Text starting with "@" gets a
        // second "@" so the reader does not take it for a type. Numbers and booleans are stored as
        // their text and read back as strings.
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    // Every other type, QDateTime included, is written as a QVariant through QDataStream, its
    // bytes kept as Latin-1 characters. Date-times use Qt_5_6 and everything else Qt_4_0, the
    // versions variantOf() reads with. The inner scope ends the stream before bytes is used.
    default: {
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QString::fromLatin1(dateTime ? "@DateTime(" : "@Variant(") +
               QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant& value, QByteArray& out)
{
    const int type = value.metaType().id();
    // String lists, and variant lists with any count but one, become comma-separated items, and an
    // empty list becomes "@Invalid()". A one-item variant list is written whole as
    // "@Variant(...)", since a single item without a comma would read back as a plain value.
    if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            appendEscapedString(textOf(items.at(i)), out);
        }
        return;
    }
    appendEscapedString(textOf(value), out);
}

} // namespace

QSettings::Format IniSettingsFormat::format()
{
    // Runs once, guarded by the static's initialization, and from then on makes this format the
    // default for QSettings.
    static const QSettings::Format registered = [] {
        const QSettings::Format format = QSettings::registerFormat(
            QStringLiteral("conf"), &IniSettingsFormat::readSettings, &IniSettingsFormat::writeSettings);
        QSettings::setDefaultFormat(format);
        return format;
    }();
    return registered;
}

IniSettingsFormat::Parsed IniSettingsFormat::parse(const QByteArray& input)
{
    Parsed parsed;
    QByteArray text = input;
    // A UTF-8 byte order mark at the start is dropped.
    if (text.startsWith("\xef\xbb\xbf"))
        text.remove(0, 3);

    // Start offsets of the lines readLine() took as headers, for the check after the loop.
    QSet<qsizetype> headers;
    QString section;
    qsizetype at = 0;
    Line line;
    while (readLine(text, at, line)) {
        const QByteArray content = text.mid(line.start, line.length);
        if (line.quotedLineEnd)
            parsed.wellFormed = false;
        if (content.startsWith('[')) {
            headers.insert(line.start);
            qsizetype close = content.indexOf(']');
            // A header must end in "]" and contain no quote; without a "]" the name runs to the
            // end of the line and is still used.
            if (close < 0 || close != content.size() - 1 || content.contains('"'))
                parsed.wellFormed = false;
            if (close < 0)
                close = content.size();
            const QByteArray name = content.mid(1, close - 1).trimmed();
            // "[General]" in any letter case is the top level. "[%General]" is a group named
            // "General", because only that name loses its "%"; other names are unescaped like
            // keys, so "[a%20b]" gives the prefix "a b/".
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare("%general", Qt::CaseInsensitive) == 0
                              ? QString::fromLatin1(name.mid(1))
                              : unescapedKey(name);
                section += QLatin1Char('/');
            }
            continue;
        }
        if (line.equals < 0) {
            // Qt's reader knows only ";" comments: a "#" line, as any other line without "=", is an error to
            // it.
            if (!content.startsWith(';'))
                parsed.wellFormed = false;
            continue;
        }
        // The key is the trimmed bytes before the first unquoted "=", with the current group
        // prefix in front, so "x=1" under "[a]" is stored as "a/x"; a later duplicate key replaces
        // the earlier one.
        const QByteArray key = text.mid(line.start, line.equals - line.start).trimmed();
        const QString name = section + unescapedKey(key);
        QString value;
        QStringList list;
        // The value text runs from just after "=" to the end of the logical line.
        const QByteArray valueText = text.mid(line.equals + 1, line.start + line.length - line.equals - 1);
        parsed.values.insert(name,
                             unescapedValue(valueText, value, list) ? variantOfList(list) : variantOf(value));
    }

    // Every line that looks like a group header must be one to Qt's reader too.
    qsizetype lineStart = 0;
    // This pass splits at "\n" only and compares offsets with those readLine() recorded. A "[b]"
    // line inside an open quote never became a header to readLine(), so it marks the text as not
    // well formed.
    while (lineStart < text.size()) {
        qsizetype end = text.indexOf('\n', lineStart);
        if (end < 0)
            end = text.size();
        qsizetype first = lineStart;
        // Spaces, tabs and a "\r" are skipped, so first matches readLine()'s start for a real
        // header.
        while (first < end && (text.at(first) == ' ' || text.at(first) == '\t' || text.at(first) == '\r'))
            ++first;
        if (first < end && text.at(first) == '[' && !headers.contains(first))
            parsed.wellFormed = false;
        lineStart = end + 1;
    }
    return parsed;
}

QByteArray IniSettingsFormat::serialize(const QSettings::SettingsMap& values)
{
    // Qt's writer orders groups by name, the top level first as "General", and keys by name in each.
    QMap<QString, QList<std::pair<QString, QVariant>>> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Only the first "/" splits group from key, so "a/b/c" goes to group "a" with key "b/c",
        // written as "b\c". Keys without "/" go to the empty group name, which the QMap puts
        // first.
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].append({it.key(), it.value()});
        else
            sections[it.key().left(slash)].append({it.key().mid(slash + 1), it.value()});
    }
    QByteArray out;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        QByteArray header;
        appendEscapedKey(section.key(), header);
        // The empty name is written as "[General]"; a group named "general" in any letter case is
        // written as "[%General]", so parse() does not take it for the top level.
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        // A blank line separates groups.
        if (section != sections.begin())
            out += '\n';
        out += header + '\n';
        std::sort(section->begin(), section->end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, value] : std::as_const(*section)) {
            appendEscapedKey(key, out);
            out += '=';
            appendValue(value, out);
            out += '\n';
        }
    }
    return out;
}

QSettings::Format IniSettingsFormat::strictFormat()
{
    // A second registration under the same extension, with the strict reader; unlike format(), it
    // leaves the default format alone.
    static const QSettings::Format registered = QSettings::registerFormat(
        QStringLiteral("conf"), &IniSettingsFormat::readSettingsStrictly, &IniSettingsFormat::writeSettings);
    return registered;
}

bool IniSettingsFormat::readSettings(QIODevice& device, QSettings::SettingsMap& map)
{
    // Takes whatever parse() found, well formed or not.
    map = parse(device.readAll()).values;
    return true;
}

bool IniSettingsFormat::readSettingsStrictly(QIODevice& device, QSettings::SettingsMap& map)
{
    Parsed parsed = parse(device.readAll());
    // On malformed text, map is left untouched.
    if (!parsed.wellFormed)
        return false;
    map = std::move(parsed.values);
    return true;
}

bool IniSettingsFormat::writeSettings(QIODevice& device, const QSettings::SettingsMap& map)
{
    // Only a file device has a path to check and to replace; any other device is refused.
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file)
        return false;
    // The save file's name is the store's own.
    const QString path = file->fileName();
    // A path that RegularFile::isAbsentOrRegular() rejects is reported, and nothing is written.
    if (!RegularFile::isAbsentOrRegular(path)) {
        SettingsStoreCheck::report(
            QStringLiteral("Settings file %1 is not a regular file; the settings were not written.")
                .arg(path));
        return false;
    }
    const QByteArray bytes = serialize(map);
    // The callback succeeds only when every byte was written; on failure, the result's reason is
    // what gets reported.
    const AtomicFile::Result written = AtomicFile::writeChecked(
        *file, path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
    if (!written.ok()) {
        SettingsStoreCheck::report(written.reason);
        return false;
    }
    return true;
}
