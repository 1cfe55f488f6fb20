#pragma once

#include <QString>

// Converts a chart TIFF into a PostScript Level 3 document (or its EPSF variant) with the image data
// ASCII85-encoded and the image centred on a page of the given size in points, in the document layout
// of the tool "tiff2ps". Single-threaded: the options are process-wide.
//
// Returns 0 when the TIFF was opened and converted (also when it held no printable image), -1 when the
// TIFF cannot be opened and -2 when the output file cannot be created. The creation date is the time of
// SOURCE_DATE_EPOCH when that is set (reproducible output), else now.
int convertTiffToPostcript(const QString& outputPath, const QString& tiffPath, double pageWidth,
                           double pageHeight, int generateEpsf);
