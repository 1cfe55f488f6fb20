/*
 * Builds an ICC output profile with a Lab PCS from a fitted printer characterization and saves it
 * into a byte buffer. The forward tables come from the characterization's Lab grid: colorimetric
 * as is, and perceptual through the gamut mapping's expansion. The inverse tables come from
 * separating every node of a Lab grid, each separation started from a neighbouring node's answer:
 * colorimetric directly, and perceptual after compression. A gamut table flags nodes whose
 * separation error exceeds kOutOfGamut. All five pipelines are built before the profile exists, so
 * a failed allocation returns before any tag is written.
 */
#include "PrinterProfileBuilder.h"

#include "IccProfileTags.h"

#include "PerceptualMapping.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>

namespace oculane_printer {

namespace {

constexpr uint32_t kCreatorSignature = 0x5A515441; // 'ZQTA'
// Byte offset of the creator field in the ICC header; four bytes are written there after saving.
constexpr std::size_t kCreatorOffset = 80;

using oculane_icc::ProfileCloser;
using oculane_icc::ProfileHandle;
// Deleter so that PipelineHandle frees a pipeline with lcms2's own call.
struct PipelineFreer
{
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;
using PipelineHandle = std::unique_ptr<cmsPipeline, PipelineFreer>;

// Clamps to 0-1 and scales to 16 bits with rounding: 0.5 gives lround(32767.5) = 32768.
cmsUInt16Number word(double value)
{
    return static_cast<cmsUInt16Number>(std::lround(clamp01(value) * 65535.0));
}

// Version 2 profiles use the older 16-bit Lab encoding and version 4 profiles the current one. The
// same flag must drive decodeLab, or a table would not read back as it was written.
void encodeLab(const Triple& lab, bool version2, cmsUInt16Number* out)
{
    const cmsCIELab value{lab[0], lab[1], lab[2]};
    if (version2) {
        cmsFloat2LabEncodedV2(out, &value);
    } else {
        cmsFloat2LabEncoded(out, &value);
    }
}

// The PCS colour of a node of a table with Lab input; lut16 tables (version 2) hold the older encoding.
Triple decodeLab(const cmsUInt16Number in[3], bool version2)
{
    cmsCIELab value;
    if (version2) {
        cmsLabEncoded2FloatV2(&value, in);
    } else {
        cmsLabEncoded2Float(&value, in);
    }
    return {value.L, value.a, value.b};
}

// Curves, table, curves: the shape both lut16 and lutAtoB/lutBtoA hold.
PipelineHandle makePipeline(int inputs, int outputs, int gridPoints,
                            const std::vector<cmsUInt16Number>& table,
                            const std::vector<std::vector<double>>* inputCurves)
{
    // Builds input curves, CLUT and output curves in that order. When null is passed for the
    // curves, as for the output side and for the input side when there are no input curves, lcms2
    // builds identity curves. Any failure frees whatever was made and returns null.
    PipelineHandle pipeline(cmsPipelineAlloc(nullptr, static_cast<cmsUInt32Number>(inputs),
                                             static_cast<cmsUInt32Number>(outputs)));
    if (!pipeline) {
        return nullptr;
    }
    cmsToneCurve* curves[kMaxChannels] = {};
    bool ok = true;
    if (inputCurves) {
        std::vector<cmsUInt16Number> entries;
        for (int k = 0; k < inputs; ++k) {
            const std::vector<double>& curve = (*inputCurves)[static_cast<std::size_t>(k)];
            entries.resize(curve.size());
            std::transform(curve.begin(), curve.end(), entries.begin(), word);
            curves[k] = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(entries.size()),
                                                     entries.data());
            ok = ok && curves[k];
        }
    }
    cmsStage* before = ok ? cmsStageAllocToneCurves(nullptr, static_cast<cmsUInt32Number>(inputs),
                                                    inputCurves ? curves : nullptr)
                          : nullptr;
    // The stage takes copies of the curves, so the temporaries are freed here whether or not the
    // stage was made.
    for (cmsToneCurve* curve : curves) {
        if (curve) {
            cmsFreeToneCurve(curve);
        }
    }
    // table must hold gridPoints^inputs * outputs words in CLUT order, with the first input
    // varying slowest.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(gridPoints),
                                            static_cast<cmsUInt32Number>(inputs),
                                            static_cast<cmsUInt32Number>(outputs), table.data());
    cmsStage* after = cmsStageAllocToneCurves(nullptr, static_cast<cmsUInt32Number>(outputs), nullptr);
    if (!before || !clut || !after) {
        for (cmsStage* stage : {before, clut, after}) {
            if (stage) {
                cmsStageFree(stage);
            }
        }
        return nullptr;
    }
    // The pipeline owns each stage once inserted.
    if (!cmsPipelineInsertStage(pipeline.get(), cmsAT_END, before)) {
        cmsStageFree(clut);
        cmsStageFree(after);
        return nullptr;
    }
    if (!cmsPipelineInsertStage(pipeline.get(), cmsAT_END, clut)) {
        cmsStageFree(after);
        return nullptr;
    }
    if (!cmsPipelineInsertStage(pipeline.get(), cmsAT_END, after)) {
        return nullptr;
    }
    return pipeline;
}

// Writes a one-entry en-US localized string. QString reads the text as UTF-8 before widening it.
// The tag keeps its own copy, so the MLU is freed on both outcomes.
bool writeText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    if (!mlu) {
        return false;
    }
    const std::wstring wide = QString::fromStdString(text).toStdWString();
    bool ok = cmsMLUsetWide(mlu, "en", "US", wide.c_str()) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

// Maps the measurement geometry in degrees to the ICC geometry code, with any angle other than 45,
// 0 or 8 giving 0.
int geometryCode(double degrees)
{
    if (std::abs(degrees - 45.0) < 1e-6 || degrees == 0.0) {
        return 1; // 0/45 or 45/0
    }
    if (std::abs(degrees - 8.0) < 1e-6) {
        return 2; // 0/d or d/0
    }
    return 0;
}

cmsCIEXYZ illuminantXyz(int code)
{
    // CIE 15:2004 whites with Y = 1 for the ICC standard illuminant codes; D50 otherwise.
    switch (code) {
    case 2:
        return {0.95047, 1.0, 1.08883}; // D65
    case 3:
        return {0.97135, 1.0, 1.43929}; // D93
    case 4:
        return {0.99186, 1.0, 0.67393}; // F2
    case 5:
        return {0.95682, 1.0, 0.92149}; // D55
    case 6:
        return {1.09850, 1.0, 0.35585}; // A
    case 7:
        return {1.0, 1.0, 1.0}; // E
    case 8:
        return {0.96413, 1.0, 0.82333}; // F8
    default:
        return {kD50[0], kD50[1], kD50[2]};
    }
}

} // namespace

// Returns false when any pipeline, tag or save step fails.
bool PrinterProfileBuilder::build(const PrinterCharacterization& printer,
                                  const PrinterProfileSettings& settings,
                                  const std::vector<MeasuredRecord>& records, std::vector<char>& bytes)
{
    // Any version other than 2 yields a version 4 profile and its Lab encoding.
    const bool version2 = settings.version == 2;
    const int channels = printer.channels();
    const ForwardTable& table = printer.table();
    const PerceptualMapping perceptual(printer.gamut());
    const PrinterSeparation& separation = printer.separation();

    // Device to PCS: colorimetric as sampled, perceptual as its expansion.
    const std::vector<double>& nodes = table.nodes();
    // nodes packs one Lab triple per node, three doubles each, in the order the CLUT expects.
    const std::size_t forwardNodes = nodes.size() / 3;
    std::vector<cmsUInt16Number> colorimetricForward(nodes.size());
    std::vector<cmsUInt16Number> perceptualForward(nodes.size());
    for (std::size_t i = 0; i < forwardNodes; ++i) {
        const Triple lab = {nodes[i * 3], nodes[i * 3 + 1], nodes[i * 3 + 2]};
        encodeLab(lab, version2, &colorimetricForward[i * 3]);
        encodeLab(perceptual.expand(lab), version2, &perceptualForward[i * 3]);
    }

    // PCS to device: each node from its neighbour's answer, lightness planes outermost.
    const int grid = kInverseGridPoints;
    const std::size_t inverseNodes = static_cast<std::size_t>(grid) * grid * grid;
    std::vector<Device> colorimetric(inverseNodes);
    std::vector<Device> perceptualSeparations(inverseNodes);
    std::vector<cmsUInt16Number> gamut(inverseNodes);
    // b runs fastest and L slowest, which matches the CLUT order with the first input outermost.
    for (int l = 0; l < grid; ++l) {
        for (int a = 0; a < grid; ++a) {
            for (int b = 0; b < grid; ++b) {
                const std::size_t index = (static_cast<std::size_t>(l) * grid + a) * grid + b;
                // Grid node g becomes the word g/(grid-1)*65535 and is then decoded with the
                // profile's own Lab encoding. The target is therefore the Lab a reader of this
                // table means at that node: node 0 of L is lightness 0, and the last node is the
                // top of the encoding's range.
                const cmsUInt16Number in[3] = {word(static_cast<double>(l) / (grid - 1)),
                                               word(static_cast<double>(a) / (grid - 1)),
                                               word(static_cast<double>(b) / (grid - 1))};
                const Triple target = decodeLab(in, version2);
                // The start is the previous node along b, else along a, else along L. Each of
                // these is already solved because of the loop order. Node (0,0,0) has no start, so
                // previous stays at the out-of-range sentinel.
                std::size_t previous = inverseNodes;
                if (b > 0) {
                    previous = index - 1;
                } else if (a > 0) {
                    previous = index - grid;
                } else if (l > 0) {
                    previous = index - static_cast<std::size_t>(grid) * grid;
                }
                const bool hasStart = previous < inverseNodes;
                const PrinterSeparation::Result exact =
                    separation.separate(target, hasStart ? &colorimetric[previous] : nullptr);
                colorimetric[index] = exact.coverage;
                // The gamut table has one output per node: the full word for out of gamut, zero
                // inside.
                gamut[index] = exact.error > kOutOfGamut ? 0xFFFF : 0;
                // Perceptual nodes compress the target first and chain from their own earlier
                // answers, not from the colorimetric ones.
                const PrinterSeparation::Result pleasing = separation.separate(
                    perceptual.compress(target), hasStart ? &perceptualSeparations[previous] : nullptr);
                perceptualSeparations[index] = pleasing.coverage;
            }
        }
    }
    // Packs the separations into channels words per node. Example: an RGB coverage of 0.25 gives
    // word(0.75) = lround(49151.25) = 49151.
    auto deviceTable = [&](const std::vector<Device>& separations) {
        std::vector<cmsUInt16Number> out(inverseNodes * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < inverseNodes; ++i) {
            for (int k = 0; k < channels; ++k) {
                const double coverage = separations[i][static_cast<std::size_t>(k)];
                // RGB printers take values, not coverages: full value is no ink.
                out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(k)] =
                    word(channels == 4 ? coverage : 1.0 - coverage);
            }
        }
        return out;
    };

    // The input curves take device values to the table's effective coverages; RGB values run the
    // other way from coverages (full value is no ink).
    std::vector<std::vector<double>> curves;
    // For RGB, the reversal makes device value 0 read the coverage curve's last entry and full
    // value read its first.
    for (int k = 0; k < channels; ++k) {
        curves.push_back(table.curve(k));
        if (channels == 3) {
            std::reverse(curves.back().begin(), curves.back().end());
        }
    }
    // Forward tables use the characterization's grid size and input curves; the inverse and gamut
    // tables use the fixed inverse grid with identity curves.
    const PipelineHandle forward1 =
        makePipeline(channels, 3, table.gridPoints(), colorimetricForward, &curves);
    const PipelineHandle forward0 = makePipeline(channels, 3, table.gridPoints(), perceptualForward, &curves);
    const PipelineHandle inverse1 = makePipeline(3, channels, grid, deviceTable(colorimetric), nullptr);
    const PipelineHandle inverse0 =
        makePipeline(3, channels, grid, deviceTable(perceptualSeparations), nullptr);
    const PipelineHandle gamutPipeline = makePipeline(3, 1, grid, gamut, nullptr);
    if (!forward1 || !forward0 || !inverse1 || !inverse0 || !gamutPipeline) {
        return false;
    }

    // ProfileHandle owns the profile, so every early return below releases it.
    ProfileHandle profile(cmsCreateProfilePlaceholder(nullptr));
    if (!profile) {
        return false;
    }
    cmsHPROFILE handle = profile.get();
    // Version 2 writes 2.1 and any other value writes 4.3. lcms2 chooses lut16 or lutAtoB/lutBtoA
    // tag types from this version, which is why the Lab encoding follows the same flag.
    cmsSetProfileVersion(handle, version2 ? 2.1 : 4.3);
    cmsSetDeviceClass(handle, cmsSigOutputClass);
    cmsSetColorSpace(handle, channels == 4 ? cmsSigCmykData : cmsSigRgbData);
    cmsSetPCS(handle, cmsSigLabData);
    cmsSetHeaderRenderingIntent(handle, INTENT_PERCEPTUAL);

    const cmsCIEXYZ media = {printer.paperXyz()[0], printer.paperXyz()[1], printer.paperXyz()[2]};
    cmsICCMeasurementConditions measurement{};
    // Observer 1 is the CIE 1931 two-degree observer in the ICC measurement type. The illuminant
    // code is passed through unchanged.
    measurement.Observer = 1;
    measurement.Geometry = static_cast<cmsUInt32Number>(geometryCode(settings.geometry));
    measurement.Flare = 0.0;
    measurement.IlluminantType = static_cast<cmsUInt32Number>(settings.illuminant);
    cmsICCViewingConditions viewing{};
    const cmsCIEXYZ white = illuminantXyz(settings.illuminant);
    // A print viewed at 500 lux: the illuminant's luminance in cd/m2, the surround a fifth of it.
    const double luminance = 500.0 / 3.14159265358979;
    viewing.IlluminantXYZ = {white.X * luminance, white.Y * luminance, white.Z * luminance};
    viewing.SurroundXYZ = {white.X * luminance * 0.2, white.Y * luminance * 0.2, white.Z * luminance * 0.2};
    viewing.IlluminantType = static_cast<cmsUInt32Number>(settings.illuminant);

    // The && chain stops at the first failed tag. AToB2 and BToA2 are links to the perceptual tags
    // rather than copies.
    bool ok = writeText(handle, cmsSigProfileDescriptionTag, settings.description) &&
              writeText(handle, cmsSigCopyrightTag, "No copyright, use freely") &&
              cmsWriteTag(handle, cmsSigMediaWhitePointTag, &media) &&
              cmsWriteTag(handle, cmsSigAToB0Tag, forward0.get()) &&
              cmsWriteTag(handle, cmsSigAToB1Tag, forward1.get()) &&
              cmsLinkTag(handle, cmsSigAToB2Tag, cmsSigAToB0Tag) &&
              cmsWriteTag(handle, cmsSigBToA0Tag, inverse0.get()) &&
              cmsWriteTag(handle, cmsSigBToA1Tag, inverse1.get()) &&
              cmsLinkTag(handle, cmsSigBToA2Tag, cmsSigBToA0Tag) &&
              cmsWriteTag(handle, cmsSigGamutTag, gamutPipeline.get()) &&
              cmsWriteTag(handle, cmsSigMeasurementTag, &measurement) &&
              cmsWriteTag(handle, cmsSigViewingConditionsTag, &viewing) && writeMeasuredData(handle, records);
    // A save with a null buffer only reports the size. A profile no longer than the creator
    // field's end is refused, so the later byte patch stays inside the buffer.
    cmsUInt32Number size = 0;
    ok = ok && cmsSaveProfileToMem(handle, nullptr, &size) && size > kCreatorOffset + 4;
    if (!ok) {
        return false;
    }
    bytes.assign(size, '\0');
    if (!cmsSaveProfileToMem(handle, bytes.data(), &size)) {
        return false;
    }
    // lcms2 has no setter for the header's creator.
    for (int i = 0; i < 4; ++i) {
        // Writes the most significant byte first, as ICC headers are big-endian: the shift is 24
        // for byte 0 and falls to 0 for byte 3.
        bytes[kCreatorOffset + static_cast<std::size_t>(i)] =
            static_cast<char>((kCreatorSignature >> (24 - 8 * i)) & 0xFF);
    }
    return true;
}

} // namespace oculane_printer
