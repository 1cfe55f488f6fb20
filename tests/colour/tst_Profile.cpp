/*
 * Checks the display and printer profile wrappers against ICC files written into a temporary
 * folder. It covers opening a file, reading its colour space, looking up dictionary metadata, and
 * reading the parameters built from an embedded CxF document, along with the messages logged to
 * stream 0. Each test writes its file through write() and opens it with a DisplayProfile or
 * PrinterProfile. Parameters exist only after createProfileParamsRef has been called on an open
 * profile. The tests therefore call getAmbient and hasAmbientLightSmartControl only after that
 * step, or deliberately without it.
 */
#include "ColourTestSupport.h"
#include "CxfIO.h"
#include "DisplayProfile.h"
#include "PrinterProfile.h"
#include "TintworkLogger.h"
#include "ZqColor.h"
#include "ZqCxf3.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParams.h"

#include "../../oculane/support/TestProfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A CxF3 document with display parameters (ambient lux, CIECAM02) and one custom attribute.
std::string displayDocument(double ambient, bool ciecam02, const char* marker)
{
    // params and the single colour are released only after addColors has used them, so both stay
    // alive while the document is filled.
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(nullptr);
    ZqProfileDisplayParamsSetAmbient(params, ambient, nullptr);
    ZqProfileDisplayParamsSetUseCIECAM02(params, ciecam02 ? 1 : 0, nullptr);
    CxfIO document(nullptr);
    // One white RGB patch is added under the marker name. The tests only read the parameters back,
    // so the colour itself does not matter.
    const double rgb[3] = {255, 255, 255};
    ZqColor* colors[1] = {ZqColorCreate(rgb, 3, kZqColorSpace_RGB, nullptr, nullptr)};
    document.addColors(colors, 1, QString::fromUtf8(marker), params);
    ZqColorRelease(colors[0]);
    ZqProfileDisplayParamsRelease(params);
    // The text is returned as a std::string so that it can be stored directly in
    // TestProfileContents::cxf.
    return document.getCxfStream().toStdString();
}

} // namespace

class tst_Profile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openAndColourSpace();
    void containsComparesValuesIgnoringCaseOnly();
    void profileWithoutMetadataIsAskedAgain();
    void secondOpenForgetsTheFirstProfile();
    void corruptProfileFailsWithALine();
    void paramsWithoutEmbeddedDocumentAreEmpty();
    void ambientAndCiecam02FromTheEmbeddedDocument();
    void negativeAmbientIsRefusedButKept();
    void withoutParametersNothingIsAnswered();

private:
    // Writes contents to a file called name inside m_dir and returns the full path, or an empty
    // QString when writeTestProfile fails.
    QString write(const char* name, const TestProfileContents& contents);

    // Holds every profile file the tests write; initTestCase stops the run if it could not be
    // created.
    QTemporaryDir m_dir;
};

QString tst_Profile::write(const char* name, const TestProfileContents& contents)
{
    const QString path = m_dir.filePath(QString::fromUtf8(name));
    if (!writeTestProfile(path, contents)) {
        return QString();
    }
    return path;
}

void tst_Profile::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_Profile::openAndColourSpace()
{
    PrinterProfile profile;
    ZqColorSpace space = kZqColorSpace_Unknown;
    StreamCapture capture(ZQTW::TintworkLogger::getStream(0));
    // Before open() there is nothing to read, so getColorSpace fails and logs the message checked
    // next.
    QVERIFY(!profile.getColorSpace(space));
    QVERIFY(capture.contains("Profile needs to be open before reading colorspace"));
    const QString path = write("plain.icc", TestProfileContents());
    QVERIFY(profile.open(path));
    // getProfileName gives back the full path passed to open, not just the file name.
    QCOMPARE(profile.getProfileName(), path);
    QVERIFY(profile.getProfileRef());
    QVERIFY(profile.getColorSpace(space));
    QCOMPARE(int(space), int(kZqColorSpace_RGB));
    // A plain profile with no embedded document and no parameters reports no ambient light smart
    // control.
    QVERIFY(!profile.hasAmbientLightSmartControl());
}

void tst_Profile::containsComparesValuesIgnoringCaseOnly()
{
    TestProfileContents contents;
    contents.metadata = {{"CreatorApp", "TandrelStudio"}};
    DisplayProfile profile;
    QVERIFY(profile.open(write("creator.icc", contents)));
    // The key must match exactly while the value is compared without regard to case.
    // "tandrelstudio" matches, a lowercased key does not, and a different value does not.
    QVERIFY(profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("tandrelstudio")));
    QVERIFY(!profile.contains(QStringLiteral("creatorapp"), QStringLiteral("TandrelStudio")));
    QVERIFY(!profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("Other")));
    QCOMPARE(profile.dictionaryTag().value(QStringLiteral("CreatorApp")), QStringLiteral("TandrelStudio"));
    // After appendToDictTag is given a key that already exists, dictionaryTag returns the new
    // value for that key.
    profile.appendToDictTag({{QStringLiteral("CreatorApp"), QStringLiteral("Replaced")}});
    QCOMPARE(profile.dictionaryTag().value(QStringLiteral("CreatorApp")), QStringLiteral("Replaced"));
}

void tst_Profile::profileWithoutMetadataIsAskedAgain()
{
    DisplayProfile profile;
    QVERIFY(profile.open(write("bare.icc", TestProfileContents())));
    QVERIFY(!profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("TandrelStudio")));
    // The file gains metadata: an empty map was not taken as read.
    TestProfileContents contents;
    contents.metadata = {{"CreatorApp", "TandrelStudio"}};
    // The file is overwritten at the very path the profile was opened from, then opened again from
    // that path.
    QVERIFY(writeTestProfile(profile.getProfileName(), contents));
    QVERIFY(profile.open(profile.getProfileName()));
    QVERIFY(profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("TandrelStudio")));
}

// Opening a second path kept the first profile's metadata and CxF content.
void tst_Profile::secondOpenForgetsTheFirstProfile()
{
    TestProfileContents first;
    first.metadata = {{"CreatorApp", "TandrelStudio"}};
    first.withCxf = true;
    first.cxf = displayDocument(80.0, true, "First");
    TestProfileContents second;
    second.metadata = {{"Other", "x"}};
    second.withCxf = true;
    second.cxf = displayDocument(250.0, false, "Second");

    DisplayProfile profile;
    QVERIFY(profile.open(write("first.icc", first)));
    QVERIFY(profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("TandrelStudio")));
    // createProfileParamsRef builds the parameters from the embedded document, so getAmbient
    // returns the 80 lux written into first.
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    double lux = 0.0;
    QVERIFY(profile.getAmbient(lux));
    QCOMPARE(lux, 80.0);

    QVERIFY(profile.open(write("second.icc", second)));
    QVERIFY(!profile.contains(QStringLiteral("CreatorApp"), QStringLiteral("TandrelStudio")));
    QVERIFY(profile.contains(QStringLiteral("Other"), QStringLiteral("X")));
    // Opening the second file dropped the parameters made for the first. They must be created
    // again before getAmbient returns 250.
    QVERIFY(!profile.getProfileParamsRef());
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    QVERIFY(profile.getAmbient(lux));
    QCOMPARE(lux, 250.0);
    // second was written with CIECAM02 off, so a valid 250 lux still gives no smart control.
    QVERIFY(!profile.hasAmbientLightSmartControl());
}

void tst_Profile::corruptProfileFailsWithALine()
{
    const QString path = m_dir.filePath(QStringLiteral("corrupt.icc"));
    QByteArray data = readAll(write("source.icc", TestProfileContents()));
    // Removing the last 40 bytes of a valid profile is enough to make open() fail.
    data.truncate(data.size() - 40);
    QVERIFY(writeAll(path, data));
    StreamCapture capture(ZQTW::TintworkLogger::getStream(0));
    DisplayProfile profile;
    QVERIFY(!profile.open(path));
    QVERIFY(!profile.getProfileRef());
    // The failed open logs exactly one line, and that line names the file's path.
    QCOMPARE(capture.lines.size(), 1);
    QVERIFY(capture.lines.first().contains(path.toLatin1()));
    // Called only for its log line: reading metadata with no open profile logs the message checked
    // next.
    profile.getAttachedMetadata();
    QVERIFY(capture.contains("Profile needs to be open'd first"));
}

void tst_Profile::paramsWithoutEmbeddedDocumentAreEmpty()
{
    DisplayProfile profile;
    QVERIFY(profile.open(write("nocxf.icc", TestProfileContents())));
    StreamCapture capture(ZQTW::TintworkLogger::getStream(0));
    // With no embedded document, creating parameters still succeeds and gives a parameter object,
    // while the failed CxF read is logged.
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    QVERIFY(profile.getProfileParamsRef());
    QVERIFY(capture.contains("Failed to read Cxf from profile : "));
    double lux = 0.0;
    QVERIFY(!profile.getAmbient(lux));
    // With no ambient value stored, getAmbient returns false and sets lux to -1.
    QCOMPARE(lux, -1.0);
}

void tst_Profile::ambientAndCiecam02FromTheEmbeddedDocument()
{
    TestProfileContents contents;
    contents.withCxf = true;
    contents.cxf = displayDocument(120.0, true, "Targets");
    DisplayProfile profile;
    QVERIFY(profile.open(write("ambient.icc", contents)));
    QVERIFY(profile.readCxfStream());
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    // 120 lux with CIECAM02 on gives smart control. Compare 250 lux with CIECAM02 off, and -5 lux
    // with it on: both give none.
    QVERIFY(profile.hasAmbientLightSmartControl());
}

void tst_Profile::negativeAmbientIsRefusedButKept()
{
    TestProfileContents contents;
    contents.withCxf = true;
    contents.cxf = displayDocument(-5.0, true, "Targets");
    DisplayProfile profile;
    QVERIFY(profile.open(write("negative.icc", contents)));
    QVERIFY(profile.createProfileParamsRef(kPRStatus_Success));
    StreamCapture capture(ZQTW::TintworkLogger::getStream(0));
    double lux = 0.0;
    // A negative ambient value is reported as a failure, yet lux receives the stored -5 rather
    // than the -1 used when no value exists.
    QVERIFY(!profile.getAmbient(lux));
    QCOMPARE(lux, -5.0);
    QVERIFY(capture.contains("Could not get ambient Lux from current profile"));
    QVERIFY(!profile.hasAmbientLightSmartControl());
}

void tst_Profile::withoutParametersNothingIsAnswered()
{
    DisplayProfile profile;
    StreamCapture capture(ZQTW::TintworkLogger::getStream(0));
    double lux = 3.0;
    // On a DisplayProfile that was never opened, getAmbient overwrites the caller's 3 with -1 and
    // fails.
    QVERIFY(!profile.getAmbient(lux));
    QCOMPARE(lux, -1.0);
    QVERIFY(!profile.hasAmbientLightSmartControl());
    // The two calls above log two lines in all.
    QCOMPARE(capture.lines.size(), 2);
    QVERIFY(capture.contains("updateProfileWithAmbient Displayobject or profile params is NULL!!!!"));
    PrinterProfile printer;
    double untouched = 3.0;
    // A PrinterProfile's getAmbient fails without writing to its argument, so untouched keeps its
    // 3.
    QVERIFY(!printer.getAmbient(untouched));
    QCOMPARE(untouched, 3.0);
}

QTEST_MAIN(tst_Profile)
#include "tst_Profile.moc"
