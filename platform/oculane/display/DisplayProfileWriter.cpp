/*
 * Serialises a BuiltProfile to ICC bytes with lcms2. An empty placeholder profile gets its header
 * fields and then, in order, text, white, adaptation, luminance, colorants and tone curves, the
 * two lookup tables when the model's kind is Lut, the video-card ramps, and the optional
 * dictionary, make-and-model and CxF tags. All the writes share one ok flag, so after the first
 * failure the later writes are skipped. The profile is then saved through GrowingBuffer's handler
 * into a vector, handed to the caller and patched with the creator signature. CurveSet owns the
 * lcms2 tone curves for as long as the tags are being written.
 */
#include "DisplayProfileWriter.h"

#include "IccProfileTags.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>

namespace oculane_display {

namespace {

constexpr cmsUInt32Number kCreator = 0x5A515441;                                       // 'ZQTA'
constexpr cmsTagSignature kMakeAndModelTag = static_cast<cmsTagSignature>(0x6D6D6F64); // 'mmod'
constexpr std::size_t kCreatorOffset = 80;

using oculane_icc::ProfileCloser;

// Deleter that lets a unique_ptr free the pipeline on every return from writeLookup, including
// after it has been written as a tag.
struct PipelineFree
{
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};

// Three curves that free themselves.
class CurveSet
{
public:
    // Frees only the slots that were built, so a tabulated or identity call that failed part way
    // does not leak the curves it did build.
    ~CurveSet()
    {
        for (cmsToneCurve* curve : curves) {
            if (curve) {
                cmsFreeToneCurve(curve);
            }
        }
    }
    // Each curve is tabulated from tables[c] as 16-bit samples; at the first curve that fails, the
    // later slots stay null and false is returned.
    bool tabulated(const std::array<std::vector<uint16_t>, 3>& tables)
    {
        for (std::size_t c = 0; c < 3; ++c) {
            curves[c] = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(tables[c].size()),
                                                     tables[c].data());
            if (!curves[c]) {
                return false;
            }
        }
        return true;
    }
    // Linear (gamma 1.0) curves: the output stage of the forward lookup table, which has no output
    // curves of its own.
    bool identity()
    {
        for (auto& curve : curves) {
            curve = cmsBuildGamma(nullptr, 1.0);
            if (!curve) {
                return false;
            }
        }
        return true;
    }
    cmsToneCurve* curves[3] = {nullptr, nullptr, nullptr};
};

// An lcms2 output handler over a vector that grows as the profile is written.
struct GrowingBuffer
{
    // The bytes written so far; its size is the highest end any write has reached.
    std::vector<char> bytes;
    // Write cursor; Seek may move it back over bytes already written.
    std::size_t position = 0;

    cmsIOHANDLER handler()
    {
        cmsIOHANDLER io{};
        io.stream = this;
        // The handler only ever writes, so any read yields nothing.
        io.Read = [](cmsIOHANDLER*, void*, cmsUInt32Number, cmsUInt32Number) -> cmsUInt32Number { return 0; };
        io.Seek = [](cmsIOHANDLER* self, cmsUInt32Number offset) -> cmsBool {
            auto* buffer = static_cast<GrowingBuffer*>(self->stream);
            // A seek past the written end is refused; a seek backwards is allowed, so earlier
            // bytes can be overwritten.
            if (offset > buffer->bytes.size()) {
                return FALSE;
            }
            buffer->position = offset;
            return TRUE;
        };
        io.Close = [](cmsIOHANDLER*) -> cmsBool { return TRUE; };
        io.Tell = [](cmsIOHANDLER* self) -> cmsUInt32Number {
            return static_cast<cmsUInt32Number>(static_cast<GrowingBuffer*>(self->stream)->position);
        };
        io.Write = [](cmsIOHANDLER* self, cmsUInt32Number size, const void* data) -> cmsBool {
            auto* buffer = static_cast<GrowingBuffer*>(self->stream);
            // Past the profile size limit the write fails, and so does the whole save.
            if (buffer->position + size > oculane_icc::kMaximumProfileSize) {
                return FALSE;
            }
            // The buffer grows only when a write runs past its end: with 200 bytes, position 128
            // and size 4, nothing is resized and position becomes 132.
            if (buffer->position + size > buffer->bytes.size()) {
                buffer->bytes.resize(buffer->position + size);
            }
            if (size > 0) {
                std::memcpy(buffer->bytes.data() + buffer->position, data, size);
            }
            buffer->position += size;
            // UsedSpace follows the buffer's full size, not the cursor.
            self->UsedSpace = static_cast<cmsUInt32Number>(buffer->bytes.size());
            return TRUE;
        };
        return io;
    }
};

// Stores the text as one en-US entry; QString reads the std::string as UTF-8 before widening it.
bool writeText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    if (!mlu) {
        return false;
    }
    const std::wstring wide = QString::fromStdString(text).toStdWString();
    bool ok = cmsMLUsetWide(mlu, "en", "US", wide.c_str());
    ok = ok && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

bool writeXyz(cmsHPROFILE profile, cmsTagSignature tag, const Vec3& xyz)
{
    const cmsCIEXYZ value = {xyz[0], xyz[1], xyz[2]};
    return cmsWriteTag(profile, tag, &value);
}

// A lookup table of input curves, a grid and output curves.
bool writeLookup(cmsHPROFILE profile, cmsTagSignature tag, const std::array<std::vector<uint16_t>, 3>& input,
                 int gridPoints, const std::vector<uint16_t>& table,
                 const std::array<std::vector<uint16_t>, 3>* output)
{
    // A 3-in, 3-out pipeline: input curves, then a 16-bit grid of gridPoints^3 nodes, then output
    // curves (identity ones when output is null).
    std::unique_ptr<cmsPipeline, PipelineFree> pipeline(cmsPipelineAlloc(nullptr, 3, 3));
    CurveSet inputCurves;
    CurveSet outputCurves;
    if (!pipeline || !inputCurves.tabulated(input) ||
        !(output ? outputCurves.tabulated(*output) : outputCurves.identity())) {
        return false;
    }
    cmsStage* first = cmsStageAllocToneCurves(nullptr, 3, inputCurves.curves);
    cmsStage* grid =
        cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(gridPoints), 3, 3, table.data());
    cmsStage* last = cmsStageAllocToneCurves(nullptr, 3, outputCurves.curves);
    bool ok = first && grid && last;
    // A stage the pipeline took is freed with it; the others here.
    ok = ok && cmsPipelineInsertStage(pipeline.get(), cmsAT_END, first);
    if (!ok) {
        for (cmsStage* stage : {first, grid, last}) {
            if (stage) {
                cmsStageFree(stage);
            }
        }
        return false;
    }
    // From here on the first stage belongs to the pipeline, but grid and last are still this
    // function's to free.
    ok = cmsPipelineInsertStage(pipeline.get(), cmsAT_END, grid);
    if (!ok) {
        cmsStageFree(grid);
        cmsStageFree(last);
        return false;
    }
    ok = cmsPipelineInsertStage(pipeline.get(), cmsAT_END, last);
    if (!ok) {
        cmsStageFree(last);
        return false;
    }
    return cmsWriteTag(profile, tag, pipeline.get());
}

bool writeMakeAndModel(cmsHPROFILE profile, const uint32_t values[4])
{
    // 40 bytes: the signature, four zero bytes, the four values big-endian at offsets 8 to 23, and
    // zeros after.
    unsigned char data[40] = {'m', 'm', 'o', 'd'};
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 4; ++b) {
            // The high byte comes first: 0x01020304 is stored as 01 02 03 04.
            data[8 + 4 * i + b] = static_cast<unsigned char>((values[i] >> (24 - 8 * b)) & 0xFF);
        }
    }
    return cmsWriteRawTag(profile, kMakeAndModelTag, data, sizeof data);
}

} // namespace

// Returns false on any failure, and then leaves bytes untouched.
bool writeDisplayProfile(const BuiltProfile& built, const std::string& description, const std::string* cxf,
                         std::vector<char>& bytes)
{
    std::unique_ptr<void, ProfileCloser> holder(cmsCreateProfilePlaceholder(nullptr));
    cmsHPROFILE profile = holder.get();
    if (!profile) {
        return false;
    }
    // A version of 2 gives 2.1; any other value gives 4.3.
    cmsSetProfileVersion(profile, built.settings.version == 2 ? 2.1 : 4.3);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);

    bool ok = writeText(profile, cmsSigProfileDescriptionTag, description);
    ok = ok && writeText(profile, cmsSigCopyrightTag, "No copyright, use freely");
    // The colorimetry is expressed in the D50 connection space, so the media white is D50; the
    // display's own white lives in the adaptation tag.
    ok = ok && writeXyz(profile, cmsSigMediaWhitePointTag, kD50);
    // The tag's data is lcms2's 3 x 3 matrix of doubles, row by row.
    double adaptation[9];
    std::copy(built.adaptation.begin(), built.adaptation.end(), adaptation);
    ok = ok && cmsWriteTag(profile, cmsSigChromaticAdaptationTag, adaptation);
    // Only Y carries the calibrated white's luminance in cd/m^2.
    ok = ok && writeXyz(profile, cmsSigLuminanceTag, {0.0, built.white[1], 0.0});

    ok = ok && writeXyz(profile, cmsSigRedColorantTag, built.colorants[0]);
    ok = ok && writeXyz(profile, cmsSigGreenColorantTag, built.colorants[1]);
    ok = ok && writeXyz(profile, cmsSigBlueColorantTag, built.colorants[2]);
    CurveSet trc;
    ok = ok && trc.tabulated(built.trc);
    ok = ok && cmsWriteTag(profile, cmsSigRedTRCTag, trc.curves[0]);
    ok = ok && cmsWriteTag(profile, cmsSigGreenTRCTag, trc.curves[1]);
    ok = ok && cmsWriteTag(profile, cmsSigBlueTRCTag, trc.curves[2]);

    if (built.model.kind == DisplayModel::Kind::Lut) {
        // Forward table from channel values to XYZ, with forwardGrid points per side (17, or 33
        // for a display whose channels bleed into each other), and no output curves.
        ok = ok && writeLookup(profile, cmsSigAToB0Tag, built.forwardCurves, built.forwardGrid,
                               built.forwardTable, nullptr);
        // Inverse table from XYZ back to channel values, on the fixed 33-point grid with its own
        // output curves.
        ok = ok && writeLookup(profile, cmsSigBToA0Tag, built.inverseInputCurves, BuiltProfile::kInverseGrid,
                               built.inverseTable, &built.inverseOutputCurves);
    }

    CurveSet vcgt;
    // The calibration ramps become the three curves of the video-card gamma tag.
    ok = ok && vcgt.tabulated(built.calibration.ramps);
    ok = ok && cmsWriteTag(profile, cmsSigVcgtTag, vcgt.curves);

    if (!built.settings.dictionary.empty()) {
        ok = ok && oculane_icc::writeMetaData(profile, built.settings.dictionary);
    }
    if (built.settings.writeMakeAndModel) {
        ok = ok && writeMakeAndModel(profile, built.settings.makeAndModel);
    }
    if (cxf) {
        ok = ok && oculane_icc::writeCxfData(profile, *cxf);
    }

    // Saved straight into a growing buffer: lcms2's own memory save serialises the profile twice over.
    GrowingBuffer buffer;
    cmsIOHANDLER io = buffer.handler();
    // The size check makes sure bytes 80 to 83 exist before the creator is patched in.
    if (!ok || cmsSaveProfileToIOhandler(profile, &io) == 0 || buffer.bytes.size() <= kCreatorOffset + 4) {
        return false;
    }
    // The swap hands the written buffer to the caller; whatever bytes held before goes out with
    // buffer.
    bytes.swap(buffer.bytes);
    // lcms2 has no setter for the header's creator (bytes 80-83, big-endian).
    for (int i = 0; i < 4; ++i) {
        // Big-endian: byte 80 gets kCreator's highest byte.
        bytes[kCreatorOffset + static_cast<std::size_t>(i)] =
            static_cast<char>((kCreator >> (24 - 8 * i)) & 0xFF);
    }
    return true;
}

} // namespace oculane_display
