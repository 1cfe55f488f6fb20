// Monitor names and ids from EDID blocks, and blocks that must not be trusted.
#include "EdidBlock.h"

#include "Edid.h"

#include <QtTest>

class tst_Edid : public QObject
{
    Q_OBJECT

private slots:
    void readsMakerModelAndNames();
    void namesKeepOnlyPrintableText_data();
    void namesKeepOnlyPrintableText();
    void refusesBrokenBlocks_data();
    void refusesBrokenBlocks();
};

void tst_Edid::readsMakerModelAndNames()
{
    // edidBlock builds a 128-byte block from a manufacturer id, product code, serial number and
    // optional name and serial texts.
    const Edid edid = Edid::parse(edidBlock("DEL", 0xA0B1, 123456, "U2720Q", "7X9KL23"));
    QVERIFY(edid.isValid());
    QCOMPARE(edid.manufacturerId(), QStringLiteral("DEL"));
    QCOMPARE(edid.productCode(), quint16(0xA0B1));
    QCOMPARE(edid.serialNumber(), quint32(123456));
    QCOMPARE(edid.monitorName(), QStringLiteral("U2720Q"));
    QCOMPARE(edid.serialText(), QStringLiteral("7X9KL23"));
    // The hardware id joins the manufacturer id with the product code in upper-case hex: DEL and
    // 0xA0B1 give DELA0B1.
    QCOMPARE(edid.hardwareId(), QStringLiteral("DELA0B1"));

    // Without a name descriptor the block is still valid; the id keeps four hex digits.
    const Edid unnamed = Edid::parse(edidBlock("APP", 0x1E, 0));
    QVERIFY(unnamed.isValid());
    QVERIFY(unnamed.monitorName().isEmpty());
    QCOMPARE(unnamed.hardwareId(), QStringLiteral("APP001E"));
}

// Each row gives the raw bytes of the name descriptor and the name that parsing must keep.
void tst_Edid::namesKeepOnlyPrintableText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << QByteArray("  Lab LCD") << QStringLiteral("Lab LCD");
    QTest::newRow("control characters") << QByteArray("Bad\tName\x01") << QStringLiteral("BadName");
    // The byte 0xE9 is outside printable ASCII and is dropped, while the space after it stays,
    // giving "Caf 27".
    QTest::newRow("high bytes") << QByteArray("Caf\xE9 27") << QStringLiteral("Caf 27");
    // The name is kept as text and never treated as a path, so dots and slashes pass through.
    QTest::newRow("slashes stay text") << QByteArray("../../etc") << QStringLiteral("../../etc");
}

void tst_Edid::namesKeepOnlyPrintableText()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    QCOMPARE(Edid::parse(edidBlock("SAM", 1, 1, name)).monitorName(), expected);
}

void tst_Edid::refusesBrokenBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    // Each broken block starts from one good block and changes a single thing.
    const QByteArray good = edidBlock("DEL", 1, 1, "Name");
    QByteArray badHeader = good;
    // Byte 1 belongs to the fixed header that opens every EDID block.
    badHeader[1] = 0;
    QByteArray badChecksum = good;
    // The last byte is the checksum, which makes all 128 bytes sum to zero modulo 256; adding one
    // breaks that sum.
    badChecksum[127] = char(badChecksum[127] + 1);
    QTest::newRow("empty") << QByteArray();
    // 127 bytes is one short of a full block.
    QTest::newRow("short") << good.left(127);
    QTest::newRow("header") << badHeader;
    QTest::newRow("checksum") << badChecksum;
}

void tst_Edid::refusesBrokenBlocks()
{
    QFETCH(QByteArray, block);
    const Edid edid = Edid::parse(block);
    // A refused block yields no name and no hardware id, not values read from a partial block.
    QVERIFY(!edid.isValid());
    QVERIFY(edid.monitorName().isEmpty());
    QVERIFY(edid.hardwareId().isEmpty());
}

QTEST_APPLESS_MAIN(tst_Edid)

#include "tst_Edid.moc"
