/*
 * Turns a whitepoint definition, three numbers or one illuminant name, into an XYZ colour,
 * throwing runtime_error otherwise.
 */
#include "WhitePointParser.h"

#include <locale>
#include <sstream>
#include <stdexcept>

template <>
double lexical_cast<double>(const std::string& text)
{
    std::istringstream stream(text);
    // The classic locale makes 0.9642 parse alike under decimal-comma locales; non-numeric text
    // gives 0.0 silently, and 1.0x reads as 1.0.
    stream.imbue(std::locale::classic());
    double value = 0.0;
    if (!(stream >> value)) {
        return 0.0;
    }
    return value;
}

qmx::XYZColor getWhitepoint(const std::string& name)
{
    // Names must match exactly, case included.
    if (name == "Native") {
        return qmx::XYZBlack;
    }
    if (name == "D50") {
        return qmx::D50White;
    }
    if (name == "D55") {
        return qmx::D55White;
    }
    if (name == "D65") {
        return qmx::D65White;
    }
    if (name == "D75") {
        return qmx::CalcDaylightXYZNorms(7500.0);
    }
    if (name == "A") {
        return qmx::AWhite;
    }
    if (name == "F2") {
        return qmx::F2White;
    }
    throw std::runtime_error("Unsupported whitepoint name");
}

qmx::XYZColor getWhitepoint(const std::vector<std::string>& definition)
{
    if (definition.size() == 3) {
        return qmx::XYZColor(lexical_cast<double>(definition[0]), lexical_cast<double>(definition[1]),
                             lexical_cast<double>(definition[2]));
    }
    if (definition.size() == 1) {
        return getWhitepoint(definition[0]);
    }
    throw std::runtime_error("GammaCalibrationModule: illegal whitepoint definition");
}
