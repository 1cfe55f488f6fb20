#pragma once

// Colour space of a chart to print: 0 RGB, 1 CMYK; any other value is refused.
enum TestChartColorSpace : int
{
    TestChartRgb = 0,
    TestChartCmyk = 1
};

// 0 portrait; any other value landscape.
enum PaperOrientation : int
{
    PaperPortrait = 0,
    PaperLandscape = 1
};
