#pragma once

#include <QString>

// Chooses the colorimeter correction matrix of a display: the one stored in its record when there is
// one, else the display-technology list's answer for its hardware id. The instrument layer provides it.
class IMatrixSelector
{
public:
    virtual ~IMatrixSelector() = default;

    virtual QString selectMatrix(QString const& storedMatrix, QString const& displayKey) const = 0;
};
