// Ink bounds keep to the channels a device value has, whatever count they are made with.
#include "InkBounds.h"

#include <QtTest>

using oculane_printer::Device;
using oculane_printer::InkBounds;
using oculane_printer::kMaxChannels;

class tst_InkBounds : public QObject
{
    Q_OBJECT

private slots:
    void channelCountIsBounded_data();
    void channelCountIsBounded();
};

void tst_InkBounds::channelCountIsBounded_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("expected");
    // Counts above kMaxChannels are clamped to it, and counts of zero or below become 1.
    QTest::newRow("too many") << 9 << kMaxChannels;
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("RGB") << 3 << 3;
    QTest::newRow("CMYK") << 4 << 4;
}

void tst_InkBounds::channelCountIsBounded()
{
    QFETCH(int, channels);
    QFETCH(int, expected);
    const InkBounds bounds(channels, 1.5, 0.8);
    QCOMPARE(bounds.channels(), expected);
    // A four-value device at full value is projected even when the bounds have fewer channels. The
    // result must lie inside the bounds and keep its total within 1.5.
    const Device projected = bounds.project(Device{1.0, 1.0, 1.0, 1.0});
    QVERIFY(bounds.contains(projected, 1e-6));
    QVERIFY(bounds.total(projected) <= 1.5 + 1e-6);
}

QTEST_GUILESS_MAIN(tst_InkBounds)
#include "tst_InkBounds.moc"
