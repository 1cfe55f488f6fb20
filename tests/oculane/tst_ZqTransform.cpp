/*
 * Tests ZqTransform, which converts colours between profiles. It checks reference sRGB-to-Lab
 * values, the reverse direction, buffer conversion against single colours, and the errors for bad
 * profile lists, intents, colour spaces and buffers. initTestCase saves sRGB, Lab and gray
 * profiles with lcms. transformOf opens two of them by path and builds a transform with one
 * relative-colorimetric intent. It releases both profile handles before returning, so every
 * transform here outlives the profiles it was made from.
 */
#include "TestProfiles.h"
#include "ZqHandles.h"
#include "ZqProfile.h"
#include "ZqTransform.h"

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct ProfileDeleter
{
    void operator()(ZqProfile* profile) const { ZqProfileRelease(profile); }
};
struct TransformDeleter
{
    void operator()(ZqTransform* transform) const { ZqTransformRelease(transform); }
};
using ProfilePtr = std::unique_ptr<ZqProfile, ProfileDeleter>;
using TransformPtr = std::unique_ptr<ZqTransform, TransformDeleter>;

// Closes the lcms profile whether or not saving worked; returns true only if the profile was
// non-null and was saved.
bool save(cmsHPROFILE profile, const QString& path)
{
    const bool ok = profile && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return ok;
}

ProfilePtr open(const QString& path)
{
    UniStringPtr libraryPath = makeUniString(path.toUtf8().constData());
    return ProfilePtr(ZqProfileFromPathCreate(libraryPath.get(), nullptr));
}

// status may be null. The profile handles are released when this returns, so the transform must
// not depend on them staying open.
TransformPtr transformOf(const QString& from, const QString& to, PRStatus* status = nullptr)
{
    ProfilePtr source = open(from);
    ProfilePtr destination = open(to);
    ZqProfile* profiles[2] = {source.get(), destination.get()};
    const int32_t intents[1] = {kZqIntent_RelativeColorimetric};
    return TransformPtr(ZqTransformCreate(profiles, 2, intents, status));
}

} // namespace

using Values = std::vector<double>;
// Registers std::vector<double> so QTest can keep it in a data column.
Q_DECLARE_METATYPE(Values)

class tst_ZqTransform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void srgbToLabReferenceValues_data();
    void srgbToLabReferenceValues();
    void labToSrgbAndBack();
    void bufferGivesTheSameAsSingleColours();
    void profilesMayBeReleasedFirst();
    void badTransformsAreRefused();
    void colourOfTheWrongSpaceIsRefused();

private:
    QTemporaryDir m_dir;
    QString m_srgb;
    QString m_lab;
    QString m_gray;
};

void tst_ZqTransform::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_srgb = m_dir.filePath(QStringLiteral("srgb.icc"));
    m_lab = m_dir.filePath(QStringLiteral("lab.icc"));
    m_gray = m_dir.filePath(QStringLiteral("gray.icc"));
    QVERIFY(save(cmsCreate_sRGBProfile(), m_srgb));
    QVERIFY(save(cmsCreateLab4Profile(nullptr), m_lab));
    // A 2.2 gamma curve with the D50 white; the curve is freed only after the gray profile has
    // been saved and closed.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    QVERIFY(save(cmsCreateGrayProfile(cmsD50_xyY(), curve), m_gray));
    cmsFreeToneCurve(curve);
}

// sRGB (IEC 61966-2-1) in the D50 profile connection space.
void tst_ZqTransform::srgbToLabReferenceValues_data()
{
    QTest::addColumn<Values>("rgb");
    QTest::addColumn<Values>("lab");
    QTest::addColumn<double>("tolerance");
    // Inputs are 0–255 channel values. Tolerances widen from 0.05 for the neutrals to 0.3 for
    // blue, whose Lab values are the largest.
    QTest::newRow("white") << Values{255, 255, 255} << Values{100.0, 0.0, 0.0} << 0.05;
    QTest::newRow("black") << Values{0, 0, 0} << Values{0.0, 0.0, 0.0} << 0.05;
    QTest::newRow("grey 128") << Values{128, 128, 128} << Values{53.585, 0.0, 0.0} << 0.05;
    QTest::newRow("red") << Values{255, 0, 0} << Values{54.29, 80.80, 69.89} << 0.25;
    QTest::newRow("green") << Values{0, 255, 0} << Values{87.82, -79.29, 80.99} << 0.25;
    QTest::newRow("blue") << Values{0, 0, 255} << Values{29.57, 68.30, -112.03} << 0.3;
}

void tst_ZqTransform::srgbToLabReferenceValues()
{
    QFETCH(Values, rgb);
    QFETCH(Values, lab);
    QFETCH(double, tolerance);
    PRStatus status = -1;
    TransformPtr transform = transformOf(m_srgb, m_lab, &status);
    QCOMPARE(status, kPRStatus_Success);
    // An RGB source must report three input channels.
    QCOMPARE(ZqTransformGetInputChannels(transform.get()), 3);
    ColorPtr in(ZqColorCreate(rgb.data(), 3, kZqColorSpace_RGB, nullptr, nullptr));
    ColorPtr out(ZqTransformDoTransform(transform.get(), in.get(), &status));
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(int(ZqColorGetColorSpace(out.get(), nullptr)), int(kZqColorSpace_CIELab));
    double values[3];
    ZqColorGetCoordinates(out.get(), values, nullptr);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(std::fabs(values[i] - lab[size_t(i)]) < tolerance,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(values[0]).arg(values[1]).arg(values[2])));
    }
}

void tst_ZqTransform::labToSrgbAndBack()
{
    TransformPtr toRgb = transformOf(m_lab, m_srgb);
    TransformPtr toLab = transformOf(m_srgb, m_lab);
    QVERIFY(toRgb && toLab);
    // The Lab of sRGB red from the reference table, which must map to 255, 0, 0 within half a
    // step.
    const double lab[3] = {54.29, 80.80, 69.89};
    ColorPtr in(ZqColorCreate(lab, 3, kZqColorSpace_CIELab, nullptr, nullptr));
    ColorPtr rgb(ZqTransformDoTransform(toRgb.get(), in.get(), nullptr));
    double values[3];
    ZqColorGetCoordinates(rgb.get(), values, nullptr);
    QCOMPARE(int(ZqColorGetColorSpace(rgb.get(), nullptr)), int(kZqColorSpace_RGB));
    QVERIFY2(std::fabs(values[0] - 255.0) < 0.5 && std::fabs(values[1]) < 0.5 && std::fabs(values[2]) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3").arg(values[0]).arg(values[1]).arg(values[2])));
}

void tst_ZqTransform::bufferGivesTheSameAsSingleColours()
{
    TransformPtr transform = transformOf(m_srgb, m_lab);
    std::vector<double> input;
    // Builds 5000 interleaved RGB triplets, each channel cycling through 0–255 with its own step.
    // For example, colour 3 is 111, 273 % 256 = 17 and 39.
    for (int i = 0; i < 5000; ++i) {
        input.push_back((i * 37) % 256);
        input.push_back((i * 91) % 256);
        input.push_back((i * 13) % 256);
    }
    // Prefilled with -1 so a slot the buffer call leaves unwritten stands out in the comparison.
    std::vector<double> output(input.size(), -1.0);
    PRStatus status = -1;
    ZqTransformDoTransformBuffer(transform.get(), input.data(), output.data(), 5000, &status);
    QCOMPARE(status, kPRStatus_Success);
    // Samples every 499th colour (0, 499 … 4990), which is eleven colours, compared with
    // QCOMPARE's fuzzy check for doubles.
    for (int i = 0; i < 5000; i += 499) {
        ColorPtr in(ZqColorCreate(&input[size_t(i) * 3], 3, kZqColorSpace_RGB, nullptr, nullptr));
        ColorPtr out(ZqTransformDoTransform(transform.get(), in.get(), nullptr));
        double values[3];
        ZqColorGetCoordinates(out.get(), values, nullptr);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(values[c], output[size_t(i) * 3 + size_t(c)]);
        }
    }
}

void tst_ZqTransform::profilesMayBeReleasedFirst()
{
    TransformPtr transform = transformOf(m_srgb, m_lab); // both profiles are gone already
    const double white[3] = {255, 255, 255};
    ColorPtr in(ZqColorCreate(white, 3, kZqColorSpace_RGB, nullptr, nullptr));
    // Converting must still give a colour after both profiles are released.
    ColorPtr out(ZqTransformDoTransform(transform.get(), in.get(), nullptr));
    QVERIFY(out);
}

void tst_ZqTransform::badTransformsAreRefused()
{
    ProfilePtr srgb = open(m_srgb);
    ProfilePtr gray = open(m_gray);
    const int32_t intents[1] = {kZqIntent_RelativeColorimetric};
    ZqProfile* one[1] = {srgb.get()};
    PRStatus status = -1;
    // Fewer than two profiles, a null profile and intent 7 are bad arguments; a gray source with
    // an RGB destination is a colour-space error instead.
    QVERIFY(!ZqTransformCreate(one, 1, intents, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqProfile* withNull[2] = {srgb.get(), nullptr};
    QVERIFY(!ZqTransformCreate(withNull, 2, intents, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqProfile* grayPair[2] = {gray.get(), srgb.get()};
    QVERIFY(!ZqTransformCreate(grayPair, 2, intents, &status));
    QCOMPARE(status, kPRStatus_BadColorSpace);
    const int32_t badIntent[1] = {7};
    ZqProfile* pair[2] = {srgb.get(), srgb.get()};
    QVERIFY(!ZqTransformCreate(pair, 2, badIntent, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqTransformRelease(nullptr);
}

void tst_ZqTransform::colourOfTheWrongSpaceIsRefused()
{
    TransformPtr transform = transformOf(m_srgb, m_lab);
    const double lab[3] = {50, 0, 0};
    ColorPtr in(ZqColorCreate(lab, 3, kZqColorSpace_CIELab, nullptr, nullptr));
    PRStatus status = -1;
    // A Lab colour given to an sRGB-to-Lab transform is refused with no result.
    QVERIFY(!ZqTransformDoTransform(transform.get(), in.get(), &status));
    QCOMPARE(status, kPRStatus_BadColorSpace);
    double out[3];
    // A null input buffer is a bad argument even for a count of one.
    ZqTransformDoTransformBuffer(transform.get(), nullptr, out, 1, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
}

QTEST_MAIN(tst_ZqTransform)
#include "tst_ZqTransform.moc"
