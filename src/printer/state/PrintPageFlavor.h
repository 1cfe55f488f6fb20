#pragma once

// Which chart a chart or measurement page of the printer branch is handling.
enum PrintPageFlavor : int
{
    PRINT_PAGE_FLAVOR_SPOT_COLOR = 0, // the spot-colour optimisation chart
    PRINT_PAGE_FLAVOR_FIRST_CHART = 1,
    PRINT_PAGE_FLAVOR_SECOND_CHART = 2
};

// Spot mode has only its optimisation chart; otherwise the pass decides.
inline PrintPageFlavor printPageFlavor(bool spotMode, bool secondPass)
{
    if (spotMode)
        return PRINT_PAGE_FLAVOR_SPOT_COLOR;
    return secondPass ? PRINT_PAGE_FLAVOR_SECOND_CHART : PRINT_PAGE_FLAVOR_FIRST_CHART;
}
