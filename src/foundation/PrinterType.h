#pragma once

// Colour space a printer is profiled in; stored as the texts below ("RGB " with its trailing blank).
enum PrinterType : int
{
    PRINTER_NONE = 0,
    PRINTER_CMYK = 1,
    PRINTER_RGB = 2
};

inline constexpr char PRINTER_TYPE_CMYK[] = "CMYK";
inline constexpr char PRINTER_TYPE_RGB[] = "RGB ";
