// Writes the working profiles that ship in the "Profiles" folder beside the program:
//   Lab-Profile.icm, labpreview.icc   Lab identity profiles (ICC v4 and v2), D50 white
//   sRGB-Profile.icc                  lcms2's sRGB (IEC 61966-2-1)
//   XYZ-Profile.icc                   XYZ identity profile
//   CMYK-Profile.icc, cmykPreview.icc and CMYK_1-Profile.icc ... CMYK_4-Profile.icc
//                                     printer profiles of the ink model below
// The linear display profile is written by make-linear-profile.
//
// The ink model: each print condition names the CIELab of its paper and of its four solid inks
// printed on that paper. In XYZ, an ink filters the paper by the ratio ink / paper per component, and
// an overprint multiplies the filters (16 Neugebauer primaries). A tint mixes the primaries with
// Demichel's weights under the Yule-Nielsen law with factor n, which stands in for dot gain. The
// CMYK to Lab table samples the model on a 17-step grid. The Lab to CMYK table inverts it on a
// 33-step grid: the closest CMY without black (least squares in Lab, clipped to 0-100 %), black
// from the grey component of that CMY by the condition's black-generation curve, then CMY again
// with that black, and the total ink kept under the condition's limit. Colorimetry is stored as
// the model gives it, against the D50 media white.
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;

// Everything InkModel and writeCmykProfile read for one printer profile; the two grids give the
// CLUT points per axis.
struct PrintCondition
{
    const char* fileName;
    const char* description;
    Vec3 paperLab;
    Vec3 inkLab[4]; // cyan, magenta, yellow, black solids on the paper
    // Primaries are stored as XYZ^(1/n) and the mixed sum is raised back to the power n.
    double yuleNielsen;
    double totalInkLimit; // sum of the four channels, 0-4
    double blackStart;    // grey component at which black starts
    double blackGamma;    // shape of the black-generation curve
    int forwardGrid;
    int inverseGrid;
};

const PrintCondition kCoated = {
    "CMYK-Profile.icc",
    "CMYK-Profile (coated paper, 320% ink)",
    {95.0, 0.0, -2.0},
    {{55.0, -37.0, -50.0}, {48.0, 74.0, -3.0}, {89.0, -5.0, 93.0}, {16.0, 0.0, 0.0}},
    2.0,
    3.2,
    0.35,
    1.3,
    17,
    33};

// Both conversions go through lcms2 against its D50 white, so the ink model works in D50-relative
// XYZ.
Vec3 labToXyz(const Vec3& lab)
{
    const cmsCIELab in{lab[0], lab[1], lab[2]};
    cmsCIEXYZ out;
    cmsLab2XYZ(cmsD50_XYZ(), &out, &in);
    return {out.X, out.Y, out.Z};
}

Vec3 xyzToLab(const Vec3& xyz)
{
    const cmsCIEXYZ in{xyz[0], xyz[1], xyz[2]};
    cmsCIELab out;
    cmsXYZ2Lab(cmsD50_XYZ(), &out, &in);
    return {out.L, out.a, out.b};
}

class InkModel
{
public:
    // Builds the 16 primaries: bit k of set turns on ink k (0 cyan to 3 black), and each ink
    // present multiplies the paper XYZ by its filter; e.g. set 5 is cyan overprinted with yellow.
    explicit InkModel(const PrintCondition& condition) : m_condition(condition)
    {
        const Vec3 paper = labToXyz(condition.paperLab);
        Vec3 filters[4];
        for (int ink = 0; ink < 4; ++ink) {
            const Vec3 solid = labToXyz(condition.inkLab[ink]);
            for (int c = 0; c < 3; ++c) {
                filters[ink][c] = solid[c] / paper[c];
            }
        }
        for (int set = 0; set < 16; ++set) {
            Vec3 primary = paper;
            for (int ink = 0; ink < 4; ++ink) {
                if (set & (1 << ink)) {
                    for (int c = 0; c < 3; ++c) {
                        primary[c] *= filters[ink][c];
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                // Kept in the 1/n domain so lab() can mix the primaries linearly.
                m_primaries[set][c] = std::pow(primary[c], 1.0 / condition.yuleNielsen);
            }
        }
    }

    // Lab of a tint, channels 0-1.
    Vec3 lab(const double cmyk[4]) const
    {
        // Demichel weights: the product over the inks of coverage or its complement, so the 16
        // weights sum to 1; e.g. cmyk 0.5, 0, 0, 0 gives set 0 and set 1 a weight of 0.5 each and
        // every other set 0.
        Vec3 sum = {0.0, 0.0, 0.0};
        for (int set = 0; set < 16; ++set) {
            double weight = 1.0;
            for (int ink = 0; ink < 4; ++ink) {
                weight *= (set & (1 << ink)) ? cmyk[ink] : 1.0 - cmyk[ink];
            }
            for (int c = 0; c < 3; ++c) {
                sum[c] += weight * m_primaries[set][c];
            }
        }
        for (double& value : sum) {
            // The clamp keeps pow away from a negative base, which yields NaN for a non-integer n.
            value = std::pow(std::max(value, 0.0), m_condition.yuleNielsen);
        }
        return xyzToLab(sum);
    }

    // CMY that comes closest to target with black fixed, starting from cmy.
    void solveCmy(const Vec3& target, double black, double cmy[3]) const
    {
        // Damped Gauss-Newton on the three CMY channels with black held fixed; cmy is both the
        // start point and the result, so callers can warm-start from a neighbouring solution. It
        // stops after 40 iterations, once the squared Lab error is under 1e-8, or when 8 damping
        // attempts fail to improve.
        double lambda = 1e-3;
        double cmyk[4] = {cmy[0], cmy[1], cmy[2], black};
        double error = distance2(lab(cmyk), target);
        for (int iteration = 0; iteration < 40 && error > 1e-8; ++iteration) {
            const Vec3 here = lab(cmyk);
            double jacobian[3][3];
            for (int j = 0; j < 3; ++j) {
                double probe[4] = {cmyk[0], cmyk[1], cmyk[2], black};
                // Forward difference stepping inward, so the probe stays inside 0-1; e.g. a
                // channel at 0.9 is probed at 0.8999.
                const double step = probe[j] > 0.5 ? -1e-4 : 1e-4;
                probe[j] += step;
                const Vec3 moved = lab(probe);
                for (int i = 0; i < 3; ++i) {
                    jacobian[i][j] = (moved[i] - here[i]) / step;
                }
            }
            // Levenberg-Marquardt step: (J^T J + lambda diag) d = J^T r.
            double normal[3][3] = {};
            double gradient[3] = {};
            for (int a = 0; a < 3; ++a) {
                for (int i = 0; i < 3; ++i) {
                    gradient[a] += jacobian[i][a] * (target[i] - here[i]);
                    for (int b = 0; b < 3; ++b) {
                        normal[a][b] += jacobian[i][a] * jacobian[i][b];
                    }
                }
            }
            bool improved = false;
            for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
                double m[3][3];
                for (int a = 0; a < 3; ++a) {
                    for (int b = 0; b < 3; ++b) {
                        // Each diagonal entry grows by lambda times itself, plus 1e-9 so a zero
                        // diagonal still gets damping.
                        m[a][b] = normal[a][b] + (a == b ? lambda * (normal[a][a] + 1e-9) : 0.0);
                    }
                }
                double delta[3];
                // A singular system raises the damping and counts as one of the 8 attempts.
                if (!solve3(m, gradient, delta)) {
                    lambda *= 10.0;
                    continue;
                }
                double trial[4] = {cmyk[0], cmyk[1], cmyk[2], black};
                for (int j = 0; j < 3; ++j) {
                    // Clamping keeps the trial inside 0-1 per channel; the step is kept only if
                    // the error falls.
                    trial[j] = std::clamp(trial[j] + delta[j], 0.0, 1.0);
                }
                const double trialError = distance2(lab(trial), target);
                if (trialError < error) {
                    std::copy(trial, trial + 3, cmyk);
                    error = trialError;
                    // An accepted step relaxes the damping tenfold, down to 1e-7; a rejected step
                    // raises it tenfold.
                    lambda = std::max(lambda / 10.0, 1e-7);
                    improved = true;
                } else {
                    lambda *= 10.0;
                }
            }
            if (!improved) {
                break;
            }
        }
        std::copy(cmyk, cmyk + 3, cmy);
    }

    // CMYK for a Lab colour following the black generation and the ink limit.
    void separate(const Vec3& target, double cmy[3], double out[4]) const
    {
        // The first solve uses no black; the smallest of its three channels is the grey component.
        solveCmy(target, 0.0, cmy);
        const double grey = std::min({cmy[0], cmy[1], cmy[2]});
        const double start = m_condition.blackStart;
        // Zero up to blackStart, then ((grey - start) / (1 - start))^gamma; e.g. coated with start
        // 0.35, gamma 1.3 and grey 0.675 gives 0.5^1.3, about 0.406.
        double black = grey > start ? std::pow((grey - start) / (1.0 - start), m_condition.blackGamma) : 0.0;
        double mixed[3] = {cmy[0], cmy[1], cmy[2]};
        // CMY is re-solved with the chosen black; while the total is over the limit, half the
        // excess moves into black. For example, a total of 3.4 against a 3.2 limit raises black by
        // 0.1. This runs at most six rounds, or until black is full.
        for (int round = 0; round < 6; ++round) {
            solveCmy(target, black, mixed);
            const double total = mixed[0] + mixed[1] + mixed[2] + black;
            if (total <= m_condition.totalInkLimit || black >= 1.0) {
                break;
            }
            black = std::min(1.0, black + (total - m_condition.totalInkLimit) / 2.0);
        }
        const double total = mixed[0] + mixed[1] + mixed[2] + black;
        // Any excess that remains is removed by scaling CMY proportionally, so CMY plus black
        // lands exactly on the limit.
        if (total > m_condition.totalInkLimit) {
            const double scale =
                std::max(0.0, m_condition.totalInkLimit - black) / (mixed[0] + mixed[1] + mixed[2]);
            for (double& value : mixed) {
                value *= scale;
            }
        }
        out[0] = mixed[0];
        out[1] = mixed[1];
        out[2] = mixed[2];
        out[3] = black;
    }

private:
    static double distance2(const Vec3& a, const Vec3& b)
    {
        // Squared Euclidean Lab distance, compared directly without a square root.
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    }

    // Cramer's rule: unknown k is the determinant with column k replaced by r, divided by det; on
    // a near-zero determinant it returns false and leaves x unset.
    static bool solve3(const double m[3][3], const double r[3], double x[3])
    {
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (std::fabs(det) < 1e-300) {
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            double c[3][3];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    c[i][j] = j == k ? r[i] : m[i][j];
                }
            }
            x[k] = (c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
                    c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
                    c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0])) /
                   det;
        }
        return true;
    }

    // Held by reference, so the condition must outlive the model; in writeCmykProfile both live in
    // the same call.
    const PrintCondition& m_condition;
    Vec3 m_primaries[16];
};

bool setText(cmsHPROFILE profile, cmsTagSignature tag, const char* text)
{
    // One English/US entry; cmsWriteTag stores its own copy, so the MLU is freed here whether or
    // not the write succeeded.
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    const bool ok = mlu && cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

bool finish(cmsHPROFILE profile, const std::string& path, const char* description)
{
    // Takes ownership: the profile is closed on every path, so callers pass a fresh handle and
    // never close it themselves; a null profile only reports failure.
    bool ok = profile != nullptr;
    ok = ok && setText(profile, cmsSigProfileDescriptionTag, description);
    ok = ok && setText(profile, cmsSigCopyrightTag, "No copyright, use freely");
    ok = ok && cmsSaveProfileToFile(profile, path.c_str());
    if (profile) {
        cmsCloseProfile(profile);
    }
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    }
    return ok;
}

int forwardSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* model = static_cast<const InkModel*>(cargo);
    // CLUT nodes arrive as 16-bit values, and dividing by 65535 gives coverage from 0 to 1; e.g.
    // node 8 of a 17-point grid is 32768, about 0.5.
    const double cmyk[4] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0};
    const Vec3 lab = model->lab(cmyk);
    const cmsCIELab value{lab[0], lab[1], lab[2]};
    // Stores Lab in lcms2's 16-bit v4 encoding, the form the CLUT output expects.
    cmsFloat2LabEncoded(out, &value);
    return TRUE;
}

// The inverse table is computed ahead, one lightness plane per task, and then copied into the CLUT.
std::vector<cmsUInt16Number> inverseTable(const InkModel& model, int grid)
{
    // Nodes are ordered with L slowest, then a, then b, four channels each; a 33-point grid gives
    // 33³ × 4 = 143748 values.
    std::vector<cmsUInt16Number> table(static_cast<size_t>(grid) * grid * grid * 4);
    auto plane = [&](int l) {
        // Each plane starts from a mid-grey guess, and every later node warm-starts from the
        // previous node's CMY, so results follow the scan order of b inside a.
        double cmy[3] = {0.3, 0.3, 0.3};
        for (int a = 0; a < grid; ++a) {
            for (int b = 0; b < grid; ++b) {
                // Grid indices are spread over 0-65535 and decoded as 16-bit Lab, matching how
                // lcms2 feeds the B-to-A table.
                cmsUInt16Number encoded[3] = {
                    static_cast<cmsUInt16Number>(std::lround(l * 65535.0 / (grid - 1))),
                    static_cast<cmsUInt16Number>(std::lround(a * 65535.0 / (grid - 1))),
                    static_cast<cmsUInt16Number>(std::lround(b * 65535.0 / (grid - 1)))};
                cmsCIELab lab;
                cmsLabEncoded2Float(&lab, encoded);
                double cmyk[4];
                model.separate({lab.L, lab.a, lab.b}, cmy, cmyk);
                cmsUInt16Number* out = &table[((static_cast<size_t>(l) * grid + a) * grid + b) * 4];
                for (int c = 0; c < 4; ++c) {
                    out[c] =
                        static_cast<cmsUInt16Number>(std::lround(std::clamp(cmyk[c], 0.0, 1.0) * 65535.0));
                }
            }
        }
    };
    // Uses between 1 and 8 threads; hardware_concurrency may return 0, which max turns into 1.
    const int workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            // Planes are dealt round-robin; with 4 workers, worker 1 does planes 1, 5, 9 and so
            // on. Each plane writes only its own slice of the table, so no locking is needed.
            for (int l = w; l < grid; l += workers) {
                plane(l);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return table;
}

// Passed through lcms2's void* cargo so the sampler can reach the precomputed table.
struct InverseCargo
{
    const std::vector<cmsUInt16Number>* table;
    int grid;
};

int inverseSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* inverse = static_cast<const InverseCargo*>(cargo);
    size_t index = 0;
    for (int c = 0; c < 3; ++c) {
        // Maps each 16-bit input back to its grid index, in the same L, a, b order as
        // inverseTable; e.g. with 33 points, 32768 maps to 16.
        index = index * static_cast<size_t>(inverse->grid) +
                static_cast<size_t>(std::lround(in[c] * (inverse->grid - 1) / 65535.0));
    }
    const cmsUInt16Number* values = &(*inverse->table)[index * 4];
    std::copy(values, values + 4, out);
    return TRUE;
}

// The ICC lut types hold a table only between curve sets: identity curves on both sides.
bool addIdentityCurves(cmsPipeline* pipeline, cmsUInt32Number inputs, cmsUInt32Number outputs)
{
    // Curves sized to the pipeline's input and output counts go before and after the CLUT already
    // inserted.
    return cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, inputs, nullptr)) &&
           cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, nullptr));
}

bool writeCmykProfile(const PrintCondition& condition, const std::string& folder)
{
    const InkModel model(condition);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    if (!profile) {
        return false;
    }
    // Header of a version 4.3 output-class CMYK profile with a Lab connection space.
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);

    bool ok = cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    cmsPipeline* forward = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* forwardClut =
        cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(condition.forwardGrid), 4, 3, nullptr);
    // Short-circuiting skips every later call once ok is false; the CLUT is sampled before it is
    // inserted, and once inserted it belongs to the pipeline.
    ok = ok && forward && forwardClut &&
         cmsStageSampleCLut16bit(forwardClut, forwardSampler, const_cast<InkModel*>(&model), 0) &&
         cmsPipelineInsertStage(forward, cmsAT_BEGIN, forwardClut) && addIdentityCurves(forward, 4, 3);
    // Linking lets the AToB1 intent share the AToB0 table instead of storing it twice.
    ok = ok && cmsWriteTag(profile, cmsSigAToB0Tag, forward) &&
         cmsLinkTag(profile, cmsSigAToB1Tag, cmsSigAToB0Tag);

    const std::vector<cmsUInt16Number> table = inverseTable(model, condition.inverseGrid);
    // table and cargo are locals that must stay alive until sampling has run, which happens inside
    // this call.
    InverseCargo cargo{&table, condition.inverseGrid};
    cmsPipeline* inverse = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* inverseClut =
        cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(condition.inverseGrid), 3, 4, nullptr);
    ok = ok && inverse && inverseClut && cmsStageSampleCLut16bit(inverseClut, inverseSampler, &cargo, 0) &&
         cmsPipelineInsertStage(inverse, cmsAT_BEGIN, inverseClut) && addIdentityCurves(inverse, 3, 4);
    ok = ok && cmsWriteTag(profile, cmsSigBToA0Tag, inverse) &&
         cmsLinkTag(profile, cmsSigBToA1Tag, cmsSigBToA0Tag);

    // The pipeline owns its inserted stages; when the pipeline could not be allocated, the stage
    // is freed on its own.
    if (forward) {
        cmsPipelineFree(forward);
    } else if (forwardClut) {
        cmsStageFree(forwardClut);
    }
    if (inverse) {
        cmsPipelineFree(inverse);
    } else if (inverseClut) {
        cmsStageFree(inverseClut);
    }
    // On failure the profile is closed here, because finish, which would otherwise close it, is
    // never reached.
    if (!ok) {
        cmsCloseProfile(profile);
        std::fprintf(stderr, "could not build %s\n", condition.fileName);
        return false;
    }
    return finish(profile, folder + "/" + condition.fileName, condition.description);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    // Variants copy kCoated and override fields: preview differs only in name and description, and
    // coated300 lowers the limit to 300 %.
    PrintCondition preview = kCoated;
    preview.fileName = "cmykPreview.icc";
    preview.description = "cmykPreview (coated paper, 320% ink)";

    PrintCondition coated300 = kCoated;
    coated300.fileName = "CMYK_1-Profile.icc";
    coated300.description = "CMYK_1-Profile (coated paper, 300% ink)";
    coated300.totalInkLimit = 3.0;

    const PrintCondition uncoated = {
        "CMYK_2-Profile.icc",
        "CMYK_2-Profile (uncoated paper, 260% ink)",
        {95.0, 0.0, -2.0},
        {{60.0, -26.0, -44.0}, {56.0, 61.0, -1.0}, {89.0, -4.0, 78.0}, {31.0, 1.0, 1.0}},
        2.4,
        2.6,
        0.3,
        1.2,
        17,
        33};

    const PrintCondition newsprint = {
        "CMYK_3-Profile.icc",
        "CMYK_3-Profile (newsprint, 240% ink)",
        {82.0, 0.0, 3.0},
        {{57.0, -23.0, -27.0}, {54.0, 44.0, 0.0}, {78.0, -3.0, 58.0}, {36.0, 1.0, 4.0}},
        2.6,
        2.4,
        0.25,
        1.1,
        17,
        33};

    // Black starts at grey 0.05 and rises linearly, so grey 0.525 gives black 0.5.
    PrintCondition heavyBlack = kCoated;
    heavyBlack.fileName = "CMYK_4-Profile.icc";
    heavyBlack.description = "CMYK_4-Profile (coated paper, 300% ink, heavy black)";
    heavyBlack.totalInkLimit = 3.0;
    heavyBlack.blackStart = 0.05;
    heavyBlack.blackGamma = 1.0;

    bool ok = true;
    // The call comes before && ok, so every profile is attempted even after an earlier failure;
    // any failure makes the exit code 1.
    ok = finish(cmsCreateLab4Profile(nullptr), folder + "/Lab-Profile.icm", "Lab-Profile") && ok;
    ok = finish(cmsCreateLab2Profile(nullptr), folder + "/labpreview.icc", "labpreview") && ok;
    ok = finish(cmsCreate_sRGBProfile(), folder + "/sRGB-Profile.icc", "sRGB-Profile") && ok;
    ok = finish(cmsCreateXYZProfile(), folder + "/XYZ-Profile.icc", "XYZ-Profile") && ok;
    // Each CMYK profile is built from scratch, including its own inverse table.
    const PrintCondition* conditions[] = {&kCoated, &preview, &coated300, &uncoated, &newsprint, &heavyBlack};
    for (const PrintCondition* condition : conditions) {
        ok = writeCmykProfile(*condition, folder) && ok;
    }
    return ok ? 0 : 1;
}
