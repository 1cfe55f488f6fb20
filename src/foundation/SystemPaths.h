#pragma once

#include <QString>

// Paths of the built-in working profiles beside the executable, computed on each call.
class SystemPaths
{
public:
    static constexpr char LAB_PROFILE[] = "Lab-Profile.icm";
    static constexpr char RGB_PROFILE[] = "sRGB-Profile.icc";
    static constexpr char CMYK_PROFILE[] = "CMYK-Profile.icc";
    static constexpr char PROFILE_FOLDER[] = "//Profiles//";

    SystemPaths() = delete;

    static QString getLabProfilePath();
    static QString getRgbProfilePath();
    static QString getCMYKProfilePath();
};
