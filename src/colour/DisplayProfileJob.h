#pragma once

#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <QString>

class CxfIO;

// What a display profile job takes from the display branch when it starts: the display-profile object,
// the run's CxF3 document and the profile parameters are borrowed (the branch owns them), the path copied.
struct DisplayProfileJob
{
    _ZqDisplayProfileObject* displayProfileObject = nullptr;
    CxfIO* cxfDocument = nullptr;
    _ZqProfileParams* profileParams = nullptr;
    QString profilePath;
};
