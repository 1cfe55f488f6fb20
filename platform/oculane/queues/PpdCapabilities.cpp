/*
 * Reads a PPD file's text line by line into a PpdCapabilities. Each main-keyword line is split
 * into a keyword, an option and an unquoted value, and a few keywords set the CMYK flag, record
 * the nickname or feed two local flags. PostScript capability is decided only after the last line,
 * because a filter line may come before or after the PSVersion line that it overrides.
 */
#include "PpdCapabilities.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Strips the surrounding whitespace, then one pair of enclosing double quotes, then the whitespace
// that was inside them. For example, ` " Laser 5 " ` becomes `Laser 5`. A lone quote character is
// kept.
std::string unquoted(const std::string& text)
{
    std::string value = trimmed(text);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return trimmed(value);
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Formats a driver that takes PostScript unchanged accepts; a filter from any other format means the
// printer is driven in another language.
bool takesPostScript(const std::string& mimeType)
{
    return mimeType == "application/vnd.cups-postscript" || mimeType == "application/postscript" ||
           mimeType == "application/vnd.cups-command";
}

} // namespace

PpdCapabilities PpdCapabilities::fromPpdText(const std::string& text)
{
    PpdCapabilities result;
    bool declaresPostScript = false;
    bool otherLanguageFilter = false;

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Main keywords start with "*"; "*%" is a comment and "*?" a query.
        if (line.size() < 2 || line[0] != '*' || line[1] == '%' || line[1] == '?')
            continue;
        const auto colon = line.find(':');
        // Everything between the asterisk and the first colon. A line with no colon keeps the
        // whole rest as its head and gets an empty value.
        const std::string head = line.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        const std::string value =
            colon == std::string::npos ? std::string() : unquoted(line.substr(colon + 1));
        std::istringstream headWords(head);
        std::string keyword;
        std::string option;
        // The first word is the keyword and the second, if there is one, is the option. For
        // `*ColorModel CMYK/Colour: "..."`, keyword is ColorModel and option is CMYK/Colour. A
        // missing word leaves its string empty.
        headWords >> keyword >> option;
        // The option's keyword without its translation ("CMYK/Colour").
        option = upper(option.substr(0, option.find('/')));

        if (keyword == "DefaultColorSpace") {
            // The comparison is case-insensitive, so `Cmyk` and `cmyk` both count.
            if (upper(value) == "CMYK")
                result.cmyk = true;
        } else if (keyword == "ColorModel") {
            if (option.find("CMYK") != std::string::npos)
                result.cmyk = true;
        } else if (keyword == "PSVersion" || keyword == "LanguageLevel") {
            declaresPostScript = true;
        } else if (keyword == "cupsFilter" || keyword == "cupsFilter2") {
            // A cupsFilter value reads as "source-type cost program". Only the first word, the
            // format the filter accepts, is looked at.
            std::istringstream words(value);
            std::string source;
            words >> source;
            if (!source.empty() && !takesPostScript(source))
                otherLanguageFilter = true;
        } else if (keyword == "NickName") {
            result.nickName = value;
        }
    }
    // Both conditions are needed. For example, a PSVersion line together with a filter from
    // application/vnd.cups-raster leaves postScript false. With no filter line at all, PSVersion
    // alone makes it true.
    result.postScript = declaresPostScript && !otherLanguageFilter;
    return result;
}
