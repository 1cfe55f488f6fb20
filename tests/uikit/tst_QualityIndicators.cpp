/*
 * Drives the quality meters through their public setters and checks what they show: which of the
 * up, down and ok mark labels become visible for a value, that the three-colour meter keeps its
 * channels apart, when values get clamped, where the thumb lands, and that hiding drops the thumb
 * until the next value. Marks and gauges are found by object name or type with findChild, so the
 * checks depend on those names. The thumb arithmetic is checked as static functions and again on a
 * painted gauge. initTestCase registers the Images folder under the IMAGES key, which the picture
 * test looks files up through.
 */
#include "PathHandler.h"
#include "QualityIndicatorH.h"
#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"
#include "QualityIndicator_IndicatorH.h"
#include "QualityIndicator_IndicatorV.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

namespace {

struct Marks
{
    bool up;
    bool down;
    bool ok;
};

// True only when a QLabel child with that object name exists and would be visible once the meter
// is; a missing label reads as hidden rather than failing. isVisibleTo is relative to the meter,
// so a hidden meter still reports its marks' own state.
bool shown(QWidget* meter, const QString& name)
{
    auto* mark = meter->findChild<QLabel*>(name);
    return mark && mark->isVisibleTo(meter);
}

} // namespace

class tst_QualityIndicators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + QStringLiteral("/Images"));
    }

    void oneValueMarksAtThresholds_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("ok");
        // The band is ±0.1 with inclusive edges: a value above it raises downMark and one below
        // raises upMark, so 0.1 is ok but 0.1000001 is down. 3.5 is far out of range and still
        // reads as down.
        QTest::newRow("on target") << 0.0 << false << false << true;
        QTest::newRow("upper edge of band") << 0.1 << false << false << true;
        QTest::newRow("just above band") << 0.1000001 << false << true << false;
        QTest::newRow("lower edge of band") << -0.1 << false << false << true;
        QTest::newRow("below band") << -0.11 << true << false << false;
        QTest::newRow("far above, clamped") << 3.5 << false << true << false;
        QTest::newRow("far below") << -1.0 << true << false << false;
    }

    void oneValueMarksAtThresholds()
    {
        QFETCH(double, value);
        QFETCH(bool, up);
        QFETCH(bool, down);
        QFETCH(bool, ok);
        QualityIndicatorV meter;
        // Shown first so the starting state can be checked: before any value all three marks are
        // hidden.
        meter.show();
        QVERIFY(!shown(&meter, QStringLiteral("upMark")));
        QVERIFY(!shown(&meter, QStringLiteral("downMark")));
        QVERIFY(!shown(&meter, QStringLiteral("okMark")));

        // Each row expects exactly one of the three marks to be visible after this single call.
        meter.setQualityLevel(value);
        QCOMPARE(shown(&meter, QStringLiteral("upMark")), up);
        QCOMPARE(shown(&meter, QStringLiteral("downMark")), down);
        QCOMPARE(shown(&meter, QStringLiteral("okMark")), ok);
    }

    void rgbMarksAtThresholdsPerChannel_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("ok");
        for (const QString& channel : {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")}) {
            const QByteArray c = channel.toLatin1();
            // Each colour channel has a band of ±0.02, edges inclusive, with the same direction
            // rule as the one-value meter: 0.03 raises the down mark and -0.03 the up mark.
            QTest::newRow(c + " upper edge") << channel << 0.02 << false << false << true;
            QTest::newRow(c + " above") << channel << 0.03 << false << true << false;
            QTest::newRow(c + " lower edge") << channel << -0.02 << false << false << true;
            QTest::newRow(c + " below") << channel << -0.03 << true << false << false;
            // The one-value meter's band is wider; 0.05 is outside the colour band.
            QTest::newRow(c + " inside the wide band only") << channel << 0.05 << false << true << false;
        }
    }

    void rgbMarksAtThresholdsPerChannel()
    {
        QFETCH(QString, channel);
        QFETCH(double, value);
        QFETCH(bool, up);
        QFETCH(bool, down);
        QFETCH(bool, ok);
        QualityIndicatorRGB meter;
        meter.show();
        // Mark names are the channel letter plus UpMark, DownMark or OkMark, for example gOkMark,
        // so the channel string picks both the setter and the labels.
        if (channel == QLatin1String("r"))
            meter.setQualityLevelR(value);
        else if (channel == QLatin1String("g"))
            meter.setQualityLevelG(value);
        else
            meter.setQualityLevelB(value);

        QCOMPARE(shown(&meter, channel + QStringLiteral("UpMark")), up);
        QCOMPARE(shown(&meter, channel + QStringLiteral("DownMark")), down);
        QCOMPARE(shown(&meter, channel + QStringLiteral("OkMark")), ok);
        // The other channels' marks stay as they were: hidden.
        for (const QString& other : {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")}) {
            if (other == channel)
                continue;
            QVERIFY(!shown(&meter, other + QStringLiteral("UpMark")));
            QVERIFY(!shown(&meter, other + QStringLiteral("DownMark")));
            QVERIFY(!shown(&meter, other + QStringLiteral("OkMark")));
        }
    }

    void rgbLevelsReachTheirOwnGauges()
    {
        // Never shown or painted, and every value is inside ±1, so the getters must return exactly
        // what each setter got, with no crossing between R, G and B.
        QualityIndicatorRGB meter;
        meter.setQualityLevelR(0.25);
        meter.setQualityLevelG(-0.5);
        meter.setQualityLevelB(0.75);
        QCOMPARE(meter.qualityLevelR(), 0.25);
        QCOMPARE(meter.qualityLevelG(), -0.5);
        QCOMPARE(meter.qualityLevelB(), 0.75);
    }

    void rgbFirstZeroShowsOkButNoThumb()
    {
        QualityIndicatorRGB meter;
        meter.show();
        // 0.0 is inside the band, so gOkMark appears, yet no gauge counts its level as set; all
        // three gauges are fetched so the untouched R and B gauges are covered by the same loop.
        meter.setQualityLevelG(0.0);
        QVERIFY(shown(&meter, QStringLiteral("gOkMark")));
        const auto gauges = meter.findChildren<QualityIndicator_IndicatorV*>();
        QCOMPARE(gauges.size(), 3);
        for (QualityIndicator_IndicatorV* gauge : gauges)
            QVERIFY(!gauge->isLevelSet());
    }

    void valueIsClampedOnceDrawn()
    {
        QualityIndicatorV meter;
        // grab() renders the widget; after that paint the getter returns the value clamped to ±1,
        // so 3.5 reads back as 1.0 and -7.0 as -1.0.
        meter.setQualityLevel(3.5);
        meter.grab();
        QCOMPARE(meter.qualityLevel(), 1.0);
        meter.setQualityLevel(-7.0);
        meter.grab();
        QCOMPARE(meter.qualityLevel(), -1.0);
    }

    void thumbPosition_data()
    {
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("expectedTopV");
        QTest::addColumn<int>("expectedLeftH");
        // Travel is background minus thumb. Level 1 puts the vertical thumb at the top and the
        // horizontal one at the far end: 200 − 20 = 180, so level 0.5 gives top 0.25 × 180 = 45
        // and left 0.75 × 180 = 135. For 161 and 12 the travel is 149, half of it 74.5, truncated
        // to 74.
        QTest::newRow("top") << 200 << 20 << 1.0 << 0 << 180;
        QTest::newRow("middle") << 200 << 20 << 0.0 << 90 << 90;
        QTest::newRow("bottom") << 200 << 20 << -1.0 << 180 << 0;
        QTest::newRow("half way up") << 200 << 20 << 0.5 << 45 << 135;
        QTest::newRow("odd travel truncates") << 161 << 12 << 0.0 << 74 << 74;
    }

    void thumbPosition()
    {
        QFETCH(int, background);
        QFETCH(int, thumb);
        QFETCH(double, level);
        QFETCH(int, expectedTopV);
        QFETCH(int, expectedLeftH);
        // Both are static, so no widget is built; the vertical and horizontal gauges mirror each
        // other, and at level 0 they agree.
        QCOMPARE(QualityIndicator_IndicatorV::thumbTop(background, thumb, level), expectedTopV);
        QCOMPARE(QualityIndicator_IndicatorH::thumbLeft(background, thumb, level), expectedLeftH);
    }

    void thumbIsDrawnWhereTheValueSays()
    {
        // The drawn gauge, not the formula: the thumb's rows differ from the empty track's.
        QualityIndicator_IndicatorV gauge;
        QVERIFY(gauge.width() > 0 && gauge.height() > 0);
        // Baseline with no level set; every later image is compared pixel by pixel against it,
        // which needs the same widget size for all grabs.
        const QImage empty = gauge.grab().toImage();
        gauge.setQualityLevel(1.0);
        const QImage top = gauge.grab().toImage();
        gauge.setQualityLevel(-1.0);
        const QImage bottom = gauge.grab().toImage();
        // Collects each row that has at least one pixel unlike the empty gauge; the break moves to
        // the next row at the first difference, so each row is listed once and in ascending order.
        auto changedRows = [&](const QImage& image) {
            QList<int> rows;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != empty.pixel(x, y)) {
                        rows << y;
                        break;
                    }
            return rows;
        };
        const QList<int> topRows = changedRows(top);
        const QList<int> bottomRows = changedRows(bottom);
        QVERIFY(!topRows.isEmpty());
        QVERIFY(!bottomRows.isEmpty());
        // At level 1 the thumb must reach the very first row and at level -1 the very last, so the
        // drawn extremes match the track's ends.
        QCOMPARE(topRows.first(), 0);
        QCOMPARE(bottomRows.last(), gauge.height() - 1);
    }

    void hideClearsTheThumbUntilTheNextValue()
    {
        QualityIndicatorV meter;
        meter.show();
        auto* gauge = meter.findChild<QualityIndicator_IndicatorV*>();
        QVERIFY(gauge);
        // 0.3 is above the ±0.1 band, which is why downMark is the one expected to stay visible
        // after hide().
        meter.setQualityLevel(0.3);
        QVERIFY(gauge->isLevelSet());
        meter.hide();
        QVERIFY(!meter.isVisible());
        QVERIFY(!gauge->isLevelSet());
        // The marks keep their state while hidden.
        QVERIFY(shown(&meter, QStringLiteral("downMark")));
        // The same value as before sets the thumb again, so the setter must not skip a value equal
        // to the last one.
        meter.setQualityLevel(0.3);
        QVERIFY(gauge->isLevelSet());
    }

    void rgbHideClearsAllThreeGauges()
    {
        QualityIndicatorRGB meter;
        meter.show();
        // Each channel is set so all three gauges start with a level; one hide() must clear every
        // one of them.
        meter.setQualityLevelR(0.5);
        meter.setQualityLevelG(0.5);
        meter.setQualityLevelB(0.5);
        meter.hide();
        QVERIFY(!meter.isVisible());
        for (QualityIndicator_IndicatorV* gauge : meter.findChildren<QualityIndicator_IndicatorV*>())
            QVERIFY(!gauge->isLevelSet());
    }

    void indicatorImagesReachTheirLabels()
    {
        QualityIndicatorV meter;
        // The first name goes to the upperPicture label and the second to lowerPicture; both are
        // resolved through the IMAGES path set in initTestCase.
        meter.setIndicatorImages(QStringLiteral("Contrast1.png"), QStringLiteral("Contrast2.png"));
        auto* upper = meter.findChild<QLabel*>(QStringLiteral("upperPicture"));
        auto* lower = meter.findChild<QLabel*>(QStringLiteral("lowerPicture"));
        QVERIFY(upper && lower);
        const QImage expectedUpper(PathHandler::getFile("IMAGES", QStringLiteral("Contrast1.png")));
        QVERIFY(!expectedUpper.isNull());
        // Both sides are converted to ARGB32 so the comparison is on pixels, not on how the label
        // or the file stores them.
        QCOMPARE(upper->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 expectedUpper.convertToFormat(QImage::Format_ARGB32));
        QVERIFY(!lower->pixmap().isNull());
        QVERIFY(upper->pixmap().toImage() != lower->pixmap().toImage());
    }

    void horizontalMeterFitsItsFrame()
    {
        // The horizontal meter bounds its maximum width to a finite value, the fit to its frame.
        // Its level can be read back before any paint, and a show and hide cycle clears its gauge
        // the same way as the vertical meter's.
        QualityIndicatorH meter(QStringLiteral("Contrast"));
        QVERIFY(meter.maximumWidth() > 0);
        QVERIFY(meter.maximumWidth() < QWIDGETSIZE_MAX);
        meter.setQualityLevel(-0.4);
        QCOMPARE(meter.qualityLevel(), -0.4);
        meter.show();
        meter.hide();
        auto* gauge = meter.findChild<QualityIndicator_IndicatorH*>();
        QVERIFY(gauge && !gauge->isLevelSet());
    }
};

QTEST_MAIN(tst_QualityIndicators)
#include "tst_QualityIndicators.moc"
