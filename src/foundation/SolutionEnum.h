#pragma once

// Edition number of a build: it selects names, instruments, menu entries and pages.
enum SolutionEnum
{
    TandrelForge = 1,
    TandrelSketch = 2,
    TandrelStudio = 3,
    PellanEdition = 4,
    Pellmora = 5,
    Kelm2Edition = 6,
    ResellerEdition = 7,
    TandrelScreen = 8,
    Lumetrica = 9,
    LumetricaClassic = 10,
    TandrelBrisa = 11
};

// The edition of this build.
constexpr SolutionEnum BUILD_APP_FLAVOR = TandrelStudio;
