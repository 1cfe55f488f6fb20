/*
 * Turns one or more TIFF files into a single PostScript (or EPSF) document with one page per
 * image, each image scaled down if needed and centred on the requested page. convert opens the
 * output and passes every TIFF through one Conversion. Its TIFF2PS writes the document head before
 * the first page and then one page per image directory, and convert closes the document with the
 * trailer and page count. For each page, PSpage first tries the Level 2/3 form: strips or tiles go
 * out as ASCII85 blocks for PostScript's own decode filters. When that form cannot get its
 * buffers, PSpage writes a Level 1 form of hexadecimal lines read through ScanlineReader. The page
 * count and the resolution unit stay in the Conversion from one file to the next.
 */
#include "TiffToPostScript.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixed options of the document layout.
const int level2 = 0;
const int PSavoiddeadzone = 1;
// Zero: bilevel images are always drawn with the image operator, never imagemask.
const int useImagemask = 0;
// Zero: further directories of a file are printed only when they are marked as pages.
const int printAll = 0;

// Characters per output line, for both the ASCII85 and the hexadecimal data.
constexpr int A85_BREAK_LEN = 72;

// libtiff's messages about the file of one conversion.
int MyErrorHandler(TIFF* tif, void* userData, const char* module, const char* fmt, va_list ap)
{
    Q_UNUSED(tif);
    Q_UNUSED(userData);
    Q_UNUSED(module);
    char message[1000];
    std::vsnprintf(message, sizeof(message), fmt, ap);
    std::fprintf(stdout, "error : %s\n", message);
    // The message is cut to 999 characters. A non-zero return tells libtiff the message was
    // handled, so the process-wide handler is not called as well.
    return 1;
}

// One ASCII85 block into out (room for 1.5 x length + 8 characters): groups of four bytes as five
// characters ("z" for four zero bytes), a newline where the line counter runs out, the last 1 to 3 bytes as
// n + 1 characters, then the end mark. Returns the number of characters.
size_t Ascii85EncodeBlock(char* out, const unsigned char* raw, size_t length)
{
    char* at = out;
    int counter = A85_BREAK_LEN;
    size_t i = 0;
    // Whole groups while four or more bytes remain; i never passes length, so the subtraction
    // cannot wrap.
    for (; length - i > 3; i += 4) {
        uint32_t value = (uint32_t(raw[i]) << 24) | (uint32_t(raw[i + 1]) << 16) |
                         (uint32_t(raw[i + 2]) << 8) | uint32_t(raw[i + 3]);
        int written = 0;
        if (value == 0) {
            *at++ = 'z';
            written = 1;
        } else {
            // Base-85 digits, most significant first, each as value % 85 + 33.
            for (int k = 4; k >= 0; --k) {
                at[k] = char(value % 85 + 33);
                value /= 85;
            }
            at += 5;
            written = 5;
        }
        // The counter counts characters, not groups, so a line can run a little past 72: fifteen
        // 5-character groups make a 75-character line before the newline.
        counter -= written;
        if (counter <= 0) {
            *at++ = '\n';
            counter = A85_BREAK_LEN;
        }
    }
    const size_t rest = length - i;
    // A tail of n bytes is padded with zero bytes and only its first n + 1 digits are kept; 2
    // bytes become 3 characters.
    if (rest > 0) {
        uint32_t value = uint32_t(raw[i]) << 24;
        if (rest > 1)
            value |= uint32_t(raw[i + 1]) << 16;
        if (rest > 2)
            value |= uint32_t(raw[i + 2]) << 8;
        char group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = char(value % 85 + 33);
            value /= 85;
        }
        std::memcpy(at, group, rest + 1);
        at += rest + 1;
    }
    // Each block ends with its own end mark, which ends the ASCII85Decode stream that the page's
    // procedure opens for that strip or tile.
    std::memcpy(at, "~>\n", 3);
    at += 3;
    return size_t(at - out);
}

// The colour map of a palette image, character by character, a newline after every 72 characters.
struct Ascii85Stream
{
    FILE* fd;
    unsigned char buffer[4] = {0, 0, 0, 0};
    int count = 0;
    // Starts at 2 because the "<~" that opens the map is already on the line.
    int breakCount = 2;

    void putChar(char c)
    {
        std::fputc(c, fd);
        if (++breakCount >= A85_BREAK_LEN) {
            std::fputc('\n', fd);
            breakCount = 0;
        }
    }
    // Bytes are collected four at a time; a whole group becomes 'z' or five digits.
    void put(unsigned char byte)
    {
        buffer[count++] = byte;
        if (count == 4) {
            const uint32_t word = (uint32_t(buffer[0]) << 24) | (uint32_t(buffer[1]) << 16) |
                                  (uint32_t(buffer[2]) << 8) | buffer[3];
            if (word == 0) {
                putChar('z');
            } else {
                uint32_t value = word;
                char group[5];
                for (int k = 4; k >= 0; --k) {
                    group[k] = char(value % 85 + 33);
                    value /= 85;
                }
                for (char c : group)
                    putChar(c);
            }
            count = 0;
        }
    }
    // A tail of count bytes is padded with zeros and written as count + 1 digits; the caller
    // writes the end mark.
    void flush()
    {
        if (count > 0) {
            for (int k = count; k < 4; ++k)
                buffer[k] = 0;
            uint32_t value = (uint32_t(buffer[0]) << 24) | (uint32_t(buffer[1]) << 16) |
                             (uint32_t(buffer[2]) << 8) | buffer[3];
            char group[5];
            for (int k = 4; k >= 0; --k) {
                group[k] = char(value % 85 + 33);
                value /= 85;
            }
            for (int k = 0; k <= count; ++k)
                putChar(group[k]);
            count = 0;
        }
    }
};

// Decides both the default photometric and the polarity of the Decode array for bilevel fax data.
bool isCcitt(uint16_t c)
{
    return c == COMPRESSION_CCITTRLE || c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4 ||
           c == COMPRESSION_CCITTRLEW;
}

// Buffers from _TIFFmalloc go back through _TIFFfree.
struct TiffFree
{
    void operator()(void* p) const { _TIFFfree(p); }
};
template <typename T>
using TiffBuffer = std::unique_ptr<T[], TiffFree>;

// Scan lines of a stripped or tiled image, one plane at a time for separate planes; a line that cannot be
// read comes back as zeros.
class ScanlineReader
{
public:
    // A line holds one plane for separate planes and all samples otherwise, in bits rounded up to
    // bytes: width 10 with 3 samples of 4 bits takes (120 + 7) / 8 = 15 bytes.
    ScanlineReader(TIFF* tif, uint32_t w, uint16_t planarconfiguration, uint16_t samplesperpixel,
                   uint16_t bitspersample)
        : mTif(tif), mTiled(TIFFIsTiled(tif))
    {
        const uint64_t perPixel = planarconfiguration == PLANARCONFIG_SEPARATE ? 1 : samplesperpixel;
        mLine.resize(size_t((uint64_t(w) * perPixel * bitspersample + 7) / 8));
        if (mTiled) {
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &mTileWidth);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &mTileHeight);
            // Tiles across the image, the last one possibly running past its right edge.
            mAcross = (w + mTileWidth - 1) / mTileWidth;
            mTileSize = size_t(std::max<tmsize_t>(TIFFTileSize(tif), 0));
            mTileRowSize = size_t(std::max<tmsize_t>(TIFFTileRowSize(tif), 0));
            const size_t planes = planarconfiguration == PLANARCONFIG_SEPARATE ? samplesperpixel : 1;
            // One band (a full row of tiles) is cached per plane, so each tile is decoded once per
            // band, not once per scan line.
            mBands.assign(planes, std::vector<unsigned char>(mTileSize * mAcross));
            // -1: no band loaded yet for that plane.
            mBandOf.assign(planes, -1);
        }
    }

    size_t size() const { return mLine.size(); }

    // The returned line is owned by the reader and stays valid only until the next read.
    const unsigned char* read(uint32_t row, uint16_t plane)
    {
        std::fill(mLine.begin(), mLine.end(), 0);
        if (!mTiled) {
            // Callers ask for rows in order from 0, which libtiff needs for compressed strips read
            // by scan line.
            if (!mLine.empty() && TIFFReadScanline(mTif, mLine.data(), row, plane) < 0)
                std::fill(mLine.begin(), mLine.end(), 0);
            return mLine.data();
        }
        // A file without tile sizes, or a plane beyond the planes counted, gives a line of zeros.
        if (mTileHeight == 0 || mTileRowSize == 0 || plane >= mBands.size())
            return mLine.data();
        std::vector<unsigned char>& band = mBands[plane];
        const int64_t bandIndex = row / mTileHeight;
        if (mBandOf[plane] != bandIndex) {
            for (uint32_t t = 0; t < mAcross; ++t) {
                unsigned char* tile = band.data() + size_t(t) * mTileSize;
                // TIFFReadTile takes pixel coordinates and reads the tile containing them; a tile
                // it cannot read stays zero.
                if (TIFFReadTile(mTif, tile, t * mTileWidth, row, 0, plane) < 0)
                    std::fill(tile, tile + mTileSize, 0);
            }
            mBandOf[plane] = bandIndex;
        }
        // Byte offset of the row inside each tile of the band.
        const size_t inTile = size_t(row % mTileHeight) * mTileRowSize;
        for (uint32_t t = 0; t < mAcross; ++t) {
            const size_t at = size_t(t) * mTileRowSize;
            if (at >= mLine.size())
                break;
            // The row of the last tile is cut where the line ends, dropping the part of the tile
            // past the image.
            std::memcpy(mLine.data() + at, band.data() + size_t(t) * mTileSize + inTile,
                        std::min(mTileRowSize, mLine.size() - at));
        }
        return mLine.data();
    }

private:
    TIFF* mTif;
    bool mTiled;
    std::vector<unsigned char> mLine;
    uint32_t mTileWidth = 0;
    uint32_t mTileHeight = 0;
    uint32_t mAcross = 0;
    size_t mTileSize = 0;
    size_t mTileRowSize = 0;
    std::vector<std::vector<unsigned char>> mBands;
    std::vector<int64_t> mBandOf;
};

// Hexadecimal image data for readhexstring, 72 digits a line.
class HexWriter
{
public:
    // Writes two lower-case digits per byte. The column is kept across calls, so lines break every
    // 72 characters regardless of where image rows end.
    explicit HexWriter(FILE* fd) : mFd(fd) {}
    void write(const unsigned char* data, size_t length)
    {
        static const char digits[] = "0123456789abcdef";
        for (size_t i = 0; i < length; ++i) {
            std::fputc(digits[data[i] >> 4], mFd);
            std::fputc(digits[data[i] & 15], mFd);
            mColumn += 2;
            if (mColumn >= A85_BREAK_LEN) {
                std::fputc('\n', mFd);
                mColumn = 0;
            }
        }
    }

private:
    FILE* mFd;
    int mColumn = 0;
};

// Samples are packed from the most significant bit. With 2 bits, sample 5 starts at bit 10, so it
// lies in byte 1, shifted right by 8 - 2 - 2 = 4.
unsigned sampleAt(const unsigned char* row, uint64_t index, int bits)
{
    if (bits == 8)
        return row[index];
    const uint64_t bit = index * uint64_t(bits);
    const int shift = 8 - bits - int(bit % 8);
    return (row[bit / 8] >> shift) & ((1U << bits) - 1);
}

// Bits are ORed in, so the row must be zeroed before any sample is put.
void putSample(unsigned char* row, uint64_t index, int bits, unsigned value)
{
    if (bits == 8) {
        row[index] = (unsigned char)value;
        return;
    }
    const uint64_t bit = index * uint64_t(bits);
    const int shift = 8 - bits - int(bit % 8);
    row[bit / 8] = (unsigned char)(row[bit / 8] | (value << shift));
}

// On an interpreter without colorimage, RGB data is drawn as grey (0.30 red, 0.59 green, 0.11 blue).
const char* const colorimageEmulation =
    "/colorimage where { pop } {\n"
    "  /colorimage {\n"
    "    pop pop /rgbproc exch def\n"
    "    { rgbproc dup length 3 idiv string\n"
    "      0 1 2 index length 1 sub {\n"
    "        dup 3 mul 3 index exch 3 getinterval\n"
    "        dup 0 get 77 mul exch dup 1 get 150 mul exch 2 get 29 mul add add 256 idiv\n"
    "        2 index 3 1 roll put\n"
    "      } for\n"
    "      exch pop\n"
    "    } image\n"
    "  } bind def\n"
    "} ifelse\n";

// The matrix [w 0 0 -h 0 h] maps the image's top-down rows onto the unit square with row 0 at its
// top; the caller scales the unit square to the page.
void imageSize(FILE* fd, uint32_t w, uint32_t h, int bits)
{
    std::fprintf(fd, "%lu %lu %d\n", (unsigned long)w, (unsigned long)h, bits);
    std::fprintf(fd, "[%lu 0 0 -%lu 0 %lu]\n", (unsigned long)w, (unsigned long)h, (unsigned long)h);
}

// One conversion: its options, what it read from the first TIFF of the run, and the layout of the
// image it converts.
class Conversion
{
public:
    // The file name goes into the document title and into warnings.
    Conversion(size_t limit, int generateEpsf, const std::string& tiffName)
        : generateEPSF(generateEpsf), filename(tiffName), bufferLimit(limit)
    {
    }

    // Returns the number of pages written by this conversion so far, across every file it has been
    // given.
    int TIFF2PS(FILE* fd, TIFF* tif, double pageWidth, double pageHeight)
    {
        float ox = 0.0F;
        float oy = 0.0F;
        // The position only feeds the %%Origin comment of the head.
        if (!TIFFGetField(tif, TIFFTAG_XPOSITION, &ox))
            ox = 0;
        if (!TIFFGetField(tif, TIFFTAG_YPOSITION, &oy))
            oy = 0;
        uint32_t w = 0, h = 0;
        float prw = 0, prh = 0;
        setupPageState(tif, &w, &h, &prw, &prh);
        uint32_t subfiletype = 0;
        do {
            tf_numberstrips = TIFFNumberOfStrips(tif);
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &tf_rowsperstrip);
            setupPageState(tif, &w, &h, &prw, &prh);
            // The head comes once, before the first page of the whole document.
            if (!npages)
                PSHead(fd, ox, oy, prw, prh);
            TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitspersample);
            TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samplesperpixel);
            TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planarconfiguration);
            TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
            uint16_t* sampleinfo = nullptr;
            TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extrasamples, &sampleinfo);
            // Alpha is handled only for a single associated-alpha extra sample; other extra
            // samples are left out of the colours.
            alpha = extrasamples == 1 && sampleinfo && sampleinfo[0] == EXTRASAMPLE_ASSOCALPHA;
            // Without the tag, the kind is taken from the colour samples: 1 is grey (min-is-white
            // for fax compression), 3 RGB, 4 CMYK. Any other count keeps the previous image's
            // value.
            if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
                switch (samplesperpixel - extrasamples) {
                case 1:
                    photometric = isCcitt(compression) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
                    break;
                case 3:
                    photometric = PHOTOMETRIC_RGB;
                    break;
                case 4:
                    photometric = PHOTOMETRIC_SEPARATED;
                    break;
                default:
                    break;
                }
            }
            if (checkImage(tif)) {
                ++npages;
                std::fprintf(fd, "%%%%Page: %d %d\n", npages, npages);
                // An EPSF gets no page device request. Otherwise the page size is requested, and
                // page size policy 3 asks the device for its nearest paper, adjusting the page to
                // fit, instead of raising an error.
                if (!generateEPSF) {
                    std::fprintf(fd, "1 dict begin /PageSize [ %f %f ] def currentdict end setpagedevice\n",
                                 pageWidth, pageHeight);
                    std::fputs("<<\n  /Policies <<\n    /PageSize 3\n  >>\n>> setpagedevice\n", fd);
                }
                std::fputs("gsave\n", fd);
                std::fputs("100 dict begin\n", fd);
                // The image is scaled down to fit the page, never enlarged, and centred. For 612 x
                // 792 points on a 595 x 842 page: scale = min(0.972, 1.063) = 0.972, so left = 0
                // and bottom = (842 - 770) / 2 = 36.
                double scale = std::min(pageWidth / double(prw), pageHeight / double(prh));
                if (scale > 1.0)
                    scale = 1.0;
                const double left = (pageWidth - double(prw) * scale) / 2.0;
                const double bottom = (pageHeight - double(prh) * scale) / 2.0;
                std::fprintf(fd, "%f %f translate\n", left, bottom);
                std::fprintf(fd, "%f %f scale\n", double(prw) * scale, double(prh) * scale);
                PSpage(fd, tif, w, h);
                std::fputs("end\n", fd);
                std::fputs("grestore\n", fd);
                std::fputs("showpage\n", fd);
            }
            if (!TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfiletype))
                subfiletype = 0;
        } while (!generateEPSF && ((subfiletype & FILETYPE_PAGE) || printAll) && TIFFReadDirectory(tif));
        return npages;
    }

private:
    int level3 = 1;
    int ascii85 = 1;
    int interpolate = 0;
    int generateEPSF = 0;
    std::string filename;
    int npages = 0;
    // Largest image-data buffer the Level 2/3 form takes (0: as large as memory allows).
    size_t bufferLimit = 0;
    // Read from the first TIFF of the run and kept.
    uint16_t res_unit = 0;

    // Per image.
    uint32_t tf_rowsperstrip = 0;
    uint32_t tf_numberstrips = 0;
    uint16_t bitspersample = 8;
    uint16_t samplesperpixel = 1;
    uint16_t planarconfiguration = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t extrasamples = 0;
    int alpha = 0;

    void reportError(const char* fmt, ...)
    {
        char message[1000];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(message, sizeof(message), fmt, ap);
        va_end(ap);
        std::fprintf(stdout, "error : %s\n", message);
    }

    // Size in points is pixels x 72 / resolution. 600 pixels at 300 per inch give 144 points, and
    // 118.11 per centimetre becomes 300 per inch. Without a unit the resolution is multiplied by
    // 72, giving pixels / resolution points.
    void setupPageState(TIFF* tif, uint32_t* pw, uint32_t* ph, float* pprw, float* pprh)
    {
        float xres = 0.0F;
        float yres = 0.0F;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, pw);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, ph);
        // Set from the first file that reaches this point and kept for every later image of the
        // run.
        if (res_unit == 0)
            TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &res_unit);
        // A missing or zero resolution counts as 72, so the division below never divides by zero.
        if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) || std::fabs(xres) < 0.0000001F)
            xres = 72.0F;
        if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) || std::fabs(yres) < 0.0000001F)
            yres = 72.0F;
        switch (res_unit) {
        case RESUNIT_CENTIMETER:
            xres *= 2.54F;
            yres *= 2.54F;
            break;
        case RESUNIT_INCH:
            break;
        default:
            xres *= 72.0F;
            yres *= 72.0F;
            break;
        }
        *pprw = float(*pw) * 72.0F / xres;
        *pprh = float(*ph) * 72.0F / yres;
    }

    // Writes the document structuring comments and the setup. The page count is deferred to the
    // trailer, and the bounding box comes from the first image's size in points.
    void PSHead(FILE* fd, double ox, double oy, float prw, float prh)
    {
        std::fprintf(fd, "%%!PS-Adobe-3.0%s\n", generateEPSF ? " EPSF-3.0" : "");
        std::fprintf(fd, "%%%%Creator: tiff2ps\n");
        std::fprintf(fd, "%%%%Title: %s\n", filename.c_str());
        std::time_t now = std::time(nullptr);
        // SOURCE_DATE_EPOCH fixes the creation date for reproducible output.
        if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"))
            now = std::time_t(std::strtoll(fixed, nullptr, 10));
        // ctime_r: conversions run on several threads at once, and ctime shares one buffer among them.
        char date[64] = "\n";
        ::ctime_r(&now, date);
        std::fprintf(fd, "%%%%CreationDate: %s", date);
        std::fprintf(fd, "%%%%DocumentData: Clean7Bit\n");
        std::fprintf(fd, "%%%%Origin: %ld %ld\n", long(ox), long(oy));
        std::fprintf(fd, "%%%%BoundingBox: 0 0 %ld %ld\n", long(std::ceil(prw)), long(std::ceil(prh)));
        std::fprintf(fd, "%%%%LanguageLevel: %d\n", level3 ? 3 : 2);
        std::fprintf(fd, "%%%%Pages: (atend)\n");
        std::fprintf(fd, "%%%%EndComments\n");
        std::fprintf(fd, "%%%%BeginSetup\n");
        // Moves the origin to the lower-left corner of the clip path. If the printable area is
        // smaller than the page, it scales everything by the smaller of the width and height
        // ratios, so nothing lands in the unprintable border.
        if (PSavoiddeadzone)
            std::fputs("gsave newpath clippath pathbbox grestore\n"
                       "  4 2 roll 2 copy translate\n"
                       "  exch 3 1 roll sub 3 1 roll sub exch\n"
                       "  currentpagedevice /PageSize get aload pop\n"
                       "  exch 3 1 roll div 3 1 roll div abs exch abs\n"
                       "  2 copy gt { exch } if pop\n"
                       "  dup 1 lt { dup scale } { pop } ifelse\n",
                       fd);
        std::fprintf(fd, "%%%%EndSetup\n");
    }

    // May change photometric and bitspersample, asking libtiff to deliver the data in a form the
    // writers handle; false means the image is skipped and no page is written.
    bool checkImage(TIFF* tif)
    {
        switch (photometric) {
        case PHOTOMETRIC_YCBCR:
            if ((compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG) &&
                planarconfiguration == PLANARCONFIG_CONTIG) {
                // For JPEG-compressed contiguous YCbCr, libtiff converts to RGB while decoding,
                // and from then on the image is treated as RGB.
                TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
                photometric = PHOTOMETRIC_RGB;
            } else {
                break;
            }
            [[fallthrough]];
        case PHOTOMETRIC_RGB:
            // Compositing over white works only on 8-bit samples.
            if (alpha && bitspersample != 8) {
                reportError("Can not handle %d-bit/sample RGB image with alpha", int(bitspersample));
                return false;
            }
            break;
        case PHOTOMETRIC_SEPARATED:
        case PHOTOMETRIC_PALETTE:
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            break;
        case PHOTOMETRIC_LOGL:
        case PHOTOMETRIC_LOGLUV:
            if (compression != COMPRESSION_SGILOG && compression != COMPRESSION_SGILOG24) {
                reportError("Can not handle %s data with compression other than SGILog",
                            photometric == PHOTOMETRIC_LOGL ? "LogL" : "LogLuv");
                return false;
            }
            // The SGILog codec is asked for 8-bit output, so LogL data becomes 8-bit grey and
            // LogLuv 8-bit RGB.
            TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_8BIT);
            photometric = photometric == PHOTOMETRIC_LOGL ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
            bitspersample = 8;
            break;
        default:
            reportError("Can not handle image with PhotometricInterpretation=%d", int(photometric));
            return false;
        }
        // Depths of 1, 2, 4 and 8 bits per sample pass; the sample readers and Decode arrays
        // assume these.
        switch (bitspersample) {
        case 1:
        case 2:
        case 4:
        case 8:
            break;
        default:
            reportError("Can not handle %d-bit/sample image", int(bitspersample));
            return false;
        }
        // With separate planes, only the colour planes are written, so extra samples are dropped.
        if (planarconfiguration == PLANARCONFIG_SEPARATE && extrasamples > 0)
            TIFFWarningExt(nullptr, filename.c_str(), "Ignoring extra samples");
        return true;
    }

    // The filter text after " im_stream" and whether raw strips or tiles are read. Columns is the width of a
    // strip or tile in pixels, rowText its height.
    std::string dataFilter(TIFF* tif, uint32_t w, const std::string& rowText, bool& useRawData)
    {
        char line[256];
        std::string text;
        // Raw data is passed on for compressions a PostScript interpreter decodes itself (none,
        // CCITT, LZW, Deflate, PackBits); the text names the matching filter.
        useRawData = true;
        switch (compression) {
        case COMPRESSION_NONE:
            break;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4: {
            text += "\n\t<<\n";
            if (compression == COMPRESSION_CCITTFAX3) {
                uint32_t options = 0;
                text += "\t /EndOfLine true\n";
                text += "\t /EndOfBlock false\n";
                if (!TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options))
                    options = 0;
                if (options & GROUP3OPT_2DENCODING) {
                    // For 2-D Group 3 data, K is written with the same text as Rows.
                    std::snprintf(line, sizeof(line), "\t /K %s\n", rowText.c_str());
                    text += line;
                }
                if (options & GROUP3OPT_UNCOMPRESSED)
                    text += "\t /Uncompressed true\n";
                if (options & GROUP3OPT_FILLBITS)
                    text += "\t /EncodedByteAlign true\n";
            }
            if (compression == COMPRESSION_CCITTFAX4) {
                uint32_t options = 0;
                text += "\t /K -1\n";
                if (TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options) && (options & GROUP4OPT_UNCOMPRESSED))
                    text += "\t /Uncompressed true\n";
            }
            // 1728 is the filter's default for Columns, so the width is written only when it
            // differs.
            if (w != 1728) {
                std::snprintf(line, sizeof(line), "\t /Columns %lu\n", (unsigned long)w);
                text += line;
            }
            std::snprintf(line, sizeof(line), "\t /Rows %s\n", rowText.c_str());
            text += line;
            if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW) {
                text += "\t /EncodedByteAlign true\n";
                text += "\t /EndOfBlock false\n";
            }
            // Marks min-is-black fax data, whose one bits are black.
            if (photometric == PHOTOMETRIC_MINISBLACK)
                text += "\t /BlackIs1 true\n";
            text += "\t>> /CCITTFaxDecode filter";
            break;
        }
        case COMPRESSION_LZW:
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: {
            uint16_t predictor = 1;
            TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
            const bool lzw = compression == COMPRESSION_LZW;
            // LZW takes predictor 2 only; Deflate takes any predictor above 1, as Level 3 filter
            // parameters, and gets a comment saying so.
            if ((lzw && predictor == 2) || (!lzw && predictor > 1)) {
                if (!lzw)
                    text += "\t % PostScript Level 3 only.";
                text += "\n\t<<\n";
                std::snprintf(line, sizeof(line), "\t /Predictor %u\n", unsigned(predictor));
                text += line;
                std::snprintf(line, sizeof(line), "\t /Columns %lu\n", (unsigned long)w);
                text += line;
                std::snprintf(line, sizeof(line), "\t /Colors %u\n", unsigned(samplesperpixel));
                text += line;
                std::snprintf(line, sizeof(line), "\t /BitsPerComponent %u\n", unsigned(bitspersample));
                text += line;
                text += "\t>>";
            }
            text += lzw ? " /LZWDecode filter" : " /FlateDecode filter";
            break;
        }
        case COMPRESSION_PACKBITS:
            text += " /RunLengthDecode filter";
            break;
        // Any other compression (JPEG, for example) is decoded by libtiff, and its data goes out
        // undecoded by filters.
        default:
            useRawData = false;
            break;
        }
        return text;
    }

    // Buffers for image data, null when they cannot be had (then the Level 1 form is written).
    template <typename T>
    TiffBuffer<T> allocate(size_t bytes)
    {
        // Null for zero bytes, for more than the limit when one is set, and for more than libtiff
        // can allocate; a null buffer sends the page to the Level 1 form.
        if (bytes == 0 || (bufferLimit > 0 && bytes > bufferLimit) || bytes > size_t(TIFF_TMSIZE_T_MAX))
            return TiffBuffer<T>();
        return TiffBuffer<T>(static_cast<T*>(_TIFFmalloc(tmsize_t(bytes))));
    }

    // The colour map as 8-bit entries; false without one. A map whose entries all fit in 8 bits is taken as
    // such, any other is scaled down from 16 bits.
    bool colourMap(TIFF* tif, std::vector<unsigned char>& map)
    {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
            reportError("Palette image w/o \"Colormap\" tag");
            return false;
        }
        // A map has 2^bits entries per channel: 256 for 8-bit indices.
        const int entries = 1 << bitspersample;
        bool eightBit = true;
        for (int i = 0; i < entries; ++i) {
            if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
                eightBit = false;
        }
        // A map whose every entry is below 256 is read as 8-bit values.
        if (eightBit)
            TIFFWarningExt(nullptr, filename.c_str(), "Assuming 8-bit colormap");
        map.clear();
        for (int i = 0; i < entries; ++i) {
            for (uint16_t* channel : {red, green, blue})
                map.push_back(eightBit ? (unsigned char)channel[i] : (unsigned char)(channel[i] / 257));
        }
        return true;
    }

    // Returns false, having written nothing, when the buffers for the image data cannot be allocated.
    bool PS_Lvl2page(FILE* fd, TIFF* tif, uint32_t w, uint32_t h)
    {
        // Colour samples without extra samples, the count the Decode array follows.
        const uint16_t colourSamples = uint16_t(samplesperpixel - extrasamples);
        const bool tiled = TIFFIsTiled(tif);
        uint32_t tileWidth = w;
        uint32_t tileHeight = h;
        uint32_t chunks = tf_numberstrips;
        if (tiled) {
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
            chunks = TIFFNumberOfTiles(tif);
        }
        // Rows of one strip or tile, and its width.
        const uint32_t chunkRows = tiled ? tileHeight : std::min(h, tf_rowsperstrip);
        // A strip spans the full width; a tile spans only its tile width.
        const uint32_t chunkWidth = tiled ? tileWidth : w;
        const bool severalStrips = !tiled && chunks > 1;
        const bool tileColumns = tiled && tileWidth < w;
        const bool tileRows = tiled && tileHeight < h;
        const char* chunkName = tiled ? "tiles" : "strips";

        bool useRawData = true;
        // With several strips the filter's row count is the PostScript variable im_h, so the last,
        // shorter strip decodes its true height.
        const std::string filter = dataFilter(
            tif, chunkWidth, severalStrips ? std::string("im_h") : std::to_string(chunkRows), useRawData);

        // The buffers first, so that the Level 1 form can take over from a clean page.
        uint64_t bufferSize = 0;
        // Raw data needs room for the largest stored strip or tile; decoded data for libtiff's
        // full strip or tile size.
        if (useRawData) {
            uint64_t* counts = nullptr;
            TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts);
            for (uint32_t s = 0; counts && s < chunks; ++s)
                bufferSize = std::max(bufferSize, counts[s]);
        } else {
            bufferSize = uint64_t(std::max<tmsize_t>(tiled ? TIFFTileSize(tif) : TIFFStripSize(tif), 0));
        }
        const TiffBuffer<unsigned char> buffer = allocate<unsigned char>(size_t(bufferSize));
        if (!buffer) {
            reportError("Can't alloc %u bytes for %s.", unsigned(bufferSize), chunkName);
            return false;
        }
        // Room for ASCII85 at 1.25 characters per byte plus newlines and the end mark, within the
        // 1.5 x length + 8 that Ascii85EncodeBlock needs.
        const size_t encodedSize = size_t(bufferSize) + size_t(bufferSize) / 2 + 8;
        const TiffBuffer<char> encoded = allocate<char>(encodedSize);
        if (!encoded) {
            reportError("Cannot allocate ASCII85 encoding buffer.");
            return false;
        }

        std::fputs("% PostScript Level 2 only.\n", fd);
        if (photometric == PHOTOMETRIC_PALETTE) {
            std::vector<unsigned char> map;
            if (!colourMap(tif, map))
                return true;
            // An indexed colour space whose highest index is 2^bits - 1, its RGB table written in
            // ASCII85.
            std::fprintf(fd, "[ /Indexed /DeviceRGB %d", (1 << bitspersample) - 1);
            std::fputs("\n<~", fd);
            Ascii85Stream stream{fd};
            for (unsigned char byte : map)
                stream.put(byte);
            stream.flush();
            std::fputs("~>\n", fd);
            std::fputs("] setcolorspace\n", fd);
        } else {
            const char* space = photometric == PHOTOMETRIC_RGB         ? "RGB"
                                : photometric == PHOTOMETRIC_SEPARATED ? "CMYK"
                                                                       : "Gray";
            std::fprintf(fd, "/Device%s setcolorspace\n", space);
        }

        if (tiled) {
            // Since user space is the unit square, 0 0 1 1 rectclip clips drawing to the image; it
            // is needed only when the tiles overhang the image.
            const uint32_t across = (w + tileWidth - 1) / tileWidth;
            const uint32_t down = (h + tileHeight - 1) / tileHeight;
            // Tiles that reach past the image are cut at its edge.
            if (uint64_t(across) * tileWidth != w || uint64_t(down) * tileHeight != h)
                std::fputs("0 0 1 1 rectclip\n", fd);
            if (tileColumns)
                std::fputs("/im_x 0 def\n", fd);
            if (tileRows)
                std::fputs("/im_y 0 def\n", fd);
        } else if (severalStrips) {
            std::fputs("/im_y 0 def\n", fd);
            std::fprintf(fd, "/im_h %lu def\n", (unsigned long)chunkRows);
        }
        // The procedure reads its data from the file itself, so the ASCII85 blocks must follow
        // exec directly, one per strip or tile, in the order the loop consumes them.
        std::fputs("{ % exec\n", fd);
        if (chunks > 1)
            std::fprintf(fd, "%d { %% repeat\n", int(chunks));
        if (ascii85)
            std::fputs(" /im_stream currentfile /ASCII85Decode filter def\n", fd);
        std::fputs(" <<\n", fd);
        std::fputs("  /ImageType 1\n", fd);
        std::fprintf(fd, "  /Width %lu\n", (unsigned long)chunkWidth);
        if (severalStrips)
            std::fputs("  /Height im_h\n", fd);
        else
            std::fprintf(fd, "  /Height %lu\n", (unsigned long)chunkRows);
        const bool separatePlanes = planarconfiguration == PLANARCONFIG_SEPARATE && samplesperpixel > 1;
        if (separatePlanes)
            std::fputs("  /MultipleDataSources true\n", fd);
        // With strips or rows of tiles, each pass shifts its piece down by im_y rows from the top.
        char heightText[64];
        if (severalStrips || tileRows)
            std::snprintf(heightText, sizeof(heightText), "%lu im_y sub", (unsigned long)h);
        else
            std::snprintf(heightText, sizeof(heightText), "%lu", (unsigned long)h);
        // Maps a chunk of chunkWidth x height pixels into its place in the unit square; im_x neg
        // moves each tile to its column.
        std::fprintf(fd, "  /ImageMatrix [ %lu 0 0 %ld %s %s ]\n", (unsigned long)w, -long(h),
                     tileColumns ? "im_x neg" : "0", heightText);
        std::fprintf(fd, "  /BitsPerComponent %d\n", int(bitspersample));
        std::fprintf(fd, "  /Interpolate %s\n", interpolate ? "true" : "false");
        switch (colourSamples) {
        case 1:
            switch (photometric) {
            case PHOTOMETRIC_MINISWHITE:
                // Non-fax min-is-white grey is inverted by [1 0]; fax data keeps [0 1] because the
                // fax filter already yields its polarity.
                std::fputs(isCcitt(compression) ? "  /Decode [0 1]\n" : "  /Decode [1 0]\n", fd);
                break;
            case PHOTOMETRIC_PALETTE: {
                uint16_t minValue = 0, maxValue = 0;
                TIFFGetFieldDefaulted(tif, TIFFTAG_MINSAMPLEVALUE, &minValue);
                TIFFGetFieldDefaulted(tif, TIFFTAG_MAXSAMPLEVALUE, &maxValue);
                // For an indexed space, Decode maps samples to the index range taken from the
                // file's sample-value tags.
                std::fprintf(fd, "  /Decode [%u %u]\n", unsigned(minValue), unsigned(maxValue));
                break;
            }
            default:
                std::fputs("  /Decode [0 1]\n", fd);
                break;
            }
            break;
        case 3:
            std::fputs("  /Decode [0 1 0 1 0 1]\n", fd);
            break;
        case 4:
            std::fputs("  /Decode [0 1 0 1 0 1 0 1]\n", fd);
            break;
        default:
            break;
        }
        std::fputs("  /DataSource", fd);
        if (separatePlanes)
            std::fputs(" [", fd);
        std::fputs(" im_stream", fd);
        std::fputs(filter.c_str(), fd);
        // With separate planes, every data source is the same stream, so the planes are read from
        // it in turn.
        if (separatePlanes) {
            for (int i = 1; i < samplesperpixel; ++i)
                std::fputs(" dup", fd);
            std::fputs(" ]", fd);
        }
        std::fprintf(fd, "\n >> %s\n", useImagemask && bitspersample == 1 ? "imagemask" : "image");
        // Reads the rest of the decoded stream, so the file position reaches the end of this block
        // before the next pass opens its own.
        std::fputs(" im_stream status { im_stream flushfile } if\n", fd);
        // Height 100 with 32 rows per strip gives 4 strips. im_y steps 32, 64, 96, and im_h
        // becomes min(100 - im_y, 32): 32, 32, then 4 for the last strip.
        if (severalStrips) {
            std::fprintf(fd, " /im_y im_y %lu add def\n", (unsigned long)chunkRows);
            std::fprintf(fd, " /im_h %lu im_y sub", (unsigned long)h);
            std::fprintf(fd, " dup %lu gt { pop", (unsigned long)chunkRows);
            std::fprintf(fd, " %lu } if def\n", (unsigned long)chunkRows);
        } else if (tileColumns) {
            // Along the row of tiles, then back to the left edge one row of tiles lower.
            std::fprintf(fd, " /im_x im_x %lu add def\n", (unsigned long)tileWidth);
            if (tileRows) {
                std::fprintf(fd, " im_x %lu ge {\n", (unsigned long)w);
                std::fputs("  /im_x 0 def\n", fd);
                std::fprintf(fd, " /im_y im_y %lu add def\n", (unsigned long)tileHeight);
                std::fputs(" } if\n", fd);
            }
        } else if (tileRows) {
            std::fprintf(fd, " /im_y im_y %lu add def\n", (unsigned long)tileHeight);
        }
        if (chunks > 1)
            std::fputs("} repeat\n", fd);
        std::fputs("}\n", fd);
        std::fputs("exec\n", fd);

        // The data, one ASCII85 block per strip or tile.
        uint16_t fillOrder = FILLORDER_MSB2LSB;
        // Raw fax or LZW data with the least significant bit first is reversed, because PostScript
        // filters read bits from the most significant end.
        TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
        // Strips or tiles are written in libtiff's numbering, the same order the procedure's
        // passes take.
        for (uint32_t s = 0; s < chunks; ++s) {
            tmsize_t count = 0;
            if (tiled)
                count = useRawData ? TIFFReadRawTile(tif, s, buffer.get(), tmsize_t(bufferSize))
                                   : TIFFReadEncodedTile(tif, s, buffer.get(), tmsize_t(bufferSize));
            else
                count = useRawData ? TIFFReadRawStrip(tif, s, buffer.get(), tmsize_t(bufferSize))
                                   : TIFFReadEncodedStrip(tif, s, buffer.get(), tmsize_t(bufferSize));
            // An unreadable chunk still gets an empty block, so each pass still finds its block's
            // end mark.
            if (count < 0) {
                reportError("Can't read %s %d.", tiled ? "tile" : "strip", int(s));
                count = 0;
            }
            if (useRawData && fillOrder == FILLORDER_LSB2MSB)
                TIFFReverseBits(buffer.get(), count);
            // Associated alpha over white: each colour gains 255 - alpha, so red 100 at alpha 128
            // becomes 227. The pixels are packed in place without the alpha byte.
            if (alpha && count > 0) {
                // Associated alpha over white paper; the alpha byte is dropped.
                const int colours = samplesperpixel - 1;
                tmsize_t out = 0;
                for (tmsize_t p = 0; p + samplesperpixel <= count; p += samplesperpixel) {
                    const int opacity = buffer[size_t(p + colours)];
                    for (int c = 0; c < colours; ++c)
                        buffer[size_t(out++)] = (unsigned char)(buffer[size_t(p + c)] + (255 - opacity));
                }
                count = out;
            }
            const size_t length = Ascii85EncodeBlock(encoded.get(), buffer.get(), size_t(count));
            std::fwrite(encoded.get(), 1, length, fd);
        }
        return true;
    }

    // The colour samples of a contiguous scan line, packed without extra samples: associated alpha (8-bit) is
    // put over white paper, and min-is-white grey is inverted for the image operator.
    void colourSamplesOf(const unsigned char* line, uint32_t w, int colours, bool invert,
                         std::vector<unsigned char>& out)
    {
        // Zeroed first because putSample ORs bits in.
        std::fill(out.begin(), out.end(), 0);
        const unsigned maxValue = (1U << bitspersample) - 1;
        for (uint64_t x = 0; x < w; ++x) {
            const uint64_t first = x * samplesperpixel;
            // Without alpha, every pixel counts as fully opaque.
            const unsigned opacity =
                alpha ? sampleAt(line, first + samplesperpixel - 1, bitspersample) : maxValue;
            for (int c = 0; c < colours; ++c) {
                unsigned value = sampleAt(line, first + uint64_t(c), bitspersample);
                if (alpha)
                    value = (value + (maxValue - opacity)) & maxValue;
                if (invert)
                    value = maxValue - value;
                putSample(out.data(), x * uint64_t(colours) + uint64_t(c), bitspersample, value);
            }
        }
    }

    // One source procedure reading one packed line of all colours per call.
    void PSColorContigPreamble(FILE* fd, uint32_t w, uint32_t h, int nc)
    {
        std::fprintf(fd, "/line %lu string def\n",
                     (unsigned long)((uint64_t(w) * uint64_t(nc) * bitspersample + 7) / 8));
        imageSize(fd, w, h, bitspersample);
        std::fputs("{currentfile line readhexstring pop} bind\n", fd);
        std::fprintf(fd, "false %d colorimage\n", nc);
    }

    // One procedure per plane. colorimage calls them in order, so each row's planes must follow in
    // that order in the data.
    void PSColorSeparatePreamble(FILE* fd, uint32_t w, uint32_t h, int nc)
    {
        for (int i = 0; i < nc; ++i)
            std::fprintf(fd, "/line%d %lu string def\n", i,
                         (unsigned long)((uint64_t(w) * bitspersample + 7) / 8));
        imageSize(fd, w, h, bitspersample);
        for (int i = 0; i < nc; ++i)
            std::fprintf(fd, "{currentfile line%d readhexstring pop} bind\n", i);
        std::fprintf(fd, "true %d colorimage\n", nc);
    }

    void PSDataColorContig(FILE* fd, TIFF* tif, uint32_t w, uint32_t h, int nc)
    {
        ScanlineReader reader(tif, w, planarconfiguration, samplesperpixel, bitspersample);
        std::vector<unsigned char> out(size_t((uint64_t(w) * uint64_t(nc) * bitspersample + 7) / 8));
        HexWriter hex(fd);
        for (uint32_t row = 0; row < h; ++row) {
            colourSamplesOf(reader.read(row, 0), w, nc, false, out);
            hex.write(out.data(), out.size());
        }
    }

    // Per row, one line of every plane, in the order the procedures were declared.
    void PSDataColorSeparate(FILE* fd, TIFF* tif, uint32_t w, uint32_t h, int nc)
    {
        ScanlineReader reader(tif, w, planarconfiguration, samplesperpixel, bitspersample);
        HexWriter hex(fd);
        for (uint32_t row = 0; row < h; ++row) {
            for (int plane = 0; plane < nc; ++plane)
                hex.write(reader.read(row, uint16_t(plane)), reader.size());
        }
    }

    // Grey and bilevel images by the image operator.
    void PSDataBW(FILE* fd, TIFF* tif, uint32_t w, uint32_t h)
    {
        const bool separate = planarconfiguration == PLANARCONFIG_SEPARATE;
        std::vector<unsigned char> out(size_t((uint64_t(w) * bitspersample + 7) / 8));
        std::fprintf(fd, "/scanLine %lu string def\n", (unsigned long)out.size());
        imageSize(fd, w, h, bitspersample);
        std::fputs("{currentfile scanLine readhexstring pop} bind\n", fd);
        std::fputs("image\n", fd);
        ScanlineReader reader(tif, w, planarconfiguration, samplesperpixel, bitspersample);
        HexWriter hex(fd);
        const bool invert = photometric == PHOTOMETRIC_MINISWHITE;
        for (uint32_t row = 0; row < h; ++row) {
            const unsigned char* line = reader.read(row, 0);
            if (separate) {
                // The first plane alone is the grey.
                for (size_t i = 0; i < out.size(); ++i)
                    out[i] = invert ? (unsigned char)~line[i] : line[i];
            } else {
                colourSamplesOf(line, w, 1, invert, out);
            }
            hex.write(out.data(), out.size());
        }
    }

    // Palette images expanded to 8-bit RGB.
    void PSDataPalette(FILE* fd, TIFF* tif, uint32_t w, uint32_t h)
    {
        std::vector<unsigned char> map;
        if (!colourMap(tif, map))
            return;
        std::vector<unsigned char> out(size_t(w) * 3);
        std::fprintf(fd, "/scanLine %lu string def\n", (unsigned long)out.size());
        imageSize(fd, w, h, 8);
        std::fputs("{currentfile scanLine readhexstring pop} bind\n", fd);
        std::fputs("false 3 colorimage\n", fd);
        ScanlineReader reader(tif, w, planarconfiguration, samplesperpixel, bitspersample);
        HexWriter hex(fd);
        for (uint32_t row = 0; row < h; ++row) {
            const unsigned char* line = reader.read(row, 0);
            for (uint32_t x = 0; x < w; ++x) {
                // Each index picks three bytes (red, green, blue) from the 8-bit map.
                const unsigned index = sampleAt(line, uint64_t(x) * samplesperpixel, bitspersample);
                std::memcpy(out.data() + size_t(x) * 3, map.data() + size_t(index) * 3, 3);
            }
            hex.write(out.data(), out.size());
        }
    }

    // The Level 2/3 form, or the Level 1 form when that cannot get its buffers.
    void PSpage(FILE* fd, TIFF* tif, uint32_t w, uint32_t h)
    {
        // level3 is set, so the Level 2/3 form is always tried first.
        if ((level2 || level3) && PS_Lvl2page(fd, tif, w, h))
            return;
        const int colours = samplesperpixel - extrasamples;
        const bool separate = planarconfiguration == PLANARCONFIG_SEPARATE && samplesperpixel > 1;
        switch (photometric) {
        case PHOTOMETRIC_RGB:
        case PHOTOMETRIC_SEPARATED:
            if (separate) {
                PSColorSeparatePreamble(fd, w, h, colours);
                PSDataColorSeparate(fd, tif, w, h, colours);
            } else {
                // RGB data carries a fallback for interpreters without colorimage; CMYK does not.
                if (photometric == PHOTOMETRIC_RGB)
                    std::fputs(colorimageEmulation, fd);
                PSColorContigPreamble(fd, w, h, colours);
                PSDataColorContig(fd, tif, w, h, colours);
            }
            break;
        case PHOTOMETRIC_PALETTE:
            PSDataPalette(fd, tif, w, h);
            break;
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            PSDataBW(fd, tif, w, h);
            break;
        default:
            reportError("Can not handle image with PhotometricInterpretation=%d", int(photometric));
            break;
        }
        // Ends the hexadecimal data with a newline.
        std::fputc('\n', fd);
    }
};

} // namespace

// A single TIFF, as a list of one.
int TiffToPostScript::convert(const QString& outputPath, const QString& tiffPath, double pageWidth,
                              double pageHeight, int generateEpsf) const
{
    return convert(outputPath, QStringList{tiffPath}, pageWidth, pageHeight, generateEpsf);
}

int TiffToPostScript::convert(const QString& outputPath, const QStringList& tiffPaths, double pageWidth,
                              double pageHeight, int generateEpsf) const
{
    // -1: no file given, or a TIFF that cannot be opened. -2: the output cannot be opened or
    // written. -3: no page was written. 0: printed.
    if (tiffPaths.isEmpty())
        return -1;
    // The first file's name becomes the document title.
    Conversion conversion(mBufferLimit, generateEpsf, QFile::encodeName(tiffPaths.first()).toStdString());

    const QByteArray output = QFile::encodeName(outputPath);
    FILE* fd = std::fopen(output.constData(), "w");
    if (!fd) {
        std::fprintf(stderr, "%s: Cannot open output file.\n", output.constData());
        return -2;
    }
    int pages = 0;
    for (const QString& tiffPath : tiffPaths) {
        // The messages of this file go to this conversion's handler, not to one the whole process shares.
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, MyErrorHandler, nullptr);
        TIFF* tif = TIFFOpenExt(QFile::encodeName(tiffPath).constData(), "r", options);
        TIFFOpenOptionsFree(options);
        if (!tif) {
            std::fclose(fd);
            return -1;
        }
        // The conversion counts on: the pages of every TIFF make one document.
        pages = conversion.TIFF2PS(fd, tif, pageWidth, pageHeight);
        TIFFClose(tif);
        // An EPSF holds one image: the first file that gives a page ends the loop.
        if (generateEpsf && pages > 0)
            break;
    }
    // The trailer is written only when a page was written, with the total page count promised by
    // "(atend)" in the head.
    if (pages > 0) {
        std::fprintf(fd, "%%%%Trailer\n");
        std::fprintf(fd, "%%%%Pages: %d\n", pages);
        std::fprintf(fd, "%%%%EOF\n");
    }
    // The error flag is read before fclose, since the stream cannot be asked once closed.
    const bool failed = std::ferror(fd) != 0;
    const bool written = std::fclose(fd) == 0 && !failed;
    // Nothing to print is no printed chart.
    if (pages == 0)
        return -3;
    return written ? 0 : -2;
}

// Converts with a TiffToPostScript of default settings.
int convertTiffToPostcript(const QString& outputPath, const QString& tiffPath, double pageWidth,
                           double pageHeight, int generateEpsf)
{
    return TiffToPostScript().convert(outputPath, tiffPath, pageWidth, pageHeight, generateEpsf);
}
