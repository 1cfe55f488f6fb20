/*
 * Searches the matrices by type text or by internal key through one shared two-pass look-up.
 * Matrices are appended in arrival order, so the indices follow the instrument's order.
 */
#include "CalibrationMatrixList.h"

#include <utility>

namespace {

// An exact match wins over a containing one, so that "Generic Type 1" does not find "Generic Type 12".
template <typename Field>
int findIndex(const QList<CalibrationMatrix>& matrices, const QString& text, Field field)
{
    for (int i = 0; i < matrices.size(); ++i) {
        if (field(matrices.at(i)).compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    // Example: with ["Generic Type 12", "Generic Type 1"], "generic type 1" answers 1 from the
    // first pass, while "Type 1" reaches this pass and answers 0.
    for (int i = 0; i < matrices.size(); ++i) {
        if (field(matrices.at(i)).indexOf(text, 0, Qt::CaseInsensitive) != -1) {
            return i;
        }
    }
    return -1;
}

} // namespace

int CalibrationMatrixList::findIndexFromType(QString text) const
{
    return findIndex(matrices, text, [](const CalibrationMatrix& matrix) { return matrix.type; });
}

int CalibrationMatrixList::findIndexFromName(QString text) const
{
    return findIndex(matrices, text, [](const CalibrationMatrix& matrix) { return matrix.internalKey; });
}

// Goes through the name look-up, so a name that is only part of a key also counts as contained.
bool CalibrationMatrixList::containCalibrationWithName(QString text) const
{
    return findIndexFromName(std::move(text)) != -1;
}

void CalibrationMatrixList::addMatrix(CalibrationMatrix matrix)
{
    matrices.append(std::move(matrix));
}
