/*
 * Reads measured colour patches from a text file and returns them as a newly created chart of
 * ZqColor values. Fields are split on white space, commas or semicolons, and '#' starts a comment.
 * A line with any non-numeric field is skipped as a header. A numeric line must hold exactly the
 * coordinate count of the requested space, or one more, in which case the leading value is an
 * identifier and is dropped. Any other numeric line, an out-of-range value or a file with no rows
 * fails the whole read.
 */
#include "ZqMeasurementFile.h"

#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <new>
#include <vector>

using oculane_detail::setStatus;

namespace {

constexpr qint64 kLargestFile = 4 * 1024 * 1024;

// Coordinates per supported space; 0 marks a space this reader refuses.
int coordinatesOf(ZqColorSpace space)
{
    switch (space) {
    case kZqColorSpace_XYZ:
    case kZqColorSpace_CIELab:
    case kZqColorSpace_Yxy:
    case kZqColorSpace_RGB:
        return 3;
    case kZqColorSpace_CMYK:
        return 4;
    default:
        return 0;
    }
}

bool inRange(ZqColorSpace space, const std::vector<double>& values)
{
    // RGB is bounded to 0..255 and CMYK to 0..100. For the other spaces top stays 0, so only
    // finiteness is checked.
    const double top = space == kZqColorSpace_RGB ? 255.0 : (space == kZqColorSpace_CMYK ? 100.0 : 0.0);
    for (double value : values) {
        if (!std::isfinite(value) || (top > 0.0 && (value < 0.0 || value > top))) {
            return false;
        }
    }
    return true;
}

} // namespace

ZqColor** ZqColorMeasuredPatchesCreateFromFile(const ZqUniString* path, ZqColorSpace space, int32_t* count,
                                               PRStatus* status)
{
    if (count) {
        *count = 0;
    }
    const int size = coordinatesOf(space);
    if (!path || !count) {
        setStatus(status, kPRStatus_BadArgument);
        return nullptr;
    }
    if (size == 0) {
        setStatus(status, kPRStatus_BadColorSpace);
        return nullptr;
    }
    QFile file(QString::fromUtf8(ZqUniStringToUtf8(path, nullptr)));
    if (!file.open(QIODevice::ReadOnly)) {
        setStatus(status, kPRStatus_FileError);
        return nullptr;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kLargestFile) {
        setStatus(status, kPRStatus_TooLarge);
        return nullptr;
    }
    try {
        const QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        std::vector<std::vector<double>> colours;
        for (QString line : text.split(QLatin1Char('\n'))) {
            const qsizetype comment = line.indexOf(QLatin1Char('#'));
            if (comment >= 0) {
                line.truncate(comment);
            }
            const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
            if (fields.isEmpty()) {
                continue;
            }
            std::vector<double> values;
            bool numeric = true;
            for (const QString& field : fields) {
                bool ok = false;
                values.push_back(field.toDouble(&ok));
                numeric = numeric && ok;
            }
            if (!numeric) {
                continue;
            }
            // For example, the CMYK line "7 10 20 30 40" has five values, so the leading 7 is
            // dropped and four coordinates remain.
            if (static_cast<int>(values.size()) == size + 1) {
                values.erase(values.begin());
            }
            if (static_cast<int>(values.size()) != size || !inRange(space, values)) {
                setStatus(status, kPRStatus_ParseError);
                return nullptr;
            }
            colours.push_back(std::move(values));
        }
        if (colours.empty()) {
            setStatus(status, kPRStatus_ParseError);
            return nullptr;
        }
        const int32_t total = static_cast<int32_t>(colours.size());
        ZqColor** chart = ZqChartCreate(total, status);
        if (!chart) {
            return nullptr;
        }
        for (int32_t i = 0; i < total; ++i) {
            chart[i] =
                ZqColorCreate(colours[static_cast<std::size_t>(i)].data(), size, space, nullptr, status);
            if (!chart[i]) {
                // Frees the chart together with the i colours already created, so a later failure
                // leaks none of them.
                ZqReleaseChart(chart, i);
                return nullptr;
            }
        }
        *count = total;
        setStatus(status, kPRStatus_Success);
        return chart;
    } catch (const std::bad_alloc&) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
}
