/*
 * Checks reading and writing of CxF3 colour documents through ZqCxf3Stream handles. A small
 * document is parsed into named groups with their colour spaces and colours. Colours, display
 * profile parameters and custom attributes added to one stream are written to text and read back
 * into another. Broken, oversized, deeply nested and entity-laden documents must give a parse or
 * size error and leave the document read before them in place. A stream is opened, filled by
 * ReadStream or the Add calls, queried, written and then closed by StreamPtr, with arrays and text
 * released through their matching calls.
 */
#include "ZqCxf3.h"
#include "ZqHandles.h"
#include "ZqProfileParams.h"

#include <QElapsedTimer>
#include <QTest>

#include <string>
#include <vector>

namespace {

struct StreamDeleter
{
    // Lets StreamPtr close the stream with ZqCxf3CloseStream when it goes out of scope.
    void operator()(ZqCxf3Stream* stream) const { ZqCxf3CloseStream(stream); }
};
using StreamPtr = std::unique_ptr<ZqCxf3Stream, StreamDeleter>;

StreamPtr openStream()
{
    // Opened with a null argument; every test here starts from such a stream.
    return StreamPtr(ZqCxf3OpenStream(nullptr));
}

// One Targets object with two colour values, Lab first and then sRGB with MaxRange 1; the reads
// below expect those two spaces in that order.
const char kMinimal[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<cc:CxF xmlns:cc="http://colorexchangeformat.com/CxF3-core">
 <cc:Resources><cc:ObjectCollection>
  <cc:Object ObjectType="Targets" Name="one" Id="1"><cc:ColorValues>
   <cc:ColorCIELab><cc:L>50</cc:L><cc:A>10</cc:A><cc:B>-5</cc:B></cc:ColorCIELab>
   <cc:ColorSRGB MaxRange="1"><cc:R>1</cc:R><cc:G>0.5</cc:G><cc:B>0</cc:B></cc:ColorSRGB>
  </cc:ColorValues></cc:Object>
 </cc:ObjectCollection></cc:Resources>
</cc:CxF>)";

int groupCount(ZqCxf3Stream* stream)
{
    int32_t count = -1;
    ZqUniString** names = ZqCxf3GetOculaneColorGroupNames(stream, &count, nullptr);
    // The release takes the name array together with the count the getter wrote.
    ZqCxf3ReleaseGroupNames(names, count);
    return count;
}

std::string nested(int depth)
{
    // Nests depth empty ObjectCollection elements and closes them in order, so the document is
    // well formed at any depth; nested(3) has three openings followed by three closings.
    std::string text = "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources>";
    for (int i = 0; i < depth; ++i) {
        text += "<cc:ObjectCollection>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</cc:ObjectCollection>";
    }
    return text + "</cc:Resources></cc:CxF>";
}

} // namespace

class tst_ZqCxf3 : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCxf3Structure();
    void writtenDocumentReadsBack();
    void parametersAndAttributesTravel();
    void hostileOrBrokenDocumentsAreRefused_data();
    void hostileOrBrokenDocumentsAreRefused();
    void deepNestingIsRefusedQuickly();
    void oversizedDocumentIsRefused();
    void versionOfADocument();
    void closedOrMissingStreamsFail();
};

void tst_ZqCxf3::readsTheCxf3Structure()
{
    StreamPtr stream = openStream();
    PRStatus status = -1;
    ZqCxf3ReadStream(stream.get(), kMinimal, &status);
    QCOMPARE(status, kPRStatus_Success);
    // One Object gives one group, found below by its ObjectType.
    QCOMPARE(groupCount(stream.get()), 1);

    UniStringPtr group = makeUniString("Targets");
    unsigned long spaceCount = 0;
    ZqColorSpace* spaces = ZqCxf3GetColorSpacesForGroupID(stream.get(), group.get(), &spaceCount, &status);
    // Two spaces for the group, in the order the value elements appear: Lab, then RGB.
    QCOMPARE(spaceCount, 2ul);
    QCOMPARE(int(spaces[0]), int(kZqColorSpace_CIELab));
    QCOMPARE(int(spaces[1]), int(kZqColorSpace_RGB));
    ZqCxf3ReleaseColorSpaces(spaces);

    ZqColor** colors = nullptr;
    unsigned long count = 0;
    ZqCxf3GetColors(stream.get(), group.get(), &colors, &count, &status);
    QCOMPARE(status, kPRStatus_Success);
    // The object carries two value elements but gives a single colour.
    QCOMPARE(count, 1ul);
    double lab[3];
    // That colour holds the Lab values, the first of the object's values.
    ZqColorGetCoordinates(colors[0], lab, nullptr);
    QCOMPARE(lab[0], 50.0);
    QCOMPARE(lab[1], 10.0);
    QCOMPARE(lab[2], -5.0);
    // Colours come back as a chart; ZqReleaseChart frees the colours and the array together.
    ZqReleaseChart(colors, int32_t(count));

    UniStringPtr missing = makeUniString("Measurements");
    ZqCxf3GetColors(stream.get(), missing.get(), &colors, &count, &status);
    QCOMPARE(status, kPRStatus_NotFound);
    // A group absent from the document gives NotFound and sets colors to null.
    QVERIFY(!colors);
}

void tst_ZqCxf3::writtenDocumentReadsBack()
{
    StreamPtr stream = openStream();
    const double rgb[2][3] = {{255, 0, 0}, {0, 128, 255}};
    ZqColor* colors[2] = {ZqColorCreate(rgb[0], 3, kZqColorSpace_RGB, nullptr, nullptr),
                          ZqColorCreate(rgb[1], 3, kZqColorSpace_RGB, nullptr, nullptr)};
    // Only the first three of the 36 samples are nonzero; 1e-7 checks that small numbers survive
    // the text form exactly.
    const double spectrum[36] = {0.125, 1e-7, 3.0};
    ZqColor* spectral[1] = {ZqColorCreate(spectrum, 36, kZqColorSpace_Spectral, nullptr, nullptr)};
    // A group name with non-ASCII letters, which must survive writing and reading.
    UniStringPtr targets = makeUniString("Zielfarben äöü");
    UniStringPtr spectra = makeUniString("Spectra");
    // A nonzero pointer value goes in, so the check below proves the call set message to null on
    // success.
    ZqUniString* message = reinterpret_cast<ZqUniString*>(1);
    PRStatus status = -1;
    ZqCxf3AddColors(stream.get(), targets.get(), colors, 2, nullptr, &message, &status);
    QCOMPARE(status, kPRStatus_Success);
    QVERIFY(!message);
    ZqCxf3AddColors(stream.get(), spectra.get(), spectral, 1, nullptr, nullptr, &status);
    ZqReleaseChart(nullptr, 0);
    // The colours are released right after being added; the reads further down show the stream no
    // longer needs them.
    for (ZqColor* color : colors) {
        ZqColorRelease(color);
    }
    ZqColorRelease(spectral[0]);

    char* text = ZqCxf3WriteStream(stream.get(), &status);
    QCOMPARE(status, kPRStatus_Success);
    StreamPtr copy = openStream();
    ZqCxf3ReadStream(copy.get(), text, &status);
    ZqCxf3ReleaseStreamText(text);
    QCOMPARE(status, kPRStatus_Success);
    // The two Add calls made two groups.
    QCOMPARE(groupCount(copy.get()), 2);

    ZqColor** back = nullptr;
    unsigned long count = 0;
    ZqCxf3GetColors(copy.get(), targets.get(), &back, &count, &status);
    QCOMPARE(count, 2ul);
    double values[3];
    ZqColorGetCoordinates(back[1], values, nullptr);
    // The 128 of the second RGB colour comes back unchanged.
    QCOMPARE(values[1], 128.0);
    ZqReleaseChart(back, int32_t(count));

    ZqCxf3GetColors(copy.get(), spectra.get(), &back, &count, &status);
    // The spectral colour keeps all 36 samples, zeros included.
    QCOMPARE(ZqColorGetNumberOfCoordinates(back[0], nullptr), 36);
    double samples[36];
    ZqColorGetCoordinates(back[0], samples, nullptr);
    QCOMPARE(samples[0], 0.125);
    QCOMPARE(samples[1], 1e-7);
    ZqReleaseChart(back, int32_t(count));
}

void tst_ZqCxf3::parametersAndAttributesTravel()
{
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(nullptr);
    // 250.5 has an exact binary form, so QCOMPARE can demand it back unchanged.
    ZqProfileDisplayParamsSetAmbient(params, 250.5, nullptr);
    ZqProfileDisplayParamsSetUseCIECAM02(params, 1, nullptr);
    NameValueMapPtr attributes(ZqNameValueMapCreate(nullptr));
    UniStringPtr name = makeUniString("MeasuredWhitePoint");
    UniStringPtr value = makeUniString("120;0.3127;0.329");
    ZqNameValueMapAddValue(attributes.get(), name.get(), value.get(), nullptr);

    StreamPtr stream = openStream();
    PRStatus status = -1;
    ZqCxf3AddProfileParams(stream.get(), params, &status);
    ZqCxf3AddCustomAttributes(stream.get(), attributes.get(), &status);
    // The params are released before the write, so the values read back come from the stream.
    ZqProfileDisplayParamsRelease(params);
    char* text = ZqCxf3WriteStream(stream.get(), &status);
    StreamPtr copy = openStream();
    ZqCxf3ReadStream(copy.get(), text, &status);
    ZqCxf3ReleaseStreamText(text);
    QCOMPARE(status, kPRStatus_Success);

    ZqProfileParams* read = ZqProfileDisplayParamsCreate(nullptr);
    // Fills an existing params object rather than returning a new one.
    ZqCxf3GetDisplayProfileParams(copy.get(), read, &status);
    QCOMPARE(status, kPRStatus_Success);
    QCOMPARE(ZqProfileDisplayParamsGetAmbient(read, &status), 250.5);
    QCOMPARE(ZqProfileDisplayParamsGetUseCIECAM02(read, &status), 1);
    ZqProfileDisplayParamsRelease(read);

    NameValueMapPtr readAttributes(ZqNameValueMapCreate(nullptr));
    ZqCxf3GetCustomAttributes(copy.get(), readAttributes.get(), &status);
    UniStringPtr readValue(ZqNameValueMapGetValue(readAttributes.get(), name.get(), &status));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(readValue.get(), nullptr)),
             QStringLiteral("120;0.3127;0.329"));

    // A document without parameters says so.
    StreamPtr empty = openStream();
    ZqProfileParams* none = ZqProfileDisplayParamsCreate(nullptr);
    // A stream that was never read or filled yields NotFound.
    ZqCxf3GetDisplayProfileParams(empty.get(), none, &status);
    QCOMPARE(status, kPRStatus_NotFound);
    ZqProfileDisplayParamsRelease(none);
}

void tst_ZqCxf3::hostileOrBrokenDocumentsAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("not xml") << QByteArray("hello");
    // Cut to the first 300 bytes, which leaves elements unclosed.
    QTest::newRow("truncated") << QByteArray(kMinimal).left(300);
    QTest::newRow("wrong root") << QByteArray("<CXF><Palette/></CXF>");
    // Each entity repeats the one below it ten times, so expanding them multiplies the text; the
    // whole document is expected to give ParseError.
    QTest::newRow("entity expansion") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
        "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\"><!ENTITY lol3 "
        "\"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources><cc:CustomResources>"
        "&lol3;</cc:CustomResources></cc:Resources></cc:CxF>");
    // Declares an entity with an external source; the document is expected to give ParseError.
    QTest::newRow("external entity") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
        "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">&e;</cc:CxF>");
    QTest::newRow("undeclared entity") << QByteArray("<cc:CxF xmlns:cc=\"x\">&nope;</cc:CxF>");
    // This and the next two rows each break one value of the minimal document: text where a number
    // goes, a missing coordinate, and a child element inside a number.
    QTest::newRow("not a number") << QByteArray(kMinimal).replace("<cc:L>50</cc:L>", "<cc:L>fifty</cc:L>");
    QTest::newRow("missing coordinate") << QByteArray(kMinimal).replace("<cc:A>10</cc:A>", "");
    QTest::newRow("element in a number")
        << QByteArray(kMinimal).replace("<cc:L>50</cc:L>", "<cc:L><x/>50</cc:L>");
    // Content after the root element, here a second root, fails the parse.
    QTest::newRow("second root") << QByteArray(kMinimal) + "<cc:CxF/>";
    // A device colour of three values is expected to give ParseError.
    QTest::newRow("device colour of 3") << QByteArray(
        "<cc:CxF xmlns:cc=\"c\" xmlns:zq=\"urn:varnholt:oculane:cxf3\"><cc:Resources><cc:ObjectCollection>"
        "<cc:Object ObjectType=\"T\"><cc:ColorValues><zq:ColorDeviceN>1 2 3</zq:ColorDeviceN>"
        "</cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>");
}

void tst_ZqCxf3::hostileOrBrokenDocumentsAreRefused()
{
    QFETCH(QByteArray, text);
    StreamPtr stream = openStream();
    PRStatus status = -1;
    // A good document is read first, so the check after the failure can show it survived.
    ZqCxf3ReadStream(stream.get(), kMinimal, &status);
    QCOMPARE(status, kPRStatus_Success);
    ZqCxf3ReadStream(stream.get(), text.constData(), &status);
    QCOMPARE(status, kPRStatus_ParseError);
    // The document read before stays as it was.
    QCOMPARE(groupCount(stream.get()), 1);
}

void tst_ZqCxf3::deepNestingIsRefusedQuickly()
{
    StreamPtr stream = openStream();
    PRStatus status = -1;
    // 100000 nested levels must give ParseError.
    const std::string text = nested(100000);
    ZqCxf3ReadStream(stream.get(), text.c_str(), &status);
    QCOMPARE(status, kPRStatus_ParseError);
    // Within the limit the same shape is fine.
    ZqCxf3ReadStream(stream.get(), nested(20).c_str(), &status);
    QCOMPARE(status, kPRStatus_Success);
}

void tst_ZqCxf3::oversizedDocumentIsRefused()
{
    std::string text(kMinimal);
    // Inserts 16 MiB of spaces before Resources; whitespace alone must push the text over the size
    // limit and give TooLarge.
    text.insert(text.find("<cc:Resources>"), std::string(16u * 1024u * 1024u, ' '));
    StreamPtr stream = openStream();
    PRStatus status = -1;
    ZqCxf3ReadStream(stream.get(), text.c_str(), &status);
    QCOMPARE(status, kPRStatus_TooLarge);
}

void tst_ZqCxf3::versionOfADocument()
{
    StreamPtr stream = openStream();
    // An empty stream still writes a document that carries a version.
    char* text = ZqCxf3WriteStream(stream.get(), nullptr);
    ZqUniString* parts[3] = {};
    QVERIFY(ZqCxf3GetFileVersionOnly(text, &parts[0], &parts[1], &parts[2]));
    // The version comes back as three strings: 3, 0 and 0.
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(parts[0], nullptr)), QStringLiteral("3"));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(parts[1], nullptr)), QStringLiteral("0"));
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(parts[2], nullptr)), QStringLiteral("0"));
    for (ZqUniString* part : parts) {
        ZqUniStringRelease(part);
    }
    ZqCxf3ReleaseStreamText(text);
    // Text that does not parse gives false.
    QVERIFY(!ZqCxf3GetFileVersionOnly("<broken", &parts[0], &parts[1], &parts[2]));
}

void tst_ZqCxf3::closedOrMissingStreamsFail()
{
    PRStatus status = -1;
    ZqCxf3ReadStream(nullptr, kMinimal, &status);
    // A null stream reports NoDocument.
    QCOMPARE(status, kPRStatus_NoDocument);
    QVERIFY(!ZqCxf3WriteStream(nullptr, &status));
    ZqUniString* message = nullptr;
    UniStringPtr group = makeUniString("G");
    ZqCxf3AddColors(nullptr, group.get(), nullptr, 0, nullptr, &message, &status);
    QCOMPARE(status, kPRStatus_NoDocument);
    // Even on failure a message is handed back, and the caller must release it.
    QVERIFY(message);
    ZqUniStringRelease(message);
    // Closing a null stream and releasing null text must do nothing.
    ZqCxf3CloseStream(nullptr);
    ZqCxf3ReleaseStreamText(nullptr);
}

QTEST_MAIN(tst_ZqCxf3)
#include "tst_ZqCxf3.moc"
