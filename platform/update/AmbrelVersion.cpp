/*
 * Turns a version text into four integers and compares them in order, with the first difference
 * deciding the result.
 */
#include "AmbrelVersion.h"

#include <QStringList>

#include <array>

namespace {

std::array<int, 4> parts(const QString& text)
{
    std::array<int, 4> numbers{0, 0, 0, 0};
    const QStringList fields = text.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < int(numbers.size()) && i < fields.size(); ++i) {
        bool ok = false;
        const int value = fields.at(i).toInt(&ok);
        // A field that is not a number counts 0, so "2.x.5" reads as 2, 0, 5, 0. Fields beyond the
        // text also stay 0.
        numbers[size_t(i)] = ok ? value : 0;
    }
    return numbers;
}

} // namespace

int AmbrelVersion::compare(const QString& a, const QString& b)
{
    const std::array<int, 4> left = parts(a);
    const std::array<int, 4> right = parts(b);
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}
