/*
 * Parses the skin's text configuration into a global palette, one palette per component and one
 * inset number per component. read cuts the device into lines of at most MaxLineLength bytes, and
 * readLine splits each line into space-separated tokens and routes it by its first word.
 * addPaletteItem then turns a role spec and three numbers into one brush. Words match without
 * regard to case, and lines that fit no pattern are dropped without a message.
 */
#include "SkinConfig.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <cstring>
#include <utility>

namespace {

// The keys are lower case because the spec is lowered before it is compared.
const std::pair<const char*, QPalette::ColorRole> ROLE_WORDS[] = {
    {"windowtext", QPalette::WindowText},
    {"button", QPalette::Button},
    {"light", QPalette::Light},
    {"midlight", QPalette::Midlight},
    {"dark", QPalette::Dark},
    {"mid", QPalette::Mid},
    {"text", QPalette::Text},
    {"brighttext", QPalette::BrightText},
    {"buttontext", QPalette::ButtonText},
    {"base", QPalette::Base},
    {"window", QPalette::Window},
    {"shadow", QPalette::Shadow},
    {"highlight", QPalette::Highlight},
    {"highlightedtext", QPalette::HighlightedText},
    {"link", QPalette::Link},
    {"linkvisited", QPalette::LinkVisited},
    {"alternatebase", QPalette::AlternateBase},
    {"tooltiptext", QPalette::ToolTipText},
};

// A decimal integer with white space (the line end) around it; anything else counts as 0.
int numberOf(const QString& token)
{
    bool ok = false;
    // trimmed drops the line end that a line's last token still carries, so "30\n" reads as 30.
    const int value = token.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

// The insets start at 0 through value initialisation, and 0 is what encroachment reports for a
// component the file never names.
SkinConfig::SkinConfig() = default;

void SkinConfig::read(QIODevice& device)
{
    // QIODevice::readLine stores at most size minus 1 bytes plus a terminating zero, so each piece
    // holds up to MaxLineLength bytes.
    char buffer[MaxLineLength + 1];
    while (!device.atEnd()) {
        const qint64 length = device.readLine(buffer, sizeof buffer);
        // A read error (-1) or a read of nothing ends the loop instead of relying on atEnd alone.
        if (length <= 0)
            break;
        readLine(QByteArray(buffer, int(length)));
    }
}

void SkinConfig::readLine(const QByteArray& line)
{
    const QByteArray piece = line.left(MaxLineLength);
    // strnlen stops at the first zero byte, so a line with an embedded zero is cut there. Latin-1
    // then maps each remaining byte to one character.
    const int textLength = int(strnlen(piece.constData(), size_t(piece.size())));
    const QString text = QString::fromLatin1(piece.constData(), textLength);
    // Only spaces separate tokens: a tab stays inside a token, and the line end stays on the last
    // token.
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return;

    const QString first = tokens.at(0).toLower();
    // The global palette line is checked before the component names. With fewer than five tokens
    // it falls through to the loop, where no component is called palette, so the line is ignored.
    if (first == QLatin1String("palette") && tokens.size() >= 5) {
        addPaletteItem(m_globalPalette, tokens.at(1), tokens.at(2), tokens.at(3), tokens.at(4));
        return;
    }

    for (int component = 0; component < SkinCatalog::ComponentCount; ++component) {
        if (first != SkinCatalog::componentWord(component).toLower())
            continue;
        // The first matching component ends the search whatever follows, so a line holding only
        // "Button" is dropped.
        if (tokens.size() < 2)
            return;
        const QString keyword = tokens.at(1).toLower();
        if (keyword == QLatin1String("encroachment")) {
            // For example, "TabsSmall encroachment 3" stores 3 for TabsSmall, and a token that is
            // not a number stores 0.
            if (tokens.size() >= 3)
                m_encroachments[size_t(component)] = numberOf(tokens.at(2));
        } else if (keyword == QLatin1String("palette") && tokens.size() >= 6) {
            addPaletteItem(m_componentPalettes[size_t(component)], tokens.at(2), tokens.at(3), tokens.at(4),
                           tokens.at(5));
        }
        return;
    }
}

bool SkinConfig::addPaletteItem(QPalette& palette, const QString& spec, const QString& red,
                                const QString& green, const QString& blue)
{
    QString rest = spec.toLower();
    QPalette::ColorGroup group = QPalette::All;
    // The optional prefix picks the colour group: "normal" gives Active, "disabled" gives
    // Disabled, and with no prefix the role is set in all groups.
    if (rest.startsWith(QLatin1String("normal"))) {
        rest.remove(0, 6);
        group = QPalette::Active;
    } else if (rest.startsWith(QLatin1String("disabled"))) {
        rest.remove(0, 8);
        group = QPalette::Disabled;
    }
    // One separator after the prefix is dropped, so "disabled_buttontext" and "disabledbuttontext"
    // both leave "buttontext".
    if (rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('/')) ||
        rest.startsWith(QLatin1Char('_')))
        rest.remove(0, 1);

    // A token that is not a number reads as 0, which passes the range test, so "palette text x y
    // z" sets black.
    const int r = numberOf(red);
    const int g = numberOf(green);
    const int b = numberOf(blue);
    // An invalid colour would paint black; a number out of range keeps the colour there was.
    for (int value : {r, g, b}) {
        if (value < 0 || value > 255)
            return false;
    }

    for (const auto& [word, role] : ROLE_WORDS) {
        if (rest == QLatin1String(word)) {
            palette.setBrush(group, role, QBrush(QColor(r, g, b)));
            return true;
        }
    }
    return false;
}

const QPalette& SkinConfig::componentPalette(int component) const
{
    // Out of range answers the member m_outOfRange, which nothing in this file changes, so the
    // reference stays valid for the life of the object.
    if (component < 0 || component >= SkinCatalog::ComponentCount)
        return m_outOfRange;
    return m_componentPalettes[size_t(component)];
}

int SkinConfig::encroachment(int component) const
{
    if (component < 0 || component >= SkinCatalog::ComponentCount)
        return 0;
    return m_encroachments[size_t(component)];
}
