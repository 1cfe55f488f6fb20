// The compiled-in linear display profile: an ICC v2 display profile with an identity video-card gamma table.
#include "Execute.h"

#include <QFile>
#include <QtTest>

#include <lcms2.h>

class TestLinearProfileResource : public QObject
{
    Q_OBJECT

private slots:
    void profileIsV2DisplayWithIdentityVcgt();
    void registeringAgainHasNoEffect();
};

void TestLinearProfileResource::profileIsV2DisplayWithIdentityVcgt()
{
    QFile file(QStringLiteral(":/Profiles/DisplayProfile_Linear.icc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    QVERIFY(profile);
    // cmsGetEncodedICCversion packs the major version into the top byte, so shifting right by 24
    // leaves just the major number, which must be 2.
    QCOMPARE(int(cmsGetEncodedICCversion(profile) >> 24), 2);
    QCOMPARE(cmsGetDeviceClass(profile), cmsSigDisplayClass);
    QCOMPARE(cmsGetColorSpace(profile), cmsSigRgbData);

    auto** vcgt = static_cast<cmsToneCurve**>(cmsReadTag(profile, cmsSigVcgtTag));
    QVERIFY(vcgt);
    for (int channel = 0; channel < 3; ++channel) {
        // Each of the three channel curves must map every 8-bit level, widened to 16 bits by
        // multiplying by 257, back to itself. For example, level 128 goes in as 32896 and must
        // come out as 32896, and level 255 maps 65535 to 65535.
        for (int i = 0; i < 256; ++i)
            QCOMPARE(int(cmsEvalToneCurve16(vcgt[channel], cmsUInt16Number(i * 257))), i * 257);
    }
    // The tone curves are linear.
    auto* red = static_cast<cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag));
    QVERIFY(red);
    QVERIFY(cmsIsToneCurveLinear(red));
    cmsCloseProfile(profile);
}

void TestLinearProfileResource::registeringAgainHasNoEffect()
{
    // Registering the resources a second time must also return 1 and must leave the profile
    // reachable afterwards.
    QCOMPARE(qInitResources_calibration(), 1);
    QCOMPARE(qInitResources_calibration(), 1);
    QVERIFY(QFile::exists(QStringLiteral(":/Profiles/DisplayProfile_Linear.icc")));
}

QTEST_GUILESS_MAIN(TestLinearProfileResource)
#include "tst_LinearProfileResource.moc"
