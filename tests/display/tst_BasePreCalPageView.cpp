// The base of the full-screen measuring views on two screens: the full-screen window it makes, where it
// puts itself, the backdrop and the indicator window, what hiding leaves alone, and the task picture.
#include "BasePreCalPageView.h"
#include "MonitorCalibrationIndicatorWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// A view of the family with an indicator window, counting the teardown calls it must not get.
class ProbeView : public BasePreCalPageView
{
public:
    // Passing true gives the view an indicator window; with false, indicator() is null, as
    // withoutIndicatorOnlyViewAndBackdropMove checks.
    ProbeView(BaseWizardPageComponentAreas& areas, bool withIndicator) : BasePreCalPageView(areas)
    {
        if (withIndicator)
            indicatorWindow = new MonitorCalibrationIndicatorWindow(nullptr, this);
    }
    // The override only counts calls; showingBringsTheBackdropHidingLeavesIt expects zero after
    // the view is hidden.
    void pageHideTeardown() override { ++teardowns; }
    int teardowns = 0;
};

// Counts the rows in [fromY, min(toY, height)) that have at least one pixel in the text's orange
// band from x = 8 on. The break counts each row once, so a row with many orange pixels adds 1.
int orangeRows(const QImage& image, int fromY, int toY)
{
    int rows = 0;
    for (int y = fromY; y < toY && y < image.height(); ++y) {
        // Right of the field's own coloured bar.
        for (int x = 8; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The text's own orange, not the field's warm underline.
            if (c.red() > 245 && c.green() > 140 && c.green() < 175 && c.blue() < 30) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class tst_BasePreCalPageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showPageMakesAFullScreenWindow();
    void placedOnTheMeasuredScreen_data();
    void placedOnTheMeasuredScreen();
    void withoutIndicatorOnlyViewAndBackdropMove();
    void showingBringsTheBackdropHidingLeavesIt();
    void taskPicture();

private:
    // The test owns the backdrop, and areas keeps only a raw pointer to it. Views are locals of
    // each test function, so they are destroyed before cleanup frees the backdrop.
    std::unique_ptr<QWidget> backdrop;
    BaseWizardPageComponentAreas areas;
};

void tst_BasePreCalPageView::init()
{
    backdrop = std::make_unique<QWidget>();
    backdrop->setObjectName(QStringLiteral("fullScreenBackdrop"));
    // A fresh areas struct each test, so no field set by an earlier test carries over.
    areas = BaseWizardPageComponentAreas();
    areas.fullScreenBackdrop = backdrop.get();
}

void tst_BasePreCalPageView::cleanup()
{
    backdrop.reset();
}

void tst_BasePreCalPageView::showPageMakesAFullScreenWindow()
{
    ProbeView view(areas, true);
    view.showPage(PageNext);
    QVERIFY(view.windowState() & Qt::WindowFullScreen);
    QCOMPARE(view.windowModality(), Qt::ApplicationModal);
    QVERIFY(view.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(view.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(view.autoFillBackground());
    // Nothing is shown or started.
    QVERIFY(!view.isVisible());
    QVERIFY(!backdrop->isVisible());
}

void tst_BasePreCalPageView::placedOnTheMeasuredScreen_data()
{
    QTest::addColumn<int>("screenIndex");
    QTest::addColumn<int>("expectedScreen");
    // An index of -1, or one past the screens that exist (7), falls back to screen 0.
    QTest::newRow("the second screen") << 1 << 1;
    QTest::newRow("the first screen") << 0 << 0;
    QTest::newRow("-1: the default screen") << -1 << 0;
    QTest::newRow("no such screen: the default one") << 7 << 0;
}

void tst_BasePreCalPageView::placedOnTheMeasuredScreen()
{
    QFETCH(int, screenIndex);
    QFETCH(int, expectedScreen);
    // The two screens come from the offscreen configuration chosen in main; with any other count
    // the expected geometry would be wrong.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    const QRect expected = QGuiApplication::screens().at(expectedScreen)->geometry();
    ProbeView view(areas, true);
    view.showPage(PageNext);
    view.setWindowPosition(screenIndex, true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.geometry(), expected);
    QCOMPARE(backdrop->geometry(), expected);
    // The indicator window sits in the view's top-left corner.
    QCOMPARE(view.indicator()->pos(), QPoint(0, 0));
}

void tst_BasePreCalPageView::withoutIndicatorOnlyViewAndBackdropMove()
{
    ProbeView view(areas, false);
    QVERIFY(!view.indicator());
    // Without an indicator, and without showPage or show, setWindowPosition still moves both the
    // view and the backdrop to screen 1's geometry.
    view.setWindowPosition(1, true);
    QCOMPARE(view.geometry(), QGuiApplication::screens().at(1)->geometry());
    QCOMPARE(backdrop->geometry(), QGuiApplication::screens().at(1)->geometry());
}

void tst_BasePreCalPageView::showingBringsTheBackdropHidingLeavesIt()
{
    ProbeView view(areas, true);
    view.showPage(PageNext);
    view.setWindowPosition(0, true);
    view.setVisible(true);
    QVERIFY(view.isVisible());
    QVERIFY(backdrop->isVisible());
    QVERIFY(backdrop->windowState() & Qt::WindowFullScreen);
    QVERIFY(backdrop->windowFlags() & Qt::FramelessWindowHint);
    view.setVisible(false);
    QVERIFY(!view.isVisible());
    // Hiding the view leaves the backdrop on screen and never calls pageHideTeardown.
    QVERIFY(backdrop->isVisible());
    QCOMPARE(view.teardowns, 0);
    // Hiding clears the full-screen state.
    QVERIFY(!(view.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)));
}

void tst_BasePreCalPageView::taskPicture()
{
    ProbeView view(areas, false);
    // The field image is loaded from the Images folder next to the test binary; setCurrentTask's
    // picture must match its size.
    const QPixmap field(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Orange_Field2.png"));
    QVERIFY(!field.isNull());
    const QPixmap bare = view.setCurrentTask(QString());
    QCOMPARE(bare.size(), field.size());
    QCOMPARE(bare.toImage(), field.toImage());
    // With no text, the picture equals the field image pixel for pixel, so no row may hold text
    // orange.
    QCOMPARE(orangeRows(bare.toImage(), 8, bare.height()), 0);

    const QImage shortText = view.setCurrentTask(QStringLiteral("Contrast")).toImage();
    QCOMPARE(shortText.size(), field.toImage().size());
    QVERIFY(orangeRows(shortText, 8, shortText.height()) > 0);
    // Nothing is written above the text's top.
    QCOMPARE(orangeRows(shortText, 0, 8), 0);

    // A text wider than the field wraps at word boundaries: a second line is written.
    const QImage longText =
        view.setCurrentTask(QStringLiteral("Brightness Adjustment of the display being measured right now"))
            .toImage();
    const int lineRows = orangeRows(shortText, 8, shortText.height());
    // A wrapped second line adds rows of orange, so the long text must exceed one line's rows by
    // more than 4.
    QVERIFY2(orangeRows(longText, 8, longText.height()) > lineRows + 4,
             qPrintable(QString::number(orangeRows(longText, 8, longText.height()))));
}

int main(int argc, char** argv)
{
    // Under the offscreen platform, the two-display configuration file gives the test its two
    // screens. It must be set before QApplication reads the platform.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-two-displays.json");
    // A QApplication, not a QGuiApplication, because the views are widgets; it must exist before
    // the test object is made.
    QApplication app(argc, argv);
    tst_BasePreCalPageView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_BasePreCalPageView.moc"
