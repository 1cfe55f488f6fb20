/*
 * Finds a picture's representative colours. extract checks its arguments, then reads the file into
 * 8-bit RGBA plus any embedded ICC profile, using libtiff for files that start with a TIFF header
 * and Qt otherwise. labSamples converts an evenly strided subset of the opaque pixels to Lab with
 * lcms2. cluster groups these samples by k-means from a deterministic farthest-point start and
 * orders the centres by cluster size. Each stage returns a status, and extract stops at the first
 * that is not success.
 */
#include "ImageColorExtractor.h"

#include "IccProfileTags.h"

#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>

namespace oculane_printer {

namespace {

// 16 Mi pixels at four bytes each is 64 MiB, for the libtiff raster and for the RGBA copy alike.
constexpr qint64 kLargestPixelCount = 16LL * 1024 * 1024; // the raster is read whole, four bytes a pixel
// Caps the number of pixels converted and clustered, through the stride in labSamples.
constexpr std::size_t kLargestSampleCount = 20000;
// Upper bound on k-means rounds; the loop stops earlier once no assignment changes.
constexpr int kIterations = 20;

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // 8-bit RGBA, row by row
    QByteArray icc;
};

// Checks only the first four bytes against the two TIFF byte-order headers; a shorter or
// unreadable file is not treated as TIFF.
bool isTiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray magic = file.read(4);
    return magic == QByteArray("II*\0", 4) || magic == QByteArray("MM\0*", 4);
}

PRStatus readTiff(const QString& path, Picture& picture)
{
    struct TiffCloser
    {
        void operator()(TIFF* tiff) const { TIFFClose(tiff); }
    };
    // The unique_ptr closes the file on every return below.
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"));
    if (!tiff) {
        return kPRStatus_FileError;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // Missing dimension tags leave the sizes at 0 and are reported as a file error.
    if (width == 0 || height == 0) {
        return kPRStatus_FileError;
    }
    // Checked before the raster is allocated; the product is taken in 64 bits, so it cannot
    // overflow.
    if (static_cast<qint64>(width) * height > kLargestPixelCount) {
        return kPRStatus_TooLarge;
    }
    std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
    // ORIENTATION_TOPLEFT makes row 0 the top row, the same order the Qt path produces.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        return kPRStatus_FileError;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(raster.size() * 4);
    // Unpacks each packed raster word into separate R, G, B, A bytes.
    for (std::size_t i = 0; i < raster.size(); ++i) {
        picture.rgba[i * 4] = static_cast<unsigned char>(TIFFGetR(raster[i]));
        picture.rgba[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(raster[i]));
        picture.rgba[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(raster[i]));
        picture.rgba[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(raster[i]));
    }
    uint16_t photometric = 0;
    uint32_t iccSize = 0;
    void* iccData = nullptr;
    // The RGBA reader turns other layouts into RGB on its own: only an RGB picture's profile still fits.
    if (TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_RGB &&
        TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &iccSize, &iccData) && iccData && iccSize > 0 &&
        iccSize <= oculane_icc::kMaximumProfileSize) {
        // The profile bytes belong to libtiff until the file is closed, so they are copied here.
        picture.icc = QByteArray(static_cast<const char*>(iccData), static_cast<qsizetype>(iccSize));
    }
    return kPRStatus_Success;
}

PRStatus readOther(const QString& path, Picture& picture)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size can be unknown before decoding; in that case no pixel limit is applied ahead of the
    // read.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kLargestPixelCount) {
        return kPRStatus_TooLarge;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return kPRStatus_FileError;
    }
    if (image.colorSpace().isValid()) {
        picture.icc = image.colorSpace().iccProfile();
    }
    // Rearranges the pixels into R, G, B, A byte order; the profile taken above still describes
    // them.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    picture.width = image.width();
    picture.height = image.height();
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    picture.rgba.resize(rowBytes * static_cast<std::size_t>(picture.height));
    // Copies the first width × 4 bytes of each scan line into the packed buffer.
    for (int row = 0; row < picture.height; ++row) {
        const uchar* line = image.constScanLine(row);
        std::copy(line, line + rowBytes, picture.rgba.data() + static_cast<std::size_t>(row) * rowBytes);
    }
    return kPRStatus_Success;
}

// CIELab of an even sample of the opaque pixels.
PRStatus labSamples(const Picture& picture, std::vector<Triple>& samples)
{
    cmsHPROFILE source = picture.icc.isEmpty()
                             ? nullptr
                             : cmsOpenProfileFromMem(picture.icc.constData(),
                                                     static_cast<cmsUInt32Number>(picture.icc.size()));
    // The pixels are always RGBA, so a profile for any other colour space is dropped, and sRGB
    // takes its place.
    if (source && cmsGetColorSpace(source) != cmsSigRgbData) {
        cmsCloseProfile(source);
        source = nullptr;
    }
    if (!source) {
        source = cmsCreate_sRGBProfile();
    }
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // TYPE_RGBA_8 makes lcms2 read the alpha byte as an extra channel and ignore it in the
    // conversion. The output is a Lab v4 D50 value in doubles.
    cmsHTRANSFORM transform = source && lab
                                  ? cmsCreateTransform(source, TYPE_RGBA_8, lab, TYPE_Lab_DBL,
                                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                                  : nullptr;
    // Both profiles are closed whether or not a transform was made; the transform is used on its
    // own from here.
    if (source) {
        cmsCloseProfile(source);
    }
    if (lab) {
        cmsCloseProfile(lab);
    }
    if (!transform) {
        return kPRStatus_BadProfile;
    }
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // For example, a 4000 × 3000 picture has 12,000,000 pixels, giving a step of 600 and 20,000
    // candidates before the alpha test. Pictures under 20,000 pixels use every pixel.
    const std::size_t step = std::max<std::size_t>(1, pixels / kLargestSampleCount);
    for (std::size_t i = 0; i < pixels; i += step) {
        const unsigned char* pixel = &picture.rgba[i * 4];
        // Pixels with alpha below 128 count as transparent and are left out.
        if (pixel[3] < 128) {
            continue;
        }
        cmsCIELab value;
        cmsDoTransform(transform, pixel, &value, 1);
        samples.push_back({value.L, value.a, value.b});
    }
    cmsDeleteTransform(transform);
    return samples.empty() ? PRStatus(kPRStatus_NotFound) : PRStatus(kPRStatus_Success);
}

// Squared Lab distance; it is only compared, never added up, so the square root is not needed.
double distance2(const Triple& a, const Triple& b)
{
    const double dl = a[0] - b[0];
    const double da = a[1] - b[1];
    const double db = a[2] - b[2];
    return dl * dl + da * da + db * db;
}

// k-means from a farthest-point start, which is deterministic and reaches every distinct colour.
std::vector<Triple> cluster(const std::vector<Triple>& samples, int count)
{
    std::vector<Triple> centres;
    Triple mean{};
    for (const Triple& sample : samples) {
        for (int c = 0; c < 3; ++c) {
            mean[static_cast<std::size_t>(c)] +=
                sample[static_cast<std::size_t>(c)] / static_cast<double>(samples.size());
        }
    }
    // The first centre is the sample nearest the mean, and the lowest index wins a tie, so the
    // seeding is repeatable.
    std::size_t first = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (distance2(samples[i], mean) < distance2(samples[first], mean)) {
            first = i;
        }
    }
    centres.push_back(samples[first]);
    std::vector<double> nearest(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        nearest[i] = distance2(samples[i], centres[0]);
    }
    // Each new centre is the sample farthest from all centres chosen so far, and nearest tracks
    // each sample's distance to its closest centre. Once every distinct colour is a centre, the
    // largest distance is 0, so max_element picks sample 0 again and its colour repeats.
    while (static_cast<int>(centres.size()) < count) {
        const std::size_t farthest =
            static_cast<std::size_t>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
        centres.push_back(samples[farthest]);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            nearest[i] = std::min(nearest[i], distance2(samples[i], centres.back()));
        }
    }
    std::vector<int> members(static_cast<std::size_t>(count), 0);
    std::vector<int> assignment(samples.size(), 0);
    // Each sample joins its closest centre, and a tie goes to the lower index. A duplicated
    // centre's later copy therefore gets no members.
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        bool moved = false;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            int best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (int k = 0; k < count; ++k) {
                const double d = distance2(samples[i], centres[static_cast<std::size_t>(k)]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            // The first round always counts as moved, so the centres are recomputed at least once.
            moved = moved || assignment[i] != best || iteration == 0;
            assignment[i] = best;
        }
        std::vector<Triple> sums(static_cast<std::size_t>(count), Triple{});
        std::fill(members.begin(), members.end(), 0);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::size_t k = static_cast<std::size_t>(assignment[i]);
            for (int c = 0; c < 3; ++c) {
                sums[k][static_cast<std::size_t>(c)] += samples[i][static_cast<std::size_t>(c)];
            }
            ++members[k];
        }
        for (std::size_t k = 0; k < centres.size(); ++k) {
            // A centre with no members keeps its position instead of dividing by zero.
            if (members[k] > 0) {
                for (int c = 0; c < 3; ++c) {
                    centres[k][static_cast<std::size_t>(c)] =
                        sums[k][static_cast<std::size_t>(c)] / members[k];
                }
            }
        }
        if (!moved) {
            break;
        }
    }
    std::vector<std::size_t> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts by final member count, largest first; the stable sort keeps seeding order among equal
    // counts.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members[a] > members[b]; });
    std::vector<Triple> out;
    for (std::size_t k : order) {
        out.push_back(centres[k]);
    }
    return out;
}

} // namespace

PRStatus ImageColorExtractor::extract(const std::string& utf8Path, int count, std::vector<Triple>& colours)
{
    colours.clear();
    // count must be 1 to 1000, and the path must not be empty.
    if (utf8Path.empty() || count < 1 || count > kLargestCount) {
        return kPRStatus_BadArgument;
    }
    const QString path = QString::fromStdString(utf8Path);
    // A missing file is reported as a file error before any reader runs.
    if (!QFile::exists(path)) {
        return kPRStatus_FileError;
    }
    Picture picture;
    PRStatus status = isTiff(path) ? readTiff(path, picture) : readOther(path, picture);
    if (status != kPRStatus_Success) {
        return status;
    }
    std::vector<Triple> samples;
    status = labSamples(picture, samples);
    if (status != kPRStatus_Success) {
        return status;
    }
    colours = cluster(samples, count);
    return kPRStatus_Success;
}

} // namespace oculane_printer
