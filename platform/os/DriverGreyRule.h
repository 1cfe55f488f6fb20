#pragma once

#include "CupsPrintChoices.h"

// Whether a choice of a printer driver's option prints grey: the one rule for every option a driver file
// shows (its colour model, a quality that includes grey, an on/off switch such as "Print Color as Gray", a
// PJL setting). A choice is grey where its code renders grey (a grey colour space, a PJL grey mode) or where
// its names say so on an option about colour or output; options that only treat grey or black inside a
// colour print (gray balance, black generation, toner saving) are never grey switches.
class DriverGreyRule
{
public:
    DriverGreyRule() = delete;

    // What the driver file tells of a choice's colours.
    enum class Prints
    {
        // Nothing: not a colour setting, or one that leaves it to something else.
        Unknown,
        Grey,
        // Colour by its code or its names ("Color", "RGB", "Off" of a grey switch).
        Colour,
    };

    static Prints prints(const CupsPrintChoices::Option& option, int choice);
    static bool printsGrey(const CupsPrintChoices::Option& option, int choice);
    // The choice leaves colour to another option or to the printer ("FromPrintoutMode", "Printer Default").
    static bool defers(const CupsPrintChoices::Choice& choice);
    // The choice that prints colour in place of the one given: for a colour model the one fitting the chart
    // (CMYK or RGB), else the one that keeps most of the given one's name ("Normal" for "Normal.Gray"), an
    // explicit colour choice before the others. -1 where the option has none.
    static int colourChoice(const CupsPrintChoices::Option& option, int instead, bool cmykChart);
    // The option switches between grey and colour: it has a grey choice and one that prints colour.
    static bool switchesGrey(const CupsPrintChoices::Option& option);
    // The choice a chart prints with: a colour one where the driver starts with grey, or where its colour
    // model starts with one that defers and it offers an explicit one; else the driver's own default.
    static int chartChoice(const CupsPrintChoices::Option& option, bool cmykChart);
};
