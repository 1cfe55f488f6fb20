/*
 * Tests CxfIO, which reads and writes CxF3 colour documents through the Zq C API. Each test builds
 * a document in memory, sends it through text or a file into a second CxfIO, and checks the values
 * that come back and the lines logged to the shared LogStream. Colours are made with colours() and
 * freed with release() or ZqReleaseChart, so every test frees what it creates. Failure paths are
 * checked with StreamCapture, which collects the lines written to m_stream while it exists. A
 * file-level flag switches a replacement nothrow operator new, so one test can construct a CxfIO
 * whose document never opened.
 */
#include "ColourTestSupport.h"
#include "CxfIO.h"
#include "ZqColor.h"
#include "ZqNameValueMap.h"
#include "ZqProfileParams.h"
#include "ZqUniString.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <new>

#include <sys/stat.h>

namespace {

// Set only around the construction in unopenedDocumentSaysSo and cleared straight after it, so no
// other nothrow allocation in the run is affected.
bool failNothrowAllocations = false;

} // namespace

// Lets a test make the library's document allocation fail, so that a document never opens.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failNothrowAllocations) {
        return nullptr;
    }
    // When the flag is off, this falls back to the throwing global new and turns any exception
    // into nullptr, as the nothrow form requires.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// Creates one ZqColor per inner list and takes each colour's coordinate count from that list's
// size, for example three values for XYZ. The caller owns the returned colours and must pass the
// list to release().
QList<ZqColor*> colours(ZqColorSpace space, const QList<QList<double>>& values)
{
    QList<ZqColor*> out;
    for (const QList<double>& v : values) {
        out << ZqColorCreate(v.constData(), int32_t(v.size()), space, nullptr, nullptr);
    }
    return out;
}

void release(QList<ZqColor*>& list)
{
    // Releases each colour once, then clears the list so no released pointer can be used again.
    for (ZqColor* color : list) {
        ZqColorRelease(color);
    }
    list.clear();
}

} // namespace

// Each test builds its own CxfIO instances, but all of them log into m_stream, so a StreamCapture
// made partway through a test sees only the lines logged after it was created.
class tst_CxfIO : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripKeepsNonAsciiNames();
    void fileRoundTripIsUtf8();
    void displayParametersWithCustomAttributes();
    void malformedTextKeepsThePreviousStream();
    void missingGroupMayBeAllowed();
    void wrongColourSpaceIsReported();
    void findColorsListsAGroupOnce();
    void emptyDocumentStillWrites();
    void unreadableFilesFailWithALine();
    void unopenedDocumentSaysSo();
    void fillingFailuresAreLogged();
    void staticHelpers();

private:
    // Holds the files the tests write; QTemporaryDir removes the directory when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    LogStream m_stream{QStringLiteral("test")};
};

void tst_CxfIO::initTestCase()
{
    // Every file-based test builds its paths from m_dir, so the run stops here if the directory
    // could not be created.
    QVERIFY(m_dir.isValid());
}

// Group names, attribute names and values outside ASCII come back as they went in.
void tst_CxfIO::roundTripKeepsNonAsciiNames()
{
    const QString group = QStringLiteral("Messungen – Grün 色");
    CxfIO writer(&m_stream);
    QList<ZqColor*> measured = colours(kZqColorSpace_XYZ, {{95.0, 100.0, 108.0}, {41.2, 21.3, 1.9}});
    // The colours are released right after being added; the values read back further down show
    // that the document kept them.
    QVERIFY(writer.addColors(measured.data(), int(measured.size()), group, nullptr));
    release(measured);
    ZqNameValueMap* attributes = ZqNameValueMapCreate(nullptr);
    ZqUniString* name = ZqUniStringCreate("Beschreibung", nullptr);
    ZqUniString* value = ZqUniStringCreate("Weiß über Grün ✓", nullptr);
    ZqNameValueMapAddValue(attributes, name, value, nullptr);
    QVERIFY(writer.saveCustomAttributes(attributes));
    ZqNameValueMapRelease(attributes);
    ZqUniStringRelease(name);
    ZqUniStringRelease(value);

    // The text is checked for the literal non-ASCII strings before it is parsed, so a loss in
    // serialising is reported apart from a loss in parsing.
    const QString text = writer.getCxfStream();
    QVERIFY(text.contains(group));
    QVERIFY(text.contains(QStringLiteral("Weiß über Grün ✓")));

    CxfIO reader(&m_stream);
    QVERIFY(reader.readStream(text));
    // The reader keeps the exact text it parsed, character for character.
    QCOMPARE(reader.streamText(), text);
    QStringList groups;
    QVERIFY(reader.getObjectTypes(groups));
    QCOMPARE(groups, QStringList{group});
    ZqColor** back = nullptr;
    unsigned long count = 0;
    // The last argument false means a missing group counts as an error, so this call succeeds only
    // because the group name matched exactly.
    QVERIFY(reader.getColorObjects(group, kZqColorSpace_XYZ, &back, &count, false));
    QCOMPARE(count, 2ul);
    double xyz[3];
    // The second colour is checked, which also shows that the order of the added colours was kept.
    ZqColorGetCoordinates(back[1], xyz, nullptr);
    QCOMPARE(xyz[0], 41.2);
    // Frees the returned array together with the count colours it holds.
    ZqReleaseChart(back, int32_t(count));

    ZqNameValueMap* readAttributes = ZqNameValueMapCreate(nullptr);
    QVERIFY(reader.getCustomAttributes(readAttributes));
    ZqUniString* key = ZqUniStringCreate("Beschreibung", nullptr);
    // The returned value is released by the test, separately from the key used to look it up.
    ZqUniString* readValue = ZqNameValueMapGetValue(readAttributes, key, nullptr);
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(readValue, nullptr)), QStringLiteral("Weiß über Grün ✓"));
    ZqUniStringRelease(readValue);
    ZqUniStringRelease(key);
    ZqNameValueMapRelease(readAttributes);
}

void tst_CxfIO::fileRoundTripIsUtf8()
{
    const QString path = m_dir.filePath(QStringLiteral("document.cxf"));
    CxfIO writer(&m_stream);
    QList<ZqColor*> targets = colours(kZqColorSpace_RGB, {{255, 0, 0}});
    QVERIFY(writer.addColors(targets.data(), 1, QStringLiteral("Zielwerte äöü"), nullptr));
    release(targets);
    // Writes to disk so the encoding checks below run on the raw file bytes and not on a decoded
    // QString.
    QVERIFY(writer.write(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("Zielwerte \xC3\xA4\xC3\xB6\xC3\xBC"));
    QVERIFY(!bytes.contains("\xC3\x83")); // not encoded twice

    CxfIO reader(&m_stream);
    QVERIFY(reader.readFile(path));
    QStringList groups;
    QVERIFY(reader.getObjectTypes(groups));
    QCOMPARE(groups, QStringList{QStringLiteral("Zielwerte äöü")});
    QString first, second, third, text;
    // getVersionInfo is static and reads the file by its path. Only the joined three parts are
    // compared, so how the version is split across them is not checked.
    QVERIFY(CxfIO::getVersionInfo(path, first, second, third, text));
    QCOMPARE(first + second + third, QStringLiteral("300"));
}

void tst_CxfIO::displayParametersWithCustomAttributes()
{
    ZqProfileParams* params = ZqProfileDisplayParamsCreate(nullptr);
    ZqProfileDisplayParamsSetAmbient(params, 180.0, nullptr);
    CxfIO writer(&m_stream);
    // The parameters are released right after they are added; only the ambient value set above is
    // checked on the way back.
    QVERIFY(writer.addProfileParameters(params));
    ZqProfileDisplayParamsRelease(params);
    ZqNameValueMap* attributes = ZqNameValueMapCreate(nullptr);
    ZqUniString* name = ZqUniStringCreate("FlareCompensation", nullptr);
    ZqUniString* value = ZqUniStringCreate("On", nullptr);
    ZqNameValueMapAddValue(attributes, name, value, nullptr);
    // The custom attributes are saved separately from the display parameters, yet they come back
    // below through the parameters' own attribute map.
    QVERIFY(writer.saveCustomAttributes(attributes));
    ZqNameValueMapRelease(attributes);

    CxfIO reader(&m_stream);
    QVERIFY(reader.readStream(writer.getCxfStream()));
    ZqProfileParams* read = ZqProfileDisplayParamsCreate(nullptr);
    QVERIFY(reader.getDisplayProfileParameters(read));
    QCOMPARE(ZqProfileDisplayParamsGetAmbient(read, nullptr), 180.0);
    ZqNameValueMap* readAttributes = ZqProfileDisplayParamsGetCustomAttributes(read, nullptr);
    // The name string is still alive here and is used as the lookup key; it is released only at
    // the end of the block.
    ZqUniString* readValue = ZqNameValueMapGetValue(readAttributes, name, nullptr);
    QCOMPARE(QString::fromUtf8(ZqUniStringToUtf8(readValue, nullptr)), QStringLiteral("On"));
    ZqUniStringRelease(readValue);
    ZqNameValueMapRelease(readAttributes);
    ZqProfileDisplayParamsRelease(read);
    ZqUniStringRelease(name);
    ZqUniStringRelease(value);

    StreamCapture capture(&m_stream);
    ZqProfileParams* none = nullptr;
    // A null parameters pointer makes the read fail and log a line, rather than fill anything.
    QVERIFY(!reader.getDisplayProfileParameters(none));
    QVERIFY(capture.contains("Error reading parameters."));
}

void tst_CxfIO::malformedTextKeepsThePreviousStream()
{
    CxfIO document(&m_stream);
    CxfIO source(&m_stream);
    // A freshly made document with nothing in it serves as the valid text.
    const QString good = source.getCxfStream();
    QVERIFY(document.readStream(good));
    StreamCapture capture(&m_stream);
    // The unclosed element makes parsing fail.
    QVERIFY(!document.readStream(QStringLiteral("<cc:CxF><unclosed>")));
    // The failed parse left the earlier text in place instead of clearing it.
    QCOMPARE(document.streamText(), good);
    // The failure produces exactly one log line, which carries the library's error number.
    QCOMPARE(capture.lines.size(), 1);
    QVERIFY(capture.lines.first().contains("CxF3 parse failed. Error: 1008"));
}

void tst_CxfIO::missingGroupMayBeAllowed()
{
    CxfIO document(&m_stream);
    StreamCapture capture(&m_stream);
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    // The group is absent from the empty document; passing true makes that a success that logs
    // nothing.
    QVERIFY(document.getColorObjects(QStringLiteral("FlareMeasurements"), kZqColorSpace_XYZ, &colors, &count,
                                     true));
    QVERIFY(capture.lines.isEmpty());
    QVERIFY(!document.getColorObjects(QStringLiteral("FlareMeasurements"), kZqColorSpace_XYZ, &colors, &count,
                                      false));
    // With false the same lookup fails and logs a line.
    QVERIFY(capture.contains("Error reading colors."));
}

void tst_CxfIO::wrongColourSpaceIsReported()
{
    CxfIO document(&m_stream);
    QList<ZqColor*> rgb = colours(kZqColorSpace_RGB, {{1, 2, 3}});
    QVERIFY(document.addColors(rgb.data(), 1, QStringLiteral("Targets"), nullptr));
    release(rgb);
    StreamCapture capture(&m_stream);
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    // The group holds only RGB values, so asking for XYZ fails and the log names the colour space
    // by its number.
    QVERIFY(!document.getColorObjects(QStringLiteral("Targets"), kZqColorSpace_XYZ, &colors, &count, false));
    QVERIFY(capture.contains("Error getting color space '0'."));
    // Frees whatever getColorObjects handed back, even though the call failed.
    ZqReleaseChart(colors, int32_t(count));
}

void tst_CxfIO::findColorsListsAGroupOnce()
{
    // Three objects: "Both" holds RGB and CMYK, "LabOnly" holds only Lab, and "CmykOnly" holds
    // only CMYK.
    const QByteArray text =
        R"(<cc:CxF xmlns:cc="http://colorexchangeformat.com/CxF3-core"><cc:Resources><cc:ObjectCollection>
<cc:Object ObjectType="Both"><cc:ColorValues><cc:ColorRGB><cc:R>1</cc:R><cc:G>2</cc:G><cc:B>3</cc:B></cc:ColorRGB>
<cc:ColorCMYK><cc:Cyan>1</cc:Cyan><cc:Magenta>2</cc:Magenta><cc:Yellow>3</cc:Yellow><cc:Black>4</cc:Black></cc:ColorCMYK>
</cc:ColorValues></cc:Object>
<cc:Object ObjectType="LabOnly"><cc:ColorValues><cc:ColorCIELab><cc:L>1</cc:L><cc:A>2</cc:A><cc:B>3</cc:B></cc:ColorCIELab>
</cc:ColorValues></cc:Object>
<cc:Object ObjectType="CmykOnly"><cc:ColorValues>
<cc:ColorCMYK><cc:Cyan>1</cc:Cyan><cc:Magenta>2</cc:Magenta><cc:Yellow>3</cc:Yellow><cc:Black>4</cc:Black></cc:ColorCMYK>
</cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>)";
    CxfIO document(&m_stream);
    QVERIFY(document.readStream(QString::fromUtf8(text)));
    QList<ZqColorSpace> spaces{kZqColorSpace_CMYK, kZqColorSpace_RGB};
    QStringList found;
    QVERIFY(document.findColors(spaces, found));
    // "Both" matches two of the requested spaces yet is listed once, "LabOnly" matches none, and
    // the list follows the order of the objects in the document.
    QCOMPARE(found, (QStringList{QStringLiteral("Both"), QStringLiteral("CmykOnly")}));

    StreamCapture capture(&m_stream);
    QList<ZqColorSpace> none{kZqColorSpace_Device7};
    QStringList nothing;
    // No object has a Device7 colour, so findColors returns false and logs a line instead of
    // returning an empty list.
    QVERIFY(!document.findColors(none, nothing));
    QVERIFY(capture.contains("CxF3: No colors found."));
}

void tst_CxfIO::emptyDocumentStillWrites()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.cxf"));
    CxfIO document(&m_stream);
    // A document with no colours still writes a file that can be read back.
    QVERIFY(document.write(path));
    CxfIO reader(&m_stream);
    QVERIFY(reader.readFile(path));
    QStringList groups;
    QVERIFY(reader.getObjectTypes(groups));
    // getObjectTypes succeeds on such a file and simply returns no groups.
    QVERIFY(groups.isEmpty());
}

void tst_CxfIO::unreadableFilesFailWithALine()
{
    StreamCapture capture(&m_stream);
    CxfIO document(&m_stream);
    QVERIFY(!document.readFile(m_dir.filePath(QStringLiteral("missing.cxf"))));
    QVERIFY(capture.contains("CxF3 file open failed."));
    // The parent folders do not exist, so the file cannot be created and write reports failure.
    QVERIFY(!document.write(m_dir.filePath(QStringLiteral("no/such/folder/out.cxf"))));
    // A FIFO is refused before it is opened; opening it would wait for a writer.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.cxf"));
    // Creates the named pipe with owner-only read and write; 0 is mkfifo's success result.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!document.readFile(fifo));

    // A well-formed document padded past the size limit with a comment: only the limit refuses it.
    QList<ZqColor*> measured = colours(kZqColorSpace_XYZ, {{95.0, 100.0, 108.0}});
    QVERIFY(document.addColors(measured.data(), int(measured.size()), QStringLiteral("Patches"), nullptr));
    release(measured);
    const QByteArray text = document.getCxfStream().toUtf8();
    // The comment is placed after the XML declaration, which ends at "?>". The +2 steps past those
    // two characters.
    const qsizetype body = text.indexOf("?>") + 2;
    // If "?>" were missing, indexOf returns -1 and body becomes 1, so this check catches a stream
    // with no declaration.
    QVERIFY(body > 2);
    // The comment holds size minus the stream length of 'x' characters, so the file is size bytes
    // plus the 11 bytes of comment markers. For 1 MiB that is 1048576 + 11 bytes. On an open
    // failure the empty path makes the following readFile fail.
    const auto padded = [&](const QString& name, qint64 size) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return QString();
        }
        file.write(text.left(body));
        file.write("\n<!-- ");
        file.write(QByteArray(size - text.size(), 'x'));
        file.write(" -->\n");
        file.write(text.mid(body));
        return path;
    };
    CxfIO small(&m_stream);
    // About 1 MiB is still accepted, and the groups show that the padded document parsed in full.
    QVERIFY(small.readFile(padded(QStringLiteral("padded.cxf"), 1024 * 1024)));
    QStringList groups;
    QVERIFY(small.getObjectTypes(groups));
    QCOMPARE(groups, QStringList{QStringLiteral("Patches")});
    CxfIO huge(&m_stream);
    // About 17 MiB is refused; only these two points are checked, not the exact limit.
    QVERIFY(!huge.readFile(padded(QStringLiteral("huge.cxf"), 17LL * 1024 * 1024)));
    QVERIFY(capture.contains("CxF3 parse failed."));
}

// Every operation on a document that never opened fails with the same line, not a library status.
void tst_CxfIO::unopenedDocumentSaysSo()
{
    // Only the allocations made inside this constructor fail; the flag is cleared before the
    // capture, the lists and the map are created.
    failNothrowAllocations = true;
    CxfIO document(&m_stream);
    failNothrowAllocations = false;
    StreamCapture capture(&m_stream);
    QStringList out;
    QList<ZqColorSpace> spaces{kZqColorSpace_XYZ};
    ZqColor** colors = nullptr;
    unsigned long count = 0;
    // The map is a real one, so the saveCustomAttributes failure below comes from the unopened
    // document and not from a null argument.
    ZqNameValueMap* map = ZqNameValueMapCreate(nullptr);
    ZqProfileParams* params = nullptr;
    QVERIFY(!document.getObjectTypes(out));
    QVERIFY(!document.findColors(spaces, out));
    QVERIFY(!document.getColorObjects(QStringLiteral("Patches"), kZqColorSpace_XYZ, &colors, &count, false));
    QVERIFY(!document.getCustomAttributes(map));
    QVERIFY(!document.getDisplayProfileParameters(params));
    // getCxfStream returns an empty string but still logs a line, which is counted below.
    QVERIFY(document.getCxfStream().isEmpty());
    QVERIFY(!document.addProfileParameters(nullptr));
    QVERIFY(!document.saveCustomAttributes(map));
    QVERIFY(!document.readStream(QStringLiteral("<x/>")));
    QVERIFY(!document.write(m_dir.filePath(QStringLiteral("never.cxf"))));
    ZqNameValueMapRelease(map);
    // Ten calls are made above, from getObjectTypes to write, and each one logs exactly one line.
    QCOMPARE(capture.lines.size(), 10);
    for (const QByteArray& line : capture.lines) {
        QVERIFY2(line.contains("CxF3 file must be opened first."), line.constData());
    }
}

void tst_CxfIO::fillingFailuresAreLogged()
{
    StreamCapture capture(&m_stream);
    CxfIO document(&m_stream);
    // On an opened document a null argument reaches the library; the library's status code ends up
    // in the logged line.
    QVERIFY(!document.addProfileParameters(nullptr));
    QVERIFY(capture.contains("ZqCxf3AddProfileParams() failed. Error Code: 1001"));
    QVERIFY(!document.saveCustomAttributes(nullptr));
    QVERIFY(capture.contains("ZqCxf3AddCustomAttributes() failed. Error Code: 1001"));
    // Each of the two failures logs exactly one line.
    QCOMPARE(capture.lines.size(), 2);
}

void tst_CxfIO::staticHelpers()
{
    // CIELab gives -1, while RGB, CMYK and Device8 give 3, 4 and 8 coordinates.
    QCOMPARE(CxfIO::getNumberCoordinatesFromTargetColorSpace(kZqColorSpace_CIELab), -1);
    QCOMPARE(CxfIO::getNumberCoordinatesFromTargetColorSpace(kZqColorSpace_RGB), 3);
    QCOMPARE(CxfIO::getNumberCoordinatesFromTargetColorSpace(kZqColorSpace_CMYK), 4);
    QCOMPARE(CxfIO::getNumberCoordinatesFromTargetColorSpace(kZqColorSpace_Device8), 8);
    ZqColorSpace spaces[2] = {kZqColorSpace_RGB, kZqColorSpace_XYZ};
    QVERIFY(CxfIO::isColorSpacePresent(spaces, 2, kZqColorSpace_XYZ));
    // The count limits the search: with 1, only RGB is examined, so XYZ is not found.
    QVERIFY(!CxfIO::isColorSpacePresent(spaces, 1, kZqColorSpace_XYZ));
    double values[3] = {1, 2, 3};
    // Copies count values from the array, in order, into a QList.
    QCOMPARE(CxfIO::convertArrayToQList(values, 3), (QList<double>{1, 2, 3}));
}

// QTEST_MAIN creates the application object before the tests run.
QTEST_MAIN(tst_CxfIO)
#include "tst_CxfIO.moc"
