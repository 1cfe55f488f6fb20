#pragma once

#include <string>

// What a queue's PPD file says about the colour space it prints in and whether it takes PostScript.
class PpdCapabilities
{
public:
    // Reads the PPD text; unknown or malformed lines are passed over.
    static PpdCapabilities fromPpdText(const std::string& text);

    // The default colour space is CMYK, or the colour model offers a CMYK choice.
    bool cmyk = false;
    // The PPD names a PostScript interpreter and no filter turns the job into another language.
    bool postScript = false;
    std::string nickName;
};
