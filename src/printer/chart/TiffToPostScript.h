#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// Converts a chart TIFF into a PostScript Level 3 document (or its EPSF variant) with the image data
// ASCII85-encoded and the image centred on a page of the given size in points, in the document layout
// of the tool "tiff2ps". Every conversion keeps its options and state to itself, so that conversions may
// run on several threads at once.
class TiffToPostScript
{
public:
    // The largest buffer for the data of one strip or tile that the Level 2/3 image form may take; an image
    // that needs more is written in the Level 1 form, as when memory runs out. 0 (the default) sets no
    // limit.
    void setBufferLimit(std::size_t bytes) { mBufferLimit = bytes; }

    // Returns 0 when the TIFF was converted into at least one page, -1 when the TIFF cannot be opened, -2
    // when the output file cannot be created or written, and -3 when the TIFF held no image that could be
    // printed (the document then holds its header only). The creation date is the time of
    // SOURCE_DATE_EPOCH when that is set (reproducible output), else now.
    int convert(const QString& outputPath, const QString& tiffPath, double pageWidth, double pageHeight,
                int generateEpsf) const;
    // The TIFFs one after the other as the pages of one document (the EPSF variant takes the first page of
    // the first); the same results, -1 for any TIFF that cannot be opened.
    int convert(const QString& outputPath, const QStringList& tiffPaths, double pageWidth, double pageHeight,
                int generateEpsf) const;

private:
    std::size_t mBufferLimit = 0;
};

// A conversion with the default options.
int convertTiffToPostcript(const QString& outputPath, const QString& tiffPath, double pageWidth,
                           double pageHeight, int generateEpsf);
