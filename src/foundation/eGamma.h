#pragma once

#include <QMetaType>

// Display gamma target. The settings store keeps it as "Gamma_18", "Gamma_20", "Gamma_22" or "Gamma_sRGB".
enum eGamma
{
    GAMMA_18 = 1,
    GAMMA_20 = 2,
    GAMMA_22 = 3,
    GAMMA_SRGB = 4
};

Q_DECLARE_METATYPE(eGamma)
