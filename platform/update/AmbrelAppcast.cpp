/*
 * Parses an appcast with a streaming XML reader, counting element depth to find un-namespaced item
 * elements and read title, link, release notes and enclosure attributes from their direct
 * children. Each finished item gets fallbacks for its download page and short version, and is kept
 * only when it has a version and a download page. newest then picks the highest version by
 * AmbrelVersion::compare.
 */
#include "AmbrelAppcast.h"

#include "AmbrelVersion.h"

#include <QXmlStreamReader>

const char* const AmbrelAppcast::NAMESPACE_URI = "https://www.varnholt.com/xml-namespaces/ambrel";

namespace {

// Accepts only an absolute http or https address with a host, with the scheme compared
// case-insensitively. Anything else becomes an empty QUrl, which an item treats as absent.
QUrl webAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") ? url : QUrl();
}

} // namespace

bool AmbrelAppcast::parse(const QByteArray& document, QString* error)
{
    // Cleared first so that a reused appcast never mixes items from two documents.
    mItems.clear();
    const QString ns = QString::fromLatin1(NAMESPACE_URI);
    QXmlStreamReader reader(document);
    bool sawRss = false;
    bool inItem = false;
    AmbrelAppcastItem item;
    QUrl enclosureUrl;
    // depth counts the open start elements, so the root is 1. itemDepth remembers the item's own
    // depth, so that only its direct children are read and its own end tag is recognised.
    int depth = 0;
    int itemDepth = 0;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            // The root decides for the whole document: any root other than rss stops reading and
            // leaves sawRss false.
            if (depth == 1) {
                sawRss = name == QLatin1String("rss");
                if (!sawRss)
                    break;
            } else if (name == QLatin1String("item") && reader.namespaceUri().isEmpty()) {
                inItem = true;
                itemDepth = depth;
                item = AmbrelAppcastItem();
                enclosureUrl = QUrl();
            } else if (inItem && depth == itemDepth + 1) {
                if (reader.namespaceUri() == ns && name == QLatin1String("releaseNotesLink")) {
                    item.releaseNotes =
                        webAddress(reader.readElementText(QXmlStreamReader::SkipChildElements));
                    // readElementText consumes the end tag, which the EndElement branch then never
                    // sees, so depth is lowered here instead.
                    --depth;
                } else if (reader.namespaceUri().isEmpty() && name == QLatin1String("title")) {
                    item.title = reader.readElementText(QXmlStreamReader::SkipChildElements).simplified();
                    --depth;
                } else if (reader.namespaceUri().isEmpty() && name == QLatin1String("link")) {
                    item.downloadPage =
                        webAddress(reader.readElementText(QXmlStreamReader::SkipChildElements));
                    --depth;
                } else if (reader.namespaceUri().isEmpty() && name == QLatin1String("enclosure")) {
                    // The enclosure is read from its attributes only, and its end tag arrives as a
                    // normal EndElement that lowers depth. The version attributes are namespaced,
                    // but url and length are not; a missing or non-numeric length reads 0.
                    const QXmlStreamAttributes attributes = reader.attributes();
                    enclosureUrl = webAddress(attributes.value(QLatin1String("url")).toString());
                    item.version = attributes.value(ns, QLatin1String("version")).toString().trimmed();
                    item.shortVersionString =
                        attributes.value(ns, QLatin1String("shortVersionString")).toString().trimmed();
                    item.length = attributes.value(QLatin1String("length")).toLongLong();
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Example: an item at depth 3 (rss, channel, item) has its children opening at 4, so
            // the EndElement seen while depth is 3 is the item's own end.
            if (inItem && depth == itemDepth) {
                inItem = false;
                // The link element wins over the enclosure url, which fills in only when link is
                // missing or is not a web address.
                if (item.downloadPage.isEmpty())
                    item.downloadPage = enclosureUrl;
                if (item.shortVersionString.isEmpty())
                    item.shortVersionString = item.version;
                if (!item.version.isEmpty() && !item.downloadPage.isEmpty())
                    mItems.append(item);
            }
            --depth;
        }
    }

    // After a parse error or a wrong root, no partial items survive.
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("%1 at line %2").arg(reader.errorString()).arg(reader.lineNumber());
        mItems.clear();
        return false;
    }
    if (!sawRss) {
        if (error)
            *error = QStringLiteral("the document is not an RSS feed");
        mItems.clear();
        return false;
    }
    return true;
}

// Ties keep the earlier item, because only a strictly greater version replaces best. The returned
// pointer points into mItems, so it is only good until the next parse.
const AmbrelAppcastItem* AmbrelAppcast::newest() const
{
    const AmbrelAppcastItem* best = nullptr;
    for (const AmbrelAppcastItem& item : mItems) {
        if (best == nullptr || AmbrelVersion::compare(item.version, best->version) > 0)
            best = &item;
    }
    return best;
}
