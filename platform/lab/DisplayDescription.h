#pragma once

#include <QPointF>
#include <QString>

#include <array>

// A virtual display as the lab file describes it; the defaults make a plausible sRGB-class LCD.
struct DisplayDescription
{
    int screen = -1; // the screen index it stands for; -1 for every screen without its own entry
    QString name = QStringLiteral("Lab LCD");
    QString technology = QStringLiteral("Generic Type 9"); // the colorimeter matrix that suits it
    QPointF red{0.640, 0.330};                             // chromaticities x, y
    QPointF green{0.300, 0.600};
    QPointF blue{0.150, 0.060};
    QPointF white{0.3127, 0.3290};
    double luminance = 250.0;     // cd/m^2 of full white at the default controls
    double blackLuminance = 0.25; // cd/m^2 of full black
    std::array<double, 3> gamma{2.20, 2.22, 2.18};
    double interaction = 0.01; // loss of a channel's light per unit of the other channels' drive
    // Backlight and subpixel emission bands of red, green and blue: centre and width (nm).
    std::array<QPointF, 3> peaks{QPointF(625.0, 12.0), QPointF(532.0, 15.0), QPointF(458.0, 9.0)};
    double brightness = 100.0; // controls of the monitor, 0-100
    double contrast = 50.0;
    std::array<double, 3> gains{100.0, 100.0, 100.0};
    // The monitor answers DDC/CI: brightness, contrast and gains can be set by the program.
    bool ddc = false;
    // The bus its DDC/CI channel answers on; -1: a bus of its own, numbered as its screen.
    int ddcBus = -1;
    // A built-in panel whose backlight the program sets (as on a laptop).
    bool backlight = false;
    // The monitor refuses every control write (DDC and backlight) while it still answers reads.
    bool refuseWrites = false;
};
