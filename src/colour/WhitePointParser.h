#pragma once

#include "Qmx.h"

#include <string>
#include <vector>

// The XYZ of a white-point name ("Native", "D50", "D55", "D65", "D75", "A", "F2"; case matters);
// throws std::runtime_error("Unsupported whitepoint name") for any other.
qmx::XYZColor getWhitepoint(const std::string& name);

// Three texts give X, Y and Z; one text is a name; any other count throws
// std::runtime_error("GammaCalibrationModule: illegal whitepoint definition").
qmx::XYZColor getWhitepoint(const std::vector<std::string>& definition);

template <typename T>
T lexical_cast(const std::string& text);

// The number at the start of text (leading white space skipped), 0.0 when it starts with none.
template <>
double lexical_cast<double>(const std::string& text);
