#pragma once

#include <QString>

#include <cstddef>

// Converts a chart TIFF into a PostScript Level 3 document (or its EPSF variant) with the image data
// ASCII85-encoded and the image centred on a page of the given size in points, in the document layout
// of the tool "tiff2ps". Single-threaded: the options are process-wide.
//
// Returns 0 when the TIFF was converted into at least one page, -1 when the TIFF cannot be opened, -2 when
// the output file cannot be created or written, and -3 when the TIFF held no image that could be printed
// (the document then holds its header only). The creation date is the time of SOURCE_DATE_EPOCH when that
// is set (reproducible output), else now.
int convertTiffToPostcript(const QString& outputPath, const QString& tiffPath, double pageWidth,
                           double pageHeight, int generateEpsf);

// The largest buffer for the data of one strip or tile that the Level 2/3 image form may take; an image
// that needs more is written in the Level 1 form, as when memory runs out. 0 (the default) sets no limit.
void setTiffToPostScriptBufferLimit(std::size_t bytes);
