// Where secondary windows open: centred over the main window, or beside it on the same screen.
#include "WindowPlacer.h"

#include <QMessageBox>
#include <QtTest>

// Each test feeds WindowPlacer's geometry functions a fixed 1920x1080 screen and checks the placed
// rectangles; only the dialog test shows real windows.
class tst_WindowPlacer : public QObject
{
    Q_OBJECT

private slots:
    // Rows for centredOver. In "inside", the anchor's centre is (100+490, 50+340) = (590, 390), so
    // a 400x200 window starts at (390, 290).
    void centredOverStaysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QRect main(100, 50, 980, 680);
        QTest::newRow("inside") << main << QSize(400, 200) << QRect(390, 290, 400, 200);
        // Centred over this anchor, the window's left edge would fall at -200-200 = -400. The
        // expected x of 0 is that edge pulled back onto the screen, while y = 350-100 = 250 is
        // kept.
        QTest::newRow("anchor at the left edge")
            << QRect(-600, 50, 800, 600) << QSize(400, 200) << QRect(0, 250, 400, 200);
        // Centred on (1750, 950), the window would span 1550..1950 and 800..1100. Each far edge is
        // pulled back inside 1920x1080, which gives 1520 and 780.
        QTest::newRow("larger than the anchor")
            << QRect(1700, 900, 100, 100) << QSize(400, 300) << QRect(1520, 780, 400, 300);
    }

    void centredOverStaysOnTheScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        // The screen is passed in explicitly, so these rows do not depend on the test platform's
        // screens.
        QCOMPARE(WindowPlacer::centredOver(anchor, size, QRect(0, 0, 1920, 1080)), expected);
    }

    // Each row leaves room for a 300x400 window on one side of the anchor only. In "room below
    // only", there are 1920-1700 = 220 pixels to the right, 1080-600 = 480 below and none to the
    // left or above.
    void besideNeverCoversTheAnchor_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QString>("side");
        const QSize window(300, 400);
        QTest::newRow("room to the right") << QRect(100, 100, 980, 680) << QStringLiteral("right");
        QTest::newRow("room below only") << QRect(0, 0, 1700, 600) << QStringLiteral("below");
        QTest::newRow("room to the left only") << QRect(500, 0, 1420, 1080) << QStringLiteral("left");
        QTest::newRow("room above only") << QRect(0, 500, 1800, 580) << QStringLiteral("above");
    }

    void besideNeverCoversTheAnchor()
    {
        QFETCH(QRect, anchor);
        QFETCH(QString, side);
        const QRect screen(0, 0, 1920, 1080);
        // Besides not covering the anchor, the result must keep the requested size and lie wholly
        // on the screen. The side check then compares edges using QRect's inclusive right() and
        // bottom().
        const QRect placed = WindowPlacer::besideOf(anchor, QSize(300, 400), screen);
        QCOMPARE(placed.size(), QSize(300, 400));
        QVERIFY(screen.contains(placed));
        QVERIFY(!placed.intersects(anchor));
        if (side == QLatin1String("right"))
            QVERIFY(placed.left() > anchor.right());
        else if (side == QLatin1String("below"))
            QVERIFY(placed.top() > anchor.bottom());
        else if (side == QLatin1String("left"))
            QVERIFY(placed.right() < anchor.left());
        else
            QVERIFY(placed.bottom() < anchor.top());
    }

    // A tool window and the window it serves: beside it where there is room, else the served window moves
    // aside, else the tool takes its smaller size; neither covers the other while one of the sizes fits.
    void pairNeverOverlaps_data()
    {
        // Rows give the available area, the served window, the index of the tool size expected to
        // be chosen, and whether the served window's top-left should change.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<bool>("anchorMoves");
        const QList<QSize> sizes{QSize(520, 760), QSize(240, 150)};
        // This leaves 2560-1770 = 790 pixels to the right of the anchor, enough for the 520 wide
        // size.
        QTest::newRow("room beside") << QRect(0, 0, 2560, 1440) << QRect(790, 370, 980, 700) << 0 << false;
        // Neither side has 520 pixels free (470 each), but 980+520 = 1500 fits in 1920 once the
        // anchor shifts.
        QTest::newRow("side by side once moved")
            << QRect(0, 0, 1920, 1080) << QRect(470, 190, 980, 700) << 0 << true;
        // At 1200 wide, 1500 side by side does not fit, but stacked 700+760 = 1460 fits in 1600.
        QTest::newRow("one above the other once moved")
            << QRect(0, 0, 1200, 1600) << QRect(110, 450, 980, 700) << 0 << true;
        // The larger size fits in no arrangement (1500 > 1280, 1460 > 1024). The 240x150 size fits
        // in the 1024-862 = 162 pixels below the anchor without moving it.
        QTest::newRow("smaller size below")
            << QRect(0, 0, 1280, 1024) << QRect(150, 162, 980, 700) << 1 << false;
        // Only 193 pixels are free on each side and 34 above and below, but 980+240 = 1220 fits in
        // 1366 after the anchor moves.
        QTest::newRow("smaller size once moved")
            << QRect(0, 0, 1366, 768) << QRect(193, 34, 980, 700) << 1 << true;
        // Even 240x150 fits neither beside (1220 > 1000) nor below (850 > 720). The smaller index
        // is still expected, with the anchor left where it is.
        QTest::newRow("screen below the anchor's size")
            << QRect(0, 0, 1000, 720) << QRect(10, 10, 980, 700) << 1 << false;
    }

    void pairNeverOverlaps()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, anchor);
        QFETCH(int, sizeIndex);
        QFETCH(bool, anchorMoves);
        const QList<QSize> sizes{QSize(520, 760), QSize(240, 150)};
        // The same two sizes as in the data rows, largest first; sizeIndex indexes this list.
        const WindowPlacer::PairPlacement placed = WindowPlacer::pairBeside(anchor, sizes, available);
        QCOMPARE(placed.sizeIndex, sizeIndex);
        QCOMPARE(placed.tool.size(), sizes.at(sizeIndex));
        // Any change of top-left counts as movement; the anchor keeps its size either way.
        QCOMPARE(placed.anchorTopLeft != anchor.topLeft(), anchorMoves);
        const QRect moved(placed.anchorTopLeft, anchor.size());
        QVERIFY(available.contains(moved));
        QVERIFY(available.contains(placed.tool));
        // Where no size fits, the smaller one stands as far aside as the screen allows.
        if (QTest::currentDataTag() != QLatin1String("screen below the anchor's size"))
            QVERIFY(!placed.tool.intersects(moved));
    }

    // Message boxes and marked windows open over the main window; Escape closes a marked window.
    void dialogsOpenOverTheMainWindow()
    {
        QWidget main;
        main.setGeometry(200, 150, 600, 400);
        main.show();
        // Waiting for exposure gives the main window a settled frame geometry to centre against.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        WindowPlacer::install(main);

        QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Text"));
        // Moving the box to the corner first shows that the placement, not the box's own position,
        // decides where it opens.
        box.move(0, 0);
        box.open();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Rounding may shift the centres slightly, so a Manhattan distance of up to 2 pixels is
        // accepted.
        QVERIFY((box.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 2);
        box.close();

        QWidget tool(nullptr, Qt::Tool);
        tool.resize(200, 100);
        // The tool window is marked before its first show, so the centring applies when it
        // appears.
        WindowPlacer::centreOnShow(tool);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QVERIFY((tool.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 2);
        // Escape goes to the marked window, which must be hidden afterwards without any close call
        // from the test.
        QTest::keyClick(&tool, Qt::Key_Escape);
        QVERIFY(!tool.isVisible());
    }
};

int main(int argc, char** argv)
{
    // The platform variable must be set before QApplication is constructed, because the platform
    // plugin is chosen then. The offscreen platform reads its screens from the config file in the
    // test data directory.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-wide.json");
    QApplication app(argc, argv);
    tst_WindowPlacer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacer.moc"
