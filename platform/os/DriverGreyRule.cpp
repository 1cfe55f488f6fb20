#include "DriverGreyRule.h"

#include <QRegularExpression>

#include <initializer_list>
#include <tuple>

namespace {

using Option = CupsPrintChoices::Option;
using Choice = CupsPrintChoices::Choice;
using Prints = DriverGreyRule::Prints;

// A keyword and its text in lower case, as one string to look words up in.
QString names(const QByteArray& keyword, const QString& text)
{
    return (QString::fromUtf8(keyword) + QLatin1Char(' ') + text).toLower();
}

bool containsAny(const QString& names, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (names.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isAny(const QString& word, std::initializer_list<const char*> words)
{
    for (const char* each : words) {
        if (word == QLatin1String(each))
            return true;
    }
    return false;
}

// A choice's keyword and its shown text, each in lower case.
struct ChoiceWords
{
    QString keyword;
    QString text;
};

ChoiceWords wordsOf(const Choice& choice)
{
    return {QString::fromUtf8(choice.keyword).toLower(), choice.text.trimmed().toLower()};
}

const std::initializer_list<const char*> GREY_WORDS = {
    "gray",        "grey", "mono",       "black and white", "black & white",  "blackandwhite",
    "black&white", "b&w",  "black only", "blackonly",       "black ink only", "blackinkonly"};

// The option only treats grey or black inside a colour print: gray balance, neutral greys, black generation,
// the black ink's kind, toner saving, colour detected page by page, black text, greys' halftones or profile,
// one separation printed, what to do when a colour runs out.
bool treatsGreyInColour(const Option& option)
{
    return containsAny(names(option.keyword, option.text),
                       {"balance",   "neutral",      "generation", "toner",      "saving",      "saver",
                        "save",      "detect",       "auto",       "blackink",   "black ink",   "trueblack",
                        "pureblack", "pure black",   "text",       "font",       "replacement", "undercolor",
                        "substitut", "reproduction", "treatment",  "improve",    "optimi",      "halftone",
                        "profile",   "separat",      "supply",     "correction", "adjust",      "density"});
}

// The option chooses how, or in what colours, the page prints.
bool aboutColour(const Option& option)
{
    return containsAny(names(option.keyword, option.text),
                       {"color", "colour", "gray", "grey", "mono", "chrom", "black", "b&w", "blw", "output",
                        "mode", "quality", "render"});
}

// The option's own name says grey ("Print Color as Gray", "Black & White", "Monochrome").
bool namesGrey(const Option& option)
{
    const QString own = names(option.keyword, option.text);
    return containsAny(own, GREY_WORDS) ||
           QString::fromUtf8(option.keyword).toLower() == QLatin1String("blw");
}

const std::initializer_list<const char*> COLOUR_WORDS = {"color", "colour", "rgb", "cmy"};

// The option picks one ink or colour among others ("Black", "Cyan", ...): its black is no grey mode.
bool picksAnInk(const Option& option)
{
    for (const Choice& choice : option.choices) {
        if (containsAny(names(choice.keyword, choice.text),
                        {"cyan", "magenta", "yellow", "red", "blue", "green"}))
            return true;
    }
    return false;
}

bool choiceNamesGrey(const Option& option, const Choice& choice)
{
    const auto [keyword, text] = wordsOf(choice);
    if ((isAny(keyword, {"black", "k", "bw"}) || isAny(text, {"black", "bw"})) && !picksAnInk(option))
        return true;
    if (containsAny(keyword, GREY_WORDS))
        return true;
    // A text that names colour too ("Format for color images (includes monochrome)") tells nothing alone.
    if (containsAny(keyword, COLOUR_WORDS) || containsAny(text, COLOUR_WORDS))
        return false;
    return containsAny(text, GREY_WORDS);
}

bool choiceNamesColour(const Choice& choice)
{
    return containsAny(names(choice.keyword, choice.text), COLOUR_WORDS);
}

// The "on" and "off" choices of a switch ("True"/"False", Lexmark's "TrueM"/"FalseM", "Yes", "None").
bool isOn(const Choice& choice)
{
    const auto [keyword, text] = wordsOf(choice);
    return keyword.startsWith(QLatin1String("true")) || isAny(keyword, {"on", "yes"}) ||
           isAny(text, {"on", "yes"});
}

bool isOff(const Choice& choice)
{
    const auto [keyword, text] = wordsOf(choice);
    return keyword.startsWith(QLatin1String("false")) || isAny(keyword, {"off", "no", "none"}) ||
           isAny(text, {"off", "no", "none"});
}

// An option whose name says grey, turned on or off: a switch whose every setting but off prints grey ("Print
// Color as Gray": "On", "Black Ink Only", "High Quality").
bool greySwitchWithOff(const Option& option)
{
    if (!namesGrey(option))
        return false;
    bool off = false;
    bool on = false;
    for (const Choice& choice : option.choices) {
        off = off || isOff(choice);
        on = on || isOn(choice) || containsAny(names(choice.keyword, choice.text), GREY_WORDS);
    }
    return off && on;
}

// The print system's raster colour spaces of one colour: white, black, the foils, sW, the first ICC and
// device spaces.
bool greyColourSpace(int space)
{
    return space == 0 || space == 3 || (space >= 12 && space <= 14) || space == 18 || space == 32 ||
           space == 48;
}

// What the choice's code renders: a PostScript colour model, a raster colour space, a PJL colour mode.
Prints codePrints(const QByteArray& code)
{
    if (code.isEmpty())
        return Prints::Unknown;
    const QString text = QString::fromLatin1(code).toUpper();
    bool grey = false;
    bool colour = false;
    static const QRegularExpression processModel(QStringLiteral("/PROCESSCOLORMODEL\\s*[/(]DEVICE([A-Z]+)"));
    for (auto match = processModel.globalMatch(text); match.hasNext();) {
        const QString model = match.next().captured(1);
        if (model == QLatin1String("GRAY"))
            grey = true;
        else if (isAny(model, {"RGB", "CMYK", "CMY", "N"}))
            colour = true;
    }
    static const QRegularExpression space(QStringLiteral("/CUPSCOLORSPACE\\s+(\\d+)"));
    for (auto match = space.globalMatch(text); match.hasNext();)
        (greyColourSpace(match.next().captured(1).toInt()) ? grey : colour) = true;
    static const QRegularExpression pjlGrey(
        QStringLiteral("RENDERMODE\\s*=\\s*GRAYSCALE|\\bGRAYSCALE\\s*=\\s*(BLACKONLY|COMPOSITE|ON)\\b|"
                       "PLANESINUSE\\s*=\\s*1\\b"));
    static const QRegularExpression pjlColour(
        QStringLiteral("RENDERMODE\\s*=\\s*COLOR|\\bGRAYSCALE\\s*=\\s*OFF\\b|PLANESINUSE\\s*=\\s*3\\b"));
    grey = grey || pjlGrey.match(text).hasMatch();
    colour = colour || pjlColour.match(text).hasMatch();
    if (grey == colour)
        return Prints::Unknown;
    return grey ? Prints::Grey : Prints::Colour;
}

int defaultIndex(const Option& option)
{
    for (int i = 0; i < option.choices.size(); ++i) {
        if (option.choices.at(i).keyword == option.defaultChoice)
            return i;
    }
    return -1;
}

// How many letters two keywords share from their start, case aside ("NormalGray" and "NormalRGB": 6).
int commonStart(const QByteArray& a, const QByteArray& b)
{
    int n = 0;
    while (n < a.size() && n < b.size() &&
           QChar::toLower(uint(uchar(a.at(n)))) == QChar::toLower(uint(uchar(b.at(n)))))
        ++n;
    return n;
}

} // namespace

DriverGreyRule::Prints DriverGreyRule::prints(const Option& option, int choice)
{
    if (choice < 0 || choice >= option.choices.size())
        return Prints::Unknown;
    const Choice& entry = option.choices.at(choice);
    // The colour model is about colour whatever its driver calls it.
    const bool colourModel = option.keyword == CupsPrintChoices::COLOUR_MODEL;
    if (!colourModel && treatsGreyInColour(option))
        return Prints::Unknown;
    const Prints code = codePrints(entry.code);
    if (code == Prints::Grey)
        return Prints::Grey;
    if (greySwitchWithOff(option)) {
        if (isOff(entry))
            return Prints::Colour;
        return DriverGreyRule::defers(entry) ? Prints::Unknown : Prints::Grey;
    }
    const bool colourSetting = colourModel || aboutColour(option);
    // A grey the names tell outweighs a colour code: some drivers render their grey modes from an RGB
    // raster ("CMYGray", "NormalGray" with colour space 1).
    if (colourSetting && choiceNamesGrey(option, entry))
        return Prints::Grey;
    if (code == Prints::Colour || (colourSetting && choiceNamesColour(entry)))
        return Prints::Colour;
    return Prints::Unknown;
}

bool DriverGreyRule::printsGrey(const Option& option, int choice)
{
    return prints(option, choice) == Prints::Grey;
}

bool DriverGreyRule::defers(const Choice& choice)
{
    const auto [keyword, text] = wordsOf(choice);
    return keyword == QLatin1String("default") || keyword.startsWith(QLatin1String("from")) ||
           keyword.startsWith(QLatin1String("printer")) || text == QLatin1String("default") ||
           containsAny(text, {"printer default", "printer setting", "controlled by"});
}

int DriverGreyRule::colourChoice(const Option& option, int instead, bool cmykChart)
{
    const bool colourModel = option.keyword == CupsPrintChoices::COLOUR_MODEL;
    const QByteArray insteadKeyword =
        instead >= 0 && instead < option.choices.size() ? option.choices.at(instead).keyword : QByteArray();
    const QByteArray fits = cmykChart ? QByteArrayLiteral("CMYK") : QByteArrayLiteral("RGB");
    int best = -1;
    std::tuple<int, int> bestScore;
    for (int i = 0; i < option.choices.size(); ++i) {
        const Choice& choice = option.choices.at(i);
        const Prints printed = prints(option, i);
        // Where the option's name says grey, only a choice that says colour is known to print it ("Full set
        // of inks" of a "Grayscale Mode" is a grey too).
        if (i == instead || printed == Prints::Grey || defers(choice) ||
            (namesGrey(option) && printed != Prints::Colour))
            continue;
        const int explicitColour = printed == Prints::Colour ? 1 : 0;
        // Ties go to the earlier choice.
        const std::tuple<int, int> score =
            colourModel ? std::make_tuple(choice.keyword.toUpper().contains(fits) ? 1 : 0, explicitColour)
                        : std::make_tuple(commonStart(insteadKeyword, choice.keyword), explicitColour);
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool DriverGreyRule::switchesGrey(const Option& option)
{
    for (int i = 0; i < option.choices.size(); ++i) {
        if (printsGrey(option, i))
            return colourChoice(option, i, true) >= 0;
    }
    return false;
}

int DriverGreyRule::chartChoice(const Option& option, bool cmykChart)
{
    const int start = defaultIndex(option);
    if (!switchesGrey(option))
        return start;
    const bool colourModelDefers =
        option.keyword == CupsPrintChoices::COLOUR_MODEL && start >= 0 && defers(option.choices.at(start));
    if (start < 0 || printsGrey(option, start) || colourModelDefers) {
        const int colour = colourChoice(option, start, cmykChart);
        if (colour >= 0)
            return colour;
    }
    return start;
}
