/*
 * Tests ZqProfile: opening ICC profiles by path, reading header fields, metadata, the CxF tag, the
 * white point and the creation time, and refusing bad files and null arguments. Profiles are
 * written into a temporary directory by writeTestProfile or lcms and then opened by path. Some
 * queries take a profile handle, while ZqProfileGetCxfDataBuffer, ZqProfileGetWhiteXYZ and
 * ZqProfileGetCreationTime take the path as a ZqUniString. Handles and returned strings sit in
 * unique_ptr wrappers, so each is released even when a check ends a test early.
 */
#include "TestProfiles.h"
#include "ZqHandles.h"
#include "ZqProfile.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

struct ProfileDeleter
{
    void operator()(ZqProfile* profile) const { ZqProfileRelease(profile); }
};
using ProfilePtr = std::unique_ptr<ZqProfile, ProfileDeleter>;

ProfilePtr openProfile(const QString& path, PRStatus* status)
{
    UniStringPtr libraryPath = makeUniString(path.toUtf8().constData());
    return ProfilePtr(ZqProfileFromPathCreate(libraryPath.get(), status));
}

// Takes ownership of the returned string and releases it. A null result becomes "<null>", so a
// failed query shows in the QCOMPARE message instead of crashing.
QString textOf(ZqUniString* string)
{
    UniStringPtr owned(string);
    return owned ? QString::fromUtf8(ZqUniStringToUtf8(owned.get(), nullptr)) : QStringLiteral("<null>");
}

constexpr cmsUInt32Number kCreator = 0x5A515441; // 'ZQTA'

} // namespace

class tst_ZqProfile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void queriesOfAProfileWeWrote();
    void metadataKeepsOrderAndNonAsciiText();
    void profileWithoutMetadataGivesAnEmptyMap();
    void embeddedCxfComesBackAsWritten();
    void cxfQueriesOfAProfileWithoutOne();
    void whiteIsScaledByTheLuminanceTag();
    void creationTime();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void oversizedFileIsRefusedUnread();
    void corruptCxfTagIsReported();
    void nullArgumentsAreHarmless();

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    QString m_good;
};

// As an init slot this runs before every test, so good.icc is rewritten each time inside the one
// directory the object owns.
void tst_ZqProfile::init()
{
    QVERIFY(m_dir.isValid());
    m_good = path("good.icc");
    TestProfileContents contents;
    contents.creator = kCreator;
    contents.metadata = {{"CreatorApp", "TandrelStudio"}, {"MeasuredAmbient", "120"}};
    QVERIFY(writeTestProfile(m_good, contents));
}

void tst_ZqProfile::queriesOfAProfileWeWrote()
{
    PRStatus status = -1;
    ProfilePtr profile = openProfile(m_good, &status);
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(profile);
    // Each query overwrites status and only the last one is checked; the others are judged by
    // their returned text.
    QCOMPARE(textOf(ZqProfileGetCreator(profile.get(), &status)), QStringLiteral("ZQTA"));
    QCOMPARE(textOf(ZqProfileGetDeviceClass(profile.get(), &status)), QStringLiteral("mntr"));
    QCOMPARE(textOf(ZqProfileGetDescription(profile.get(), &status)), QStringLiteral("Test Profile"));
    QCOMPARE(textOf(ZqProfileGetLocation(profile.get(), &status)), m_good);
    QCOMPARE(int(ZqProfileGetColorSpace(profile.get(), &status)), int(kZqColorSpace_RGB));
    QCOMPARE(status, kPRStatus_Success);
}

void tst_ZqProfile::metadataKeepsOrderAndNonAsciiText()
{
    const QString file = path("meta.icc");
    TestProfileContents contents;
    // The names are written out of alphabetical order, so the expected list shows that the map
    // keeps file order rather than sorting.
    contents.metadata = {{"Zeta", "last"}, {"CreatorApp", "Tandrel Stüdio"}, {"Ämbient", "über 120 lx"}};
    QVERIFY(writeTestProfile(file, contents));
    PRStatus status = -1;
    ProfilePtr profile = openProfile(file, &status);
    NameValueMapPtr map(ZqProfileGetMetaDataMap(profile.get(), &status));
    QCOMPARE(status, kPRStatus_Success);
    int32_t count = 0;
    ZqUniString** names = ZqNameValueMapGetNames(map.get(), &count, &status);
    QCOMPARE(count, 3);
    QStringList order;
    for (int32_t i = 0; i < count; ++i) {
        order << QString::fromUtf8(ZqUniStringToUtf8(names[i], nullptr));
    }
    ZqNameValueMapReleaseNames(names, count);
    QCOMPARE(order,
             (QStringList{QStringLiteral("Zeta"), QStringLiteral("CreatorApp"), QStringLiteral("Ämbient")}));
    UniStringPtr key = makeUniString("Ämbient");
    // Lookup with a non-ASCII key must match the UTF-8 name read from the file.
    QCOMPARE(textOf(ZqNameValueMapGetValue(map.get(), key.get(), &status)), QStringLiteral("über 120 lx"));
}

void tst_ZqProfile::profileWithoutMetadataGivesAnEmptyMap()
{
    const QString file = path("plain.icc");
    QVERIFY(writeTestProfile(file, TestProfileContents()));
    PRStatus status = -1;
    ProfilePtr profile = openProfile(file, &status);
    NameValueMapPtr map(ZqProfileGetMetaDataMap(profile.get(), &status));
    // A profile without metadata is not an error: the call succeeds and gives an empty map.
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(ZqNameValueMapGetCount(map.get(), nullptr), 0);
}

void tst_ZqProfile::embeddedCxfComesBackAsWritten()
{
    const QString file = path("cxf.icc");
    TestProfileContents contents;
    contents.withCxf = true;
    contents.cxf = "<?xml version=\"1.0\"?><cc:CxF>Grün ✓</cc:CxF>";
    QVERIFY(writeTestProfile(file, contents));
    UniStringPtr libraryPath = makeUniString(file.toUtf8().constData());
    PRStatus status = -1;
    QCOMPARE(textOf(ZqProfileGetCxfDataBuffer(libraryPath.get(), &status)),
             QString::fromStdString(contents.cxf));
    QCOMPARE(status, kPRStatus_Success);
}

void tst_ZqProfile::cxfQueriesOfAProfileWithoutOne()
{
    UniStringPtr libraryPath = makeUniString(m_good.toUtf8().constData());
    PRStatus status = -1;
    QVERIFY(!ZqProfileGetCxfDataBuffer(libraryPath.get(), &status));
    // A profile without the tag gives null with NotFound, unlike the unreadable tag in
    // corruptCxfTagIsReported, which gives BadProfile.
    QCOMPARE(status, kPRStatus_NotFound);
}

void tst_ZqProfile::whiteIsScaledByTheLuminanceTag()
{
    const QString file = path("white.icc");
    TestProfileContents contents;
    contents.luminance = 160.0;
    QVERIFY(writeTestProfile(file, contents));
    UniStringPtr libraryPath = makeUniString(file.toUtf8().constData());
    PRStatus status = -1;
    double white[3] = {0.0, 0.0, 0.0};
    ZqProfileGetWhiteXYZ(libraryPath.get(), white, &status);
    QCOMPARE(status, kPRStatus_Success);
    // The sRGB white is D65, undone from the chromatic adaptation to D50.
    QVERIFY2(std::fabs(white[1] - 160.0) < 1e-6, qPrintable(QString::number(white[1])));
    // With Y = 160, the expected X and Z are about 0.9505 × 160 = 152.1 and 1.089 × 160 = 174.2.
    QVERIFY2(std::fabs(white[0] / white[1] - 0.9505) < 0.001,
             qPrintable(QString::number(white[0] / white[1])));
    QVERIFY2(std::fabs(white[2] / white[1] - 1.089) < 0.001,
             qPrintable(QString::number(white[2] / white[1])));

    UniStringPtr plainPath = makeUniString(m_good.toUtf8().constData());
    ZqProfileGetWhiteXYZ(plainPath.get(), white, &status);
    // m_good sets no luminance, so its white comes back with Y = 100; the status is not checked
    // here.
    QVERIFY(std::fabs(white[1] - 100.0) < 1e-6);
}

void tst_ZqProfile::creationTime()
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QString file = path("time.icc");
    QVERIFY(writeTestProfile(file, TestProfileContents()));
    UniStringPtr libraryPath = makeUniString(file.toUtf8().constData());
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    PRStatus status = -1;
    ZqProfileGetCreationTime(libraryPath.get(), &year, &month, &day, &hour, &minute, &second, &status);
    QCOMPARE(status, kPRStatus_Success);
    const QDateTime when(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    QVERIFY(when.isValid());
    // The returned fields are read as UTC. The 26-hour window (93600 s) is wider than any
    // time-zone offset, so the check holds whether the file stores UTC or local time, yet it still
    // catches a zero or far-off date.
    QVERIFY2(qAbs(when.secsTo(before.toUTC())) < 3600 * 26, qPrintable(when.toString(Qt::ISODate)));
}

void tst_ZqProfile::badFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QStringLiteral("missing") << int(kPRStatus_FileError);
    QTest::newRow("empty") << QStringLiteral("empty") << int(kPRStatus_BadProfile);
    QTest::newRow("text") << QStringLiteral("text") << int(kPRStatus_BadProfile);
    QTest::newRow("header only") << QStringLiteral("header") << int(kPRStatus_BadProfile);
    QTest::newRow("truncated tags") << QStringLiteral("truncated") << int(kPRStatus_BadProfile);
    QTest::newRow("huge tag count") << QStringLiteral("tagcount") << int(kPRStatus_BadProfile);
    QTest::newRow("folder") << QStringLiteral("folder") << int(kPRStatus_FileError);
}

void tst_ZqProfile::badFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    const QByteArray good = readAll(m_good);
    const QString file = m_dir.filePath(QStringLiteral("bad-%1.icc").arg(kind));
    QByteArray data;
    // Each kind builds different bytes. Text is 400 'x' bytes, header keeps the first 128 bytes
    // (the ICC header size), truncated keeps half the file, and empty writes no bytes.
    if (kind == QLatin1String("text")) {
        data = QByteArray(400, 'x');
    } else if (kind == QLatin1String("header")) {
        data = good.left(128);
    } else if (kind == QLatin1String("truncated")) {
        data = good.left(good.size() / 2);
    } else if (kind == QLatin1String("tagcount")) {
        // The tag count is the big-endian 32-bit field at offset 128, right after the header.
        // Setting its two high bytes to 0x7F 0xFF makes it at least 0x7FFF0000, while the file
        // stays as short as good.icc.
        data = good;
        data[128] = char(0x7F);
        data[129] = char(0xFF);
    }
    // A directory at the profile path and a missing file are both file errors, not bad profiles.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(writeAll(file, data));
    }
    PRStatus status = -1;
    ProfilePtr profile = openProfile(file, &status);
    QVERIFY(!profile);
    QCOMPARE(status, expected);
}

void tst_ZqProfile::oversizedFileIsRefusedUnread()
{
    const QString file = path("huge.icc");
    QFile huge(file);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // This is 65 MiB = 68157440 bytes. Getting TooLarge rather than BadProfile for a file of zeros
    // shows the size is judged apart from the content.
    QVERIFY(huge.resize(65LL * 1024 * 1024)); // sparse: nothing is written
    huge.close();
    PRStatus status = -1;
    QVERIFY(!openProfile(file, &status));
    QCOMPARE(status, kPRStatus_TooLarge);
}

void tst_ZqProfile::corruptCxfTagIsReported()
{
    const QString file = path("corrupt-cxf.icc");
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    const char junk[] = "not a utf8 tag";
    // Raw tag data begins with a four-byte type signature, so this tag's type reads as "not ". The
    // tag exists but cannot be read, which must give BadProfile instead of NotFound.
    QVERIFY(cmsWriteRawTag(profile, oculane_icc::kCxfTagSignature, junk, sizeof(junk)));
    QVERIFY(cmsSaveProfileToFile(profile, QFile::encodeName(file).constData()));
    cmsCloseProfile(profile);
    UniStringPtr libraryPath = makeUniString(file.toUtf8().constData());
    PRStatus status = -1;
    QVERIFY(!ZqProfileGetCxfDataBuffer(libraryPath.get(), &status));
    QCOMPARE(status, kPRStatus_BadProfile);
}

void tst_ZqProfile::nullArgumentsAreHarmless()
{
    PRStatus status = -1;
    // Each call here must tolerate null: creation and the getters report BadArgument, the colour
    // space falls back to Unknown, and release does nothing.
    QVERIFY(!ZqProfileFromPathCreate(nullptr, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    ZqProfileRelease(nullptr);
    QVERIFY(!ZqProfileGetCreator(nullptr, &status));
    QCOMPARE(status, kPRStatus_BadArgument);
    QCOMPARE(int(ZqProfileGetColorSpace(nullptr, &status)), int(kZqColorSpace_Unknown));
    QVERIFY(!ZqProfileGetMetaDataMap(nullptr, &status));
    double white[3];
    ZqProfileGetWhiteXYZ(nullptr, white, &status);
    QCOMPARE(status, kPRStatus_BadArgument);
}

QTEST_MAIN(tst_ZqProfile)
#include "tst_ZqProfile.moc"
