#pragma once

#include "ChartRaster.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSizeF>
#include <QString>

#include <vector>

// Writes chart bitmaps as a PDF document, one page per chart, that carries the chart's own device values:
// each page holds its chart as one image of 8 bits per component in DeviceRGB (an RGB chart over white
// paper) or DeviceCMYK, Flate-compressed (lossless) and without a profile, at the chart's own size (pixels
// over its resolution) centred on the paper.
class ChartPdfWriter
{
public:
    // The paper in points.
    ChartPdfWriter(const QString& path, QSizeF paper, const QString& title);

    // One page for the bitmap at its resolution in pixels per inch; false when it could not be written.
    bool addPage(const ChartRaster& raster, double resolution);
    // Ends the document; false when it is not whole on disk.
    bool finish();

private:
    // Starts object number n at the current end of the file.
    void beginObject(int number);
    bool write(const QByteArray& bytes);

    QFile mFile;
    QSizeF mPaper;
    QString mTitle;
    bool mOpen = false;
    bool mFailed = false;
    qint64 mOffset = 0;
    // File offset of every object, by number (0 unused).
    std::vector<qint64> mOffsets;
    QList<int> mPages;
};
