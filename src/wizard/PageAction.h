#pragma once

#include <QMetaType>

// What a page asks of the walk, how a page was reached, and which way the walk moves.
enum PageAction
{
    PagePrevious = 0,
    PageNext = 1,
    PageHome = 2,
    PageBranchComplete = 3,
    PageBranchStart = 4
};

Q_DECLARE_METATYPE(PageAction)
