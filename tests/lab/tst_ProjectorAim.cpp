// The spectrophotometer in its projector position stands away from the projected image and sees a wide
// field around where it points: aimed at the centre it does not notice a dark bar along an edge; aimed
// towards an edge it does; aimed off the image it sees the dark wall. The aim comes from the lab file and
// the control API.
#include "LabClient.h"
#include "LabDescription.h"
#include "ScreenSampler.h"
#include "VirtualLab.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Thickness in pixels of the black bar along the chosen edge.
constexpr int BAR = 80;

// A full-screen measuring window: white, with a black bar along one edge (1 top, 2 right, 3 bottom, 4 left).
class BarWindow : public QWidget
{
public:
    // The property marks this window as the one the sampler measures;
    // windowsOverTheMeasuredWindowDoNotCount checks that a window stacked over it leaves the
    // reading unchanged.
    BarWindow() : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setProperty(ScreenSampler::MEASURED_WINDOW_PROPERTY, true);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
    // Which edge gets the bar: 0 for none, 1 to 4 as listed above. A change shows only after a
    // repaint.
    int edge = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int w = width();
        const int h = height();
        // Slot 0 is an empty rectangle, so the edge number indexes its bar directly; each bar
        // spans the full length of its edge.
        const QRect bars[] = {{}, {0, 0, w, BAR}, {w - BAR, 0, BAR, h}, {0, h - BAR, w, BAR}, {0, 0, BAR, h}};
        if (edge > 0)
            painter.fillRect(bars[edge], Qt::black);
    }
};

} // namespace

class tst_ProjectorAim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barSeenByAim_data();
    void barSeenByAim();
    void aimedOffTheImageSeesTheWall();
    void windowsOverTheMeasuredWindowDoNotCount();
    void aimFromTheLabFile_data();
    void aimFromTheLabFile();

private:
    double luminance();

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<LabClient> mClient;
    std::unique_ptr<BarWindow> mWindow;
};

// Calibrates the spectrophotometer at dial 2, turns it to 3 for screen readings, then shows the
// full-screen window. Zero noise lets unseen bars be checked by exact equality.
void tst_ProjectorAim::init()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(description);
    mClient = std::make_unique<LabClient>();
    mLab->setDial(2);
    QCOMPARE(mClient->request(VirtualLab::Spectrophotometer, "Calibrate")->code, 0);
    mLab->setDial(3);
    mWindow = std::make_unique<BarWindow>();
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void tst_ProjectorAim::cleanup()
{
    mWindow.reset();
    mClient.reset();
    mLab.reset();
}

// Returns the reading's Y, or -1 for no response, a non-zero code, no readings or an XYZ with
// fewer than two values, so callers check for a positive result.
double tst_ProjectorAim::luminance()
{
    const auto response = mClient->request(VirtualLab::Spectrophotometer, "Measure");
    if (!response || response->code != 0 || response->readings.isEmpty())
        return -1.0;
    return response->readings.first().value("XYZ").value(1, -1.0);
}

// Aims are in fractions of the image with x to the right and y up, as the row names show: (0,
// 0.75) is high and sees the top bar. The centre and (0.2, 0.1) see no bar on any of the four
// edges.
void tst_ProjectorAim::barSeenByAim_data()
{
    QTest::addColumn<QPointF>("aim");
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("seen");

    for (int edge = 1; edge <= 4; ++edge) {
        QTest::addRow("centre, edge %d", edge) << QPointF(0, 0) << edge << false;
        QTest::addRow("slightly right, edge %d", edge) << QPointF(0.2, 0.1) << edge << false;
    }
    QTest::newRow("high sees the top") << QPointF(0, 0.75) << 1 << true;
    QTest::newRow("high misses the bottom") << QPointF(0, 0.75) << 3 << false;
    QTest::newRow("right sees the right") << QPointF(0.75, 0) << 2 << true;
    QTest::newRow("right misses the left") << QPointF(0.75, 0) << 4 << false;
    QTest::newRow("low sees the bottom") << QPointF(0, -0.75) << 3 << true;
    QTest::newRow("left sees the left") << QPointF(-0.75, 0) << 4 << true;
}

// Reads the all-white window, then the same window with the bar. A seen bar must cut Y by more
// than 8%; an unseen one must leave it exactly equal.
void tst_ProjectorAim::barSeenByAim()
{
    QFETCH(QPointF, aim);
    QFETCH(int, edge);
    QFETCH(bool, seen);
    mLab->setAim(aim);
    QCOMPARE(mLab->aim(), aim);
    mWindow->edge = 0;
    mWindow->repaint();
    const double white = luminance();
    QVERIFY(white > 0.0);
    mWindow->edge = edge;
    mWindow->repaint();
    const double withBar = luminance();
    QVERIFY(withBar > 0.0);
    if (seen)
        QVERIFY2(withBar < 0.92 * white, qPrintable(QStringLiteral("%1 of %2").arg(withBar).arg(white)));
    else
        QCOMPARE(withBar, white);
}

// Aimed 0.75 up, Y drops but stays above half the centred value; aimed 1.9 up it must fall below
// 1% of it.
void tst_ProjectorAim::aimedOffTheImageSeesTheWall()
{
    mLab->setAim(QPointF(0, 0));
    const double centred = luminance();
    mLab->setAim(QPointF(0, 0.75));
    const double partly = luminance();
    mLab->setAim(QPointF(0, 1.9));
    const double off = luminance();
    QVERIFY(partly < centred);
    QVERIFY(partly > 0.5 * centred);
    QVERIFY2(off < 0.01 * centred, qPrintable(QString::number(off)));
}

// A black 400 by 400 window centred over the measured one must leave Y exactly as before; the
// cover is destroyed when the test returns.
void tst_ProjectorAim::windowsOverTheMeasuredWindowDoNotCount()
{
    const double white = luminance();
    // A dialog (the virtual instrument window, say) lying over the middle of the projection.
    QWidget cover(nullptr, Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, Qt::black);
    cover.setPalette(palette);
    cover.setGeometry(QRect(mWindow->geometry().center() - QPoint(200, 200), QSize(400, 400)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QCOMPARE(luminance(), white);
}

// Missing keys give (0, 0) and 0.4, an aim of the wrong type falls back to (0, 0), and
// out-of-range values come back as 9 to 3, -9 to -3 and a field of 7 to 1.0.
void tst_ProjectorAim::aimFromTheLabFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QPointF>("aim");
    QTest::addColumn<double>("field");

    QTest::newRow("defaults") << QByteArray(R"({"instruments": [{"name": "Tandrel"}]})") << QPointF(0, 0)
                              << 0.4;
    QTest::newRow("given") << QByteArray(R"({"instruments": [{"name": "Tandrel", "aim": [0.5, -0.25],
                                           "projectorField": 0.3}]})")
                           << QPointF(0.5, -0.25) << 0.3;
    QTest::newRow("out of range") << QByteArray(R"({"instruments": [{"name": "Tandrel", "aim": [9, -9],
                                                  "projectorField": 7}]})")
                                  << QPointF(3, -3) << 1.0;
    QTest::newRow("wrong type") << QByteArray(R"({"instruments": [{"name": "Tandrel", "aim": "up"}]})")
                                << QPointF(0, 0) << 0.4;
}

// Parses each file and checks the spectrophotometer's entry, then writes it back to JSON and
// parses that, expecting the same values. Finally it builds a lab from the description and checks
// the lab's aim.
void tst_ProjectorAim::aimFromTheLabFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QPointF, aim);
    QFETCH(double, field);
    LabDescription description;
    QVERIFY(LabDescription::fromJson(json, &description));
    const InstrumentDescription* tandrel = description.instrument(VirtualLab::Spectrophotometer);
    QVERIFY(tandrel);
    QCOMPARE(tandrel->aim, aim);
    QCOMPARE(tandrel->projectorField, field);
    // Written out and read back, it stays.
    LabDescription again;
    QVERIFY(LabDescription::fromJson(description.toJson(), &again));
    QCOMPARE(again.instrument(VirtualLab::Spectrophotometer)->aim, aim);
    QCOMPARE(again.instrument(VirtualLab::Spectrophotometer)->projectorField, field);
    // A lab made from it points there.
    mClient.reset();
    mLab.reset();
    mLab = std::make_unique<VirtualLab>(description);
    QCOMPARE(mLab->aim(), aim);
}

QTEST_MAIN(tst_ProjectorAim)
#include "tst_ProjectorAim.moc"
