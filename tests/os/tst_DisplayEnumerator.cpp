// How screens are named, identified and found mirrored from Qt's screens and the RandR outputs.
#include "EdidBlock.h"

#include "DisplayEnumerator.h"

#include <QtTest>

using QtScreen = DisplayEnumerator::QtScreen;

namespace {

// Sets only the name, model, serial number and geometry; every other QtScreen field keeps its
// default, so a test that needs a primary screen sets that flag on the returned copy.
QtScreen screen(const QString& name, const QRect& geometry, const QString& model = QString(),
                const QString& serial = QString())
{
    QtScreen facts;
    facts.name = name;
    facts.model = model;
    facts.serialNumber = serial;
    facts.geometry = geometry;
    return facts;
}

// The EDID defaults to empty, which lets a row exercise the path where nothing is read from the
// monitor itself.
RandrOutput output(const QString& name, quint32 id, quint32 crtc, const QRect& geometry,
                   const QByteArray& edid = QByteArray())
{
    RandrOutput out;
    out.name = name;
    out.outputId = id;
    out.crtcId = crtc;
    out.geometry = geometry;
    out.edid = edid;
    return out;
}

// Right begins at x = 1920, where Left ends, so the two areas touch but never overlap; the
// mirroring rows depend on telling this apart from two screens on one area.
const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1920, 1080);

} // namespace

class tst_DisplayEnumerator : public QObject
{
    Q_OBJECT

private slots:
    void namesAndIds_data();
    void namesAndIds();
    void outputsGiveIdsAndCrtcs();
    void mirrored_data();
    void mirrored();
    void keyFollowsTheMonitor();
    void offscreenScreenIsListed();
};

// Every row pairs one Qt screen and one RandR output that are both named DP-1 and both at Left, so
// the output's EDID is the one describe reads for that screen.
void tst_DisplayEnumerator::namesAndIds_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedHardwareId");
    QTest::addColumn<bool>("apple");

    // The two blocks differ only in the trailing display name, so comparing the first two rows
    // isolates where the name comes from.
    const QByteArray named = edidBlock("DEL", 0xA0B1, 7, "U2720Q");
    const QByteArray unnamed = edidBlock("DEL", 0xA0B1, 7);
    QByteArray corrupt = named;
    // Byte 127 is the checksum of a 128-byte EDID block, so changing it makes the block fail its
    // check while every other byte stays valid.
    corrupt[127] = char(corrupt[127] + 1);
    // The hardware id is the three-letter maker code followed by the product code in hex: "DEL"
    // and 0xA0B1 give "DELA0B1", and Qt's serial "SN1" is not used while an EDID is read.
    QTest::newRow("EDID name wins") << named << "Dell U2720Q"
                                    << "SN1"
                                    << "U2720Q"
                                    << "DELA0B1" << false;
    QTest::newRow("EDID without name: Qt's model") << unnamed << "Dell 27"
                                                   << "SN1"
                                                   << "Dell 27"
                                                   << "DELA0B1" << false;
    QTest::newRow("no EDID: model and serial") << QByteArray() << "Studio"
                                               << "SN1"
                                               << "Studio"
                                               << "SN1" << false;
    // With neither EDID nor model, the name falls back to the connector "DP-1" and the hardware id
    // stays empty.
    QTest::newRow("no EDID, no model: the connector") << QByteArray() << ""
                                                      << ""
                                                      << "DP-1"
                                                      << "" << false;
    // The rejected block counts as no EDID at all: the empty model leaves the connector as the
    // name, and Qt's serial "SN9" becomes the hardware id.
    QTest::newRow("corrupt EDID is ignored") << corrupt << ""
                                             << "SN9"
                                             << "DP-1"
                                             << "SN9" << false;
    // This is the only row whose last column is true, and its EDID differs from the others only in
    // maker code, product code and name.
    QTest::newRow("Apple maker") << edidBlock("APP", 0xAE21, 1, "StudioDisplay") << ""
                                 << ""
                                 << "StudioDisplay"
                                 << "APPAE21" << true;
}

void tst_DisplayEnumerator::namesAndIds()
{
    QFETCH(QByteArray, edid);
    QFETCH(QString, model);
    QFETCH(QString, serial);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedHardwareId);
    QFETCH(bool, apple);

    // The last argument is the optional out-flag for mirroring; passing nullptr means describe is
    // asked only for the entries.
    const QList<DisplayEntry> entries =
        DisplayEnumerator::describe({screen(QStringLiteral("DP-1"), Left, model, serial)},
                                    {output(QStringLiteral("DP-1"), 0x41, 0x3F, Left, edid)}, nullptr);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, expectedName);
    QCOMPARE(entries.first().hardwareId, expectedHardwareId);
    QCOMPARE(entries.first().isApple, apple);
}

void tst_DisplayEnumerator::outputsGiveIdsAndCrtcs()
{
    QtScreen primary = screen(QStringLiteral("HDMI-1"), Right);
    primary.primary = true;
    // The flag starts true, so the check below proves describe wrote false rather than leaving the
    // value untouched.
    bool mirrored = true;
    // HDMI-1 comes first among the outputs but second among the screens, so entry 0 getting DP-1's
    // 0x41 shows outputs are matched by name, not by position.
    const QList<DisplayEntry> entries = DisplayEnumerator::describe(
        {screen(QStringLiteral("DP-1"), Left), primary, screen(QString(), QRect(3840, 0, 800, 600))},
        {output(QStringLiteral("HDMI-1"), 0x52, 0x40, Right),
         output(QStringLiteral("DP-1"), 0x41, 0x3F, Left)},
        &mirrored);
    QVERIFY(!mirrored);
    // Entries follow Qt's screen order, one per screen, whether or not an output matched it; the
    // unmatched third screen at index 2 gets id 3.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).index, 0);
    QCOMPARE(entries.at(0).id, 0x41u);
    QCOMPARE(entries.at(0).crtcId, 0x3Fu);
    QCOMPARE(entries.at(1).id, 0x52u);
    QVERIFY(entries.at(1).isMain);
    QVERIFY(!entries.at(0).isMain);
    // A screen without an output is numbered by its position and has no CRTC.
    QCOMPARE(entries.at(2).id, 3u);
    QCOMPARE(entries.at(2).crtcId, 0u);
    QVERIFY(entries.at(2).name.isEmpty());
}

void tst_DisplayEnumerator::mirrored_data()
{
    // The crtcs and outputAreas lists are read in step, index by index, so within a row they must
    // have the same length.
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QList<quint32>>("crtcs");
    QTest::addColumn<QList<QRect>>("outputAreas");
    QTest::addColumn<bool>("expected");

    // Mirroring shows up in three ways, one per true row: two Qt screens on one area, two outputs
    // on one CRTC, or two outputs on different CRTCs covering one area.
    QTest::newRow("extended desktop")
        << QList<QRect>{Left, Right} << QList<quint32>{1, 2} << QList<QRect>{Left, Right} << false;
    QTest::newRow("one screen") << QList<QRect>{Left} << QList<quint32>{} << QList<QRect>{} << false;
    QTest::newRow("screens on one area")
        << QList<QRect>{Left, Left} << QList<quint32>{} << QList<QRect>{} << true;
    // Qt reports a single screen here, so only the RandR outputs can reveal the mirror.
    QTest::newRow("outputs on one CRTC (Qt shows one screen)")
        << QList<QRect>{Left} << QList<quint32>{1, 1} << QList<QRect>{Left, Left} << true;
    QTest::newRow("outputs on one area")
        << QList<QRect>{Left} << QList<quint32>{1, 2} << QList<QRect>{Left, Left} << true;
}

void tst_DisplayEnumerator::mirrored()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QList<quint32>, crtcs);
    QFETCH(QList<QRect>, outputAreas);
    QFETCH(bool, expected);

    QList<QtScreen> qtScreens;
    // Screens are named S0, S1 and outputs O0, O1, so no output pairs with a screen by name and
    // the verdict comes from the geometries and CRTCs alone.
    for (int i = 0; i < screens.size(); ++i)
        qtScreens.append(screen(QStringLiteral("S%1").arg(i), screens.at(i)));
    QList<RandrOutput> outputs;
    for (int i = 0; i < crtcs.size(); ++i)
        outputs.append(
            output(QStringLiteral("O%1").arg(i), quint32(100 + i), crtcs.at(i), outputAreas.at(i)));
    // The flag starts at the opposite of the expected value, so a describe that never sets it
    // fails every row.
    bool mirrored = !expected;
    const QList<DisplayEntry> entries = DisplayEnumerator::describe(qtScreens, outputs, &mirrored);
    QCOMPARE(mirrored, expected);
    // Mirrored or not, every screen is listed.
    QCOMPARE(entries.size(), screens.size());
}

void tst_DisplayEnumerator::keyFollowsTheMonitor()
{
    // Same maker, product and name; only the serials 7 and 8 differ.
    const QByteArray edid = edidBlock("DEL", 0xA0B1, 7, "U2720Q");
    const QByteArray other = edidBlock("DEL", 0xA0B1, 8, "U2720Q");
    const DisplayEntry first =
        DisplayEnumerator::describe({screen(QStringLiteral("DP-1"), Left)},
                                    {output(QStringLiteral("DP-1"), 1, 1, Left, edid)}, nullptr)
            .first();
    // The same monitor on another connector and position keeps its key; its twin with another serial does
    // not.
    const QList<DisplayEntry> moved = DisplayEnumerator::describe(
        {screen(QStringLiteral("DP-1"), Left), screen(QStringLiteral("DP-2"), Right)},
        {output(QStringLiteral("DP-1"), 1, 1, Left, other),
         output(QStringLiteral("DP-2"), 2, 2, Right, edid)},
        nullptr);
    // The original EDID now sits on DP-2 at Right, yet its entry keeps the first key, so with an
    // EDID the key depends neither on the connector nor on the position.
    QCOMPARE(moved.at(1).key(), first.key());
    QVERIFY(moved.at(0).key() != first.key());
    // Without EDID the connector and position identify the screen.
    const DisplayEntry bare =
        DisplayEnumerator::describe({screen(QStringLiteral("DP-3"), Left)}, {}, nullptr).first();
    // Without an EDID the key is "screen-", then the index (0), then "-", then the connector
    // "DP-3".
    QCOMPARE(bare.key(), QStringLiteral("screen-0-DP-3"));
}

void tst_DisplayEnumerator::offscreenScreenIsListed()
{
    // The offscreen platform of the tests: one screen, no RandR.
    bool mirrored = true;
    // displays() reads the running platform rather than handed-in lists, so on the offscreen
    // platform it yields one main screen with no CRTC (0) and no EDID.
    const QList<DisplayEntry> entries = DisplayEnumerator::displays(&mirrored);
    QCOMPARE(entries.size(), 1);
    QVERIFY(!mirrored);
    QVERIFY(entries.first().isMain);
    QCOMPARE(entries.first().crtcId, 0u);
    QVERIFY(entries.first().edid.isEmpty());
}

// QTEST_MAIN creates a GUI application object, which the test of displays() needs in order to have
// a screen to list.
QTEST_MAIN(tst_DisplayEnumerator)

#include "tst_DisplayEnumerator.moc"
