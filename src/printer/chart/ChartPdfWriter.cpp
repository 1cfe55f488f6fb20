/*
 * Writes a PDF 1.4 file front to back: the header, then for each page a page object, its content
 * stream and its deflated image, and at finish the page tree, catalog and info, followed by a
 * cross-reference table built from the offsets recorded as each object began. Object numbers 1 to
 * 3 are reserved at the start but written last, so pages must be added before finish. A failed
 * write sets mFailed and turns every later write into a no-op, which addPage and finish then
 * report.
 */
#include "ChartPdfWriter.h"

#include <zlib.h>

namespace {

// Objects the document always has; each page adds its page object, its content and its image.
constexpr int CATALOG = 1;
constexpr int PAGE_TREE = 2;
constexpr int INFO = 3;
constexpr int FIRST_PAGE_OBJECT = 4;

QByteArray number(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// A PDF literal string of printable ASCII.
QByteArray literal(const QString& text)
{
    // Brackets and backslashes get a backslash before them; any character outside 0x20 to 0x7E
    // becomes '?'.
    QByteArray out("(");
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '(' || u == ')' || u == '\\')
            out += '\\';
        out += u >= 0x20 && u < 0x7f ? char(u) : '?';
    }
    return out + ')';
}

// The bitmap's samples, rows from the top, deflated: RGB over white paper (3 bytes a pixel) or CMYK as it
// is (4 bytes a pixel). Empty when zlib fails.
QByteArray deflatedSamples(const ChartRaster& raster)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return QByteArray();
    const bool rgb = raster.model() == ChartRaster::Rgb;
    const int rowBytes = raster.width() * (rgb ? 3 : 4);
    QByteArray row(rowBytes, '\0');
    QByteArray out;
    char chunk[65536];
    int status = Z_OK;
    for (int y = 0; y < raster.height() && status == Z_OK; ++y) {
        const uchar* source = raster.row(y);
        if (rgb) {
            auto* target = reinterpret_cast<uchar*>(row.data());
            for (int x = 0; x < raster.width(); ++x, source += 4, target += 3) {
                // Premultiplied colour over white paper.
                const int paper = 255 - source[3];
                // Adding 255 minus alpha to each sample puts the colour over white: samples 128,
                // 0, 0 with alpha 128 become 255, 127, 127.
                target[0] = uchar(source[0] + paper);
                target[1] = uchar(source[1] + paper);
                target[2] = uchar(source[2] + paper);
            }
            stream.next_in = reinterpret_cast<Bytef*>(row.data());
        } else {
            // CMYK rows are handed to zlib straight from the raster, without a copy.
            stream.next_in = const_cast<Bytef*>(source);
        }
        stream.avail_in = uInt(rowBytes);
        // Only the last row asks for Z_FINISH, so the stream ends once. A raster of height zero
        // never calls deflate, leaves status at Z_OK and yields an empty result.
        const int flush = y + 1 == raster.height() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof(chunk);
            status = deflate(&stream, flush);
            out.append(chunk, int(sizeof(chunk) - stream.avail_out));
        } while (stream.avail_out == 0 && status == Z_OK);
    }
    deflateEnd(&stream);
    // Any status but Z_STREAM_END, an error mid-stream included, returns empty, which addPage
    // treats as failure.
    return status == Z_STREAM_END ? out : QByteArray();
}

} // namespace

ChartPdfWriter::ChartPdfWriter(const QString& path, QSizeF paper, const QString& title)
    : mFile(path), mPaper(paper), mTitle(title), mOffsets(FIRST_PAGE_OBJECT, 0)
{
    // A file that did not open leaves mOpen false, so every write fails, and with it addPage and
    // finish.
    mOpen = mFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A binary mark on the second line, so that no transfer takes the file for text.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

bool ChartPdfWriter::write(const QByteArray& bytes)
{
    if (!mOpen || mFailed)
        return false;
    if (mFile.write(bytes) != bytes.size()) {
        mFailed = true;
        return false;
    }
    // mOffset counts the bytes written from the start of the file; beginObject records it for the
    // cross-reference table.
    mOffset += bytes.size();
    return true;
}

void ChartPdfWriter::beginObject(int number)
{
    // The table grows on demand; entries for numbers not yet begun stay 0.
    if (size_t(number) >= mOffsets.size())
        mOffsets.resize(size_t(number) + 1, 0);
    mOffsets[size_t(number)] = mOffset;
    write(QByteArray::number(number) + " 0 obj\n");
}

bool ChartPdfWriter::addPage(const ChartRaster& raster, double resolution)
{
    if (raster.isNull() || resolution <= 0)
        return false;
    const QByteArray samples = deflatedSamples(raster);
    if (samples.isEmpty())
        return false;
    // Each page takes three numbers in a row after the fixed objects: the first page uses 4, 5 and
    // 6, the second 7, 8 and 9.
    const int page = FIRST_PAGE_OBJECT + 3 * int(mPages.size());
    const int content = page + 1;
    const int image = page + 2;

    // Pixels over pixels per inch, times 72, gives points: 1800 pixels at 300 ppi is 432 pt, which
    // on a 612 pt wide sheet puts left at 90.
    const double width = raster.width() * 72.0 / resolution;
    const double height = raster.height() * 72.0 / resolution;
    const double left = (mPaper.width() - width) / 2.0;
    const double bottom = (mPaper.height() - height) / 2.0;

    beginObject(page);
    write("<< /Type /Page /Parent " + reference(PAGE_TREE) + " /MediaBox [0 0 " + number(mPaper.width()) +
          ' ' + number(mPaper.height()) + "] /Resources << /XObject << /Chart " + reference(image) +
          " >> >> /Contents " + reference(content) + " >>\nendobj\n");

    // The cm matrix scales the image's unit square to the chart's size and moves it to the centred
    // corner.
    const QByteArray drawing = "q " + number(width) + " 0 0 " + number(height) + ' ' + number(left) + ' ' +
                               number(bottom) + " cm /Chart Do Q\n";
    beginObject(content);
    write("<< /Length " + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing +
          "endstream\nendobj\n");

    beginObject(image);
    write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(raster.width()) + " /Height " +
          QByteArray::number(raster.height()) + " /ColorSpace " +
          (raster.model() == ChartRaster::Rgb ? "/DeviceRGB" : "/DeviceCMYK") +
          " /BitsPerComponent 8 /Filter /FlateDecode /Length " + QByteArray::number(samples.size()) +
          " >>\nstream\n");
    write(samples);
    write("\nendstream\nendobj\n");
    mPages << page;
    return mOpen && !mFailed;
}

bool ChartPdfWriter::finish()
{
    // With no page, finish writes nothing more and returns false.
    if (mPages.isEmpty())
        return false;
    QByteArray kids;
    for (int page : mPages)
        kids += reference(page) + ' ';
    // The fixed objects come after all pages; the xref table gives each object's offset, so file
    // order need not follow numbering.
    beginObject(PAGE_TREE);
    write("<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(mPages.size()) +
          " >>\nendobj\n");
    beginObject(CATALOG);
    write("<< /Type /Catalog /Pages " + reference(PAGE_TREE) + " >>\nendobj\n");
    beginObject(INFO);
    write("<< /Title " + literal(mTitle) + " >>\nendobj\n");

    // startxref must give the offset at which the xref keyword begins, taken before it is written.
    const qint64 table = mOffset;
    QByteArray xref =
        "xref\n0 " + QByteArray::number(qulonglong(mOffsets.size())) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < mOffsets.size(); ++i)
        xref += QByteArray::number(mOffsets[i]).rightJustified(10, '0') + " 00000 n \n";
    write(xref);
    write("trailer\n<< /Size " + QByteArray::number(qulonglong(mOffsets.size())) + " /Root " +
          reference(CATALOG) + " /Info " + reference(INFO) + " >>\nstartxref\n" + QByteArray::number(table) +
          "\n%%EOF\n");
    // Flush and close are checked too, so a disk that fills only at the end still makes finish
    // fail.
    if (!mOpen || mFailed || !mFile.flush())
        return false;
    mFile.close();
    return mFile.error() == QFileDevice::NoError;
}
