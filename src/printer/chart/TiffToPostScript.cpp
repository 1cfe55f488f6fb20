#include "TiffToPostScript.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Options and counters, set by the entry on every call.
int level3 = 1;
int ascii85 = 1;
int interpolate = 0;
int generateEPSF = 0;
std::string filename;
int npages = 0;
const int PSavoiddeadzone = 1;
const int useImagemask = 0;
const int printAll = 0;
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

constexpr int A85_BREAK_LEN = 72;

void MyErrorHandler(const char* module, const char* fmt, va_list ap)
{
    Q_UNUSED(module);
    char message[1000];
    std::vsnprintf(message, sizeof(message), fmt, ap);
    std::fprintf(stdout, "error : %s\n", message);
}

void reportError(const char* fmt, ...)
{
    char message[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(message, sizeof(message), fmt, ap);
    va_end(ap);
    TIFFErrorExt(nullptr, filename.c_str(), "%s", message);
}

// One ASCII85 block: groups of four bytes as five characters ("z" for four zero bytes), a newline where
// the line counter runs out, the last 1 to 3 bytes as n + 1 characters, then the end mark.
std::string Ascii85EncodeBlock(const unsigned char* raw, size_t length)
{
    std::string out;
    out.reserve(length + length / 2 + 8);
    int counter = A85_BREAK_LEN;
    size_t i = 0;
    for (; length - i > 3; i += 4) {
        uint32_t value = (uint32_t(raw[i]) << 24) | (uint32_t(raw[i + 1]) << 16) |
                         (uint32_t(raw[i + 2]) << 8) | uint32_t(raw[i + 3]);
        int written = 0;
        if (value == 0) {
            out += 'z';
            written = 1;
        } else {
            char group[5];
            for (int k = 4; k >= 0; --k) {
                group[k] = char(value % 85 + 33);
                value /= 85;
            }
            out.append(group, 5);
            written = 5;
        }
        counter -= written;
        if (counter <= 0) {
            out += '\n';
            counter = A85_BREAK_LEN;
        }
    }
    const size_t rest = length - i;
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
        out.append(group, rest + 1);
    }
    out += "~>\n";
    return out;
}

// The colour map of a palette image, character by character, a newline after every 72 characters.
struct Ascii85Stream
{
    FILE* fd;
    unsigned char buffer[4] = {0, 0, 0, 0};
    int count = 0;
    int breakCount = 2;

    void putChar(char c)
    {
        std::fputc(c, fd);
        if (++breakCount >= A85_BREAK_LEN) {
            std::fputc('\n', fd);
            breakCount = 0;
        }
    }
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

void setupPageState(TIFF* tif, uint32_t* pw, uint32_t* ph, float* pprw, float* pprh)
{
    float xres = 0.0F;
    float yres = 0.0F;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, pw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, ph);
    if (res_unit == 0)
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &res_unit);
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

bool isCcitt(uint16_t c)
{
    return c == COMPRESSION_CCITTRLE || c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4 ||
           c == COMPRESSION_CCITTRLEW;
}

void PSHead(FILE* fd, double ox, double oy, float prw, float prh)
{
    std::fprintf(fd, "%%!PS-Adobe-3.0%s\n", generateEPSF ? " EPSF-3.0" : "");
    std::fprintf(fd, "%%%%Creator: tiff2ps\n");
    std::fprintf(fd, "%%%%Title: %s\n", filename.c_str());
    std::time_t now = std::time(nullptr);
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"))
        now = std::time_t(std::strtoll(fixed, nullptr, 10));
    std::fprintf(fd, "%%%%CreationDate: %s", std::ctime(&now));
    std::fprintf(fd, "%%%%DocumentData: Clean7Bit\n");
    std::fprintf(fd, "%%%%Origin: %ld %ld\n", long(ox), long(oy));
    std::fprintf(fd, "%%%%BoundingBox: 0 0 %ld %ld\n", long(std::ceil(prw)), long(std::ceil(prh)));
    std::fprintf(fd, "%%%%LanguageLevel: %d\n", level3 ? 3 : 2);
    std::fprintf(fd, "%%%%Pages: (atend)\n");
    std::fprintf(fd, "%%%%EndComments\n");
    std::fprintf(fd, "%%%%BeginSetup\n");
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

bool checkImage(TIFF* tif)
{
    if (TIFFIsTiled(tif)) {
        // Charts are written in strips; tiled files are not printed.
        reportError("Can not handle tiled image");
        return false;
    }
    switch (photometric) {
    case PHOTOMETRIC_YCBCR:
        if ((compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG) &&
            planarconfiguration == PLANARCONFIG_CONTIG) {
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            photometric = PHOTOMETRIC_RGB;
        } else {
            break;
        }
        [[fallthrough]];
    case PHOTOMETRIC_RGB:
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
        TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_8BIT);
        photometric = photometric == PHOTOMETRIC_LOGL ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
        bitspersample = 8;
        break;
    default:
        reportError("Can not handle image with PhotometricInterpretation=%d", int(photometric));
        return false;
    }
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
    if (planarconfiguration == PLANARCONFIG_SEPARATE && extrasamples > 0)
        TIFFWarningExt(nullptr, filename.c_str(), "Ignoring extra samples");
    return true;
}

// The filter text after " im_stream" and whether raw strips are read.
std::string dataFilter(TIFF* tif, uint32_t w, uint32_t h, bool& useRawData)
{
    char line[256];
    std::string text;
    useRawData = true;
    const std::string rowText = tf_numberstrips > 1 ? std::string("im_h") : std::to_string(h);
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
    default:
        useRawData = false;
        break;
    }
    return text;
}

bool PS_Lvl2page(FILE* fd, TIFF* tif, uint32_t w, uint32_t h)
{
    const uint16_t colourSamples = uint16_t(samplesperpixel - extrasamples);
    std::fputs("% PostScript Level 2 only.\n", fd);
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
            reportError("Palette image w/o \"Colormap\" tag");
            return false;
        }
        const int entries = 1 << bitspersample;
        bool eightBit = true;
        for (int i = 0; i < entries; ++i) {
            if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
                eightBit = false;
        }
        if (eightBit)
            TIFFWarningExt(nullptr, filename.c_str(), "Assuming 8-bit colormap");
        std::fprintf(fd, "[ /Indexed /DeviceRGB %d", entries - 1);
        std::fputs("\n<~", fd);
        Ascii85Stream stream{fd};
        for (int i = 0; i < entries; ++i) {
            for (uint16_t* map : {red, green, blue})
                stream.put(eightBit ? (unsigned char)map[i] : (unsigned char)(map[i] / 257));
        }
        stream.flush();
        std::fputs("~>\n", fd);
        std::fputs("] setcolorspace\n", fd);
    } else {
        const char* space = photometric == PHOTOMETRIC_RGB         ? "RGB"
                            : photometric == PHOTOMETRIC_SEPARATED ? "CMYK"
                                                                   : "Gray";
        std::fprintf(fd, "/Device%s setcolorspace\n", space);
    }

    const uint32_t stripRows = std::min(h, tf_rowsperstrip);
    const bool severalStrips = tf_numberstrips > 1;
    if (severalStrips) {
        std::fputs("/im_y 0 def\n", fd);
        std::fprintf(fd, "/im_h %lu def\n", (unsigned long)stripRows);
    }
    std::fputs("{ % exec\n", fd);
    if (severalStrips)
        std::fprintf(fd, "%d { %% repeat\n", int(tf_numberstrips));
    if (ascii85)
        std::fputs(" /im_stream currentfile /ASCII85Decode filter def\n", fd);
    std::fputs(" <<\n", fd);
    std::fputs("  /ImageType 1\n", fd);
    std::fprintf(fd, "  /Width %lu\n", (unsigned long)w);
    if (severalStrips)
        std::fputs("  /Height im_h\n", fd);
    else
        std::fprintf(fd, "  /Height %lu\n", (unsigned long)stripRows);
    const bool separatePlanes = planarconfiguration == PLANARCONFIG_SEPARATE && samplesperpixel > 1;
    if (separatePlanes)
        std::fputs("  /MultipleDataSources true\n", fd);
    char heightText[64];
    if (severalStrips)
        std::snprintf(heightText, sizeof(heightText), "%lu im_y sub", (unsigned long)h);
    else
        std::snprintf(heightText, sizeof(heightText), "%lu", (unsigned long)h);
    std::fprintf(fd, "  /ImageMatrix [ %lu 0 0 %ld %s %s ]\n", (unsigned long)w, -long(h), "0", heightText);
    std::fprintf(fd, "  /BitsPerComponent %d\n", int(bitspersample));
    std::fprintf(fd, "  /Interpolate %s\n", interpolate ? "true" : "false");
    switch (colourSamples) {
    case 1:
        switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
            std::fputs(isCcitt(compression) ? "  /Decode [0 1]\n" : "  /Decode [1 0]\n", fd);
            break;
        case PHOTOMETRIC_PALETTE: {
            uint16_t minValue = 0, maxValue = 0;
            TIFFGetFieldDefaulted(tif, TIFFTAG_MINSAMPLEVALUE, &minValue);
            TIFFGetFieldDefaulted(tif, TIFFTAG_MAXSAMPLEVALUE, &maxValue);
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
    bool useRawData = true;
    const std::string filter = dataFilter(tif, w, h, useRawData);
    std::fputs("  /DataSource", fd);
    if (separatePlanes)
        std::fputs(" [", fd);
    std::fputs(" im_stream", fd);
    std::fputs(filter.c_str(), fd);
    if (separatePlanes) {
        for (int i = 1; i < samplesperpixel; ++i)
            std::fputs(" dup", fd);
        std::fputs(" ]", fd);
    }
    std::fprintf(fd, "\n >> %s\n", useImagemask && bitspersample == 1 ? "imagemask" : "image");
    std::fputs(" im_stream status { im_stream flushfile } if\n", fd);
    if (severalStrips) {
        std::fprintf(fd, " /im_y im_y %lu add def\n", (unsigned long)stripRows);
        std::fprintf(fd, " /im_h %lu im_y sub", (unsigned long)h);
        std::fprintf(fd, " dup %lu gt { pop", (unsigned long)stripRows);
        std::fprintf(fd, " %lu } if def\n", (unsigned long)stripRows);
        std::fputs("} repeat\n", fd);
    }
    std::fputs("}\n", fd);
    std::fputs("exec\n", fd);

    // The data, one ASCII85 block per strip.
    tmsize_t bufferSize = 0;
    if (useRawData) {
        uint64_t* counts = nullptr;
        TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
        for (uint32_t s = 0; counts && s < tf_numberstrips; ++s)
            bufferSize = std::max<tmsize_t>(bufferSize, tmsize_t(counts[s]));
    } else {
        bufferSize = TIFFStripSize(tif);
    }
    std::vector<unsigned char> buffer(size_t(std::max<tmsize_t>(bufferSize, 1)));
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    for (uint32_t s = 0; s < tf_numberstrips; ++s) {
        tmsize_t count = useRawData ? TIFFReadRawStrip(tif, s, buffer.data(), tmsize_t(buffer.size()))
                                    : TIFFReadEncodedStrip(tif, s, buffer.data(), tmsize_t(buffer.size()));
        if (count < 0) {
            reportError("Can't read %s %d.", "strip", int(s));
            count = 0;
        }
        if (useRawData && fillOrder == FILLORDER_LSB2MSB)
            TIFFReverseBits(buffer.data(), count);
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
        const std::string block = Ascii85EncodeBlock(buffer.data(), size_t(count));
        std::fwrite(block.data(), 1, block.size(), fd);
    }
    return true;
}

int TIFF2PS(FILE* fd, TIFF* tif, double pageWidth, double pageHeight)
{
    float ox = 0.0F;
    float oy = 0.0F;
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
        if (!npages)
            PSHead(fd, ox, oy, prw, prh);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitspersample);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samplesperpixel);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planarconfiguration);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        uint16_t* sampleinfo = nullptr;
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extrasamples, &sampleinfo);
        alpha = extrasamples == 1 && sampleinfo && sampleinfo[0] == EXTRASAMPLE_ASSOCALPHA;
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
            if (!generateEPSF) {
                std::fprintf(fd, "1 dict begin /PageSize [ %f %f ] def currentdict end setpagedevice\n",
                             pageWidth, pageHeight);
                std::fputs("<<\n  /Policies <<\n    /PageSize 3\n  >>\n>> setpagedevice\n", fd);
            }
            std::fputs("gsave\n", fd);
            std::fputs("100 dict begin\n", fd);
            double scale = std::min(pageWidth / double(prw), pageHeight / double(prh));
            if (scale > 1.0)
                scale = 1.0;
            const double left = (pageWidth - double(prw) * scale) / 2.0;
            const double bottom = (pageHeight - double(prh) * scale) / 2.0;
            std::fprintf(fd, "%f %f translate\n", left, bottom);
            std::fprintf(fd, "%f %f scale\n", double(prw) * scale, double(prh) * scale);
            PS_Lvl2page(fd, tif, w, h);
            std::fputs("end\n", fd);
            std::fputs("grestore\n", fd);
            std::fputs("showpage\n", fd);
        }
        if (!TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfiletype))
            subfiletype = 0;
    } while (!generateEPSF && ((subfiletype & FILETYPE_PAGE) || printAll) && TIFFReadDirectory(tif));
    return npages;
}

} // namespace

int convertTiffToPostcript(const QString& outputPath, const QString& tiffPath, double pageWidth,
                           double pageHeight, int generateEpsf)
{
    TIFFSetErrorHandler(MyErrorHandler);
    npages = 0;
    level3 = 1;
    ascii85 = 1;
    interpolate = 0;
    generateEPSF = generateEpsf;
    filename = QFile::encodeName(tiffPath).toStdString();

    const QByteArray output = QFile::encodeName(outputPath);
    FILE* fd = std::fopen(output.constData(), "w");
    if (!fd) {
        std::fprintf(stderr, "%s: Cannot open output file.\n", output.constData());
        return -2;
    }
    TIFF* tif = TIFFOpen(filename.c_str(), "r");
    if (!tif) {
        std::fclose(fd);
        return -1;
    }
    const int pages = TIFF2PS(fd, tif, pageWidth, pageHeight);
    TIFFClose(tif);
    if (pages > 0) {
        std::fprintf(fd, "%%%%Trailer\n");
        std::fprintf(fd, "%%%%Pages: %d\n", pages);
        std::fprintf(fd, "%%%%EOF\n");
    }
    std::fclose(fd);
    return 0;
}
