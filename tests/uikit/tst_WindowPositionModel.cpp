// Window placement over two screens through the Qt wrapper: centring on the principal monitor, moving the
// active window onto a chosen monitor, the monitor under the active window and the screens' top-left points.
#include "IQtWrapper.h"
#include "MonitorInfo.h"
#include "QtWrapper.h"
#include "WindowPositionModel.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace {

// Two screens side by side, each with a panel that takes part of it: the available areas do not start at
// the screens' corners.
class TwoScreens : public IQtWrapper
{
public:
    QList<QRect> getAvailableGeometries() override { return screens; }
    int getPrimaryScreenIndex() override { return primary; }
    QWidget* getActiveWindow() override { return active; }
    // Dialog calls return 0 and an empty file name at once, so nothing blocks.
    int showMessageBox(const QString&) override { return 0; }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }

    // Screen 0 is 1280x992 below a 32 pixel top panel. Screen 1 starts at x = 1328, which is 48
    // pixels past screen 0's right edge, and is 1872 wide.
    QList<QRect> screens{QRect(0, 32, 1280, 992), QRect(1280 + 48, 0, 1920 - 48, 1080)};
    int primary = 0;
    QWidget* active = nullptr;
};

// Builds a MonitorInfo from an internal name, the name shown to the user and a display id. The
// tests look monitors up by the shown name.
MonitorInfo monitor(const QString& name, const QString& shown, quint32 index)
{
    MonitorInfo info;
    info.monitorName = name;
    info.monitorDisplayName = shown;
    info.monitorDisplayId = index;
    return info;
}

} // namespace

class tst_WindowPositionModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void centresInTheAvailableAreaOfThePrincipalMonitor_data();
    void centresInTheAvailableAreaOfThePrincipalMonitor();
    void nothingMovesWithoutMonitors();
    void movesOntoTheChosenMonitor_data();
    void movesOntoTheChosenMonitor();
    void sideBySideLayout();
    void monitorUnderTheActiveWindow_data();
    void monitorUnderTheActiveWindow();
    void namesAndIndices();
    void withoutAnActiveWindow();
    void topLeftPointsOfTheToolkitsScreens();
    void mainWindowIsTallerWhereTheScreenHasRoom_data();
    void mainWindowIsTallerWhereTheScreenHasRoom();

private:
    TwoScreens mScreens;
    QWidget* mWindow = nullptr;
    // mLeft uses the same internal and shown name while mRight's differ, so lookups by shown name
    // can be told apart from lookups by internal name.
    MonitorInfo mLeft = monitor(QStringLiteral("DELL U2720Q"), QStringLiteral("DELL U2720Q"), 0);
    MonitorInfo mRight = monitor(QStringLiteral("Studio"), QStringLiteral("Studio Display"), 1);
};

// Each test starts from fresh screens, undoing any row's change to screen 0. It also gets a new
// 400x300 window at (5, 5) as the active window; that window is never shown and is deleted in
// cleanup.
void tst_WindowPositionModel::init()
{
    mScreens = TwoScreens();
    mWindow = new QWidget;
    mWindow->resize(400, 300);
    mWindow->move(5, 5);
    mScreens.active = mWindow;
}

void tst_WindowPositionModel::cleanup()
{
    delete mWindow;
    mWindow = nullptr;
}

void tst_WindowPositionModel::centresInTheAvailableAreaOfThePrincipalMonitor_data()
{
    QTest::addColumn<QRect>("principal");
    QTest::addColumn<QPoint>("expected");
    // The expected top-left is the area's corner plus half the spare room: 1280x1024 gives
    // ((1280-400)/2, (1024-300)/2) = (440, 362).
    QTest::newRow("at the origin") << QRect(0, 0, 1280, 1024) << QPoint(440, 362);
    QTest::newRow("panel at the top") << QRect(0, 32, 1280, 992) << QPoint(440, 32 + 346);
    QTest::newRow("panel at the left") << QRect(64, 0, 1216, 1024) << QPoint(64 + 408, 362);
    QTest::newRow("screen left of the origin") << QRect(-1920, 0, 1920, 1080) << QPoint(-1920 + 760, 390);
    // Here 1001-400 = 601 and 701-300 = 401, and integer halving gives 300 and 200.
    QTest::newRow("odd sizes round toward zero") << QRect(10, 10, 1001, 701) << QPoint(10 + 300, 10 + 200);
}

void tst_WindowPositionModel::centresInTheAvailableAreaOfThePrincipalMonitor()
{
    QFETCH(QRect, principal);
    QFETCH(QPoint, expected);
    // Only the principal screen's area is replaced; index 0 stays the primary.
    mScreens.screens[0] = principal;
    WindowPositionModel model(mScreens);
    model.centerMainWindowOnPrincipalMonitor(*mWindow);
    QCOMPARE(mWindow->pos(), expected);
    // In every row the whole 400x300 window must land inside the principal area.
    QVERIFY(principal.contains(mWindow->geometry()));
}

void tst_WindowPositionModel::nothingMovesWithoutMonitors()
{
    // Without setMonitorsInfo the model has no monitors, so both setters report failure and the
    // window stays at (5, 5).
    WindowPositionModel model(mScreens);
    QVERIFY(!model.setWindowPosition(QStringLiteral("Studio Display")));
    QVERIFY(!model.setMainWindowPosition(QStringLiteral("Studio Display")));
    QCOMPARE(mWindow->pos(), QPoint(5, 5));
}

void tst_WindowPositionModel::movesOntoTheChosenMonitor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("left") << "DELL U2720Q" << QPoint(440, 32 + 346);
    // On screen 1, x = 1328 + (1872-400)/2 = 2064 and y = 0 + (1080-300)/2 = 390.
    QTest::newRow("right") << "Studio Display" << QPoint(1328 + 736, 390);
    // No such monitor: the default screen's available area, with its offset.
    QTest::newRow("unknown") << "Projector" << QPoint(440, 32 + 346);
}

void tst_WindowPositionModel::movesOntoTheChosenMonitor()
{
    QFETCH(QString, name);
    QFETCH(QPoint, expected);
    WindowPositionModel model(mScreens);
    model.setMonitorsInfo({&mLeft, &mRight});
    QVERIFY(model.setWindowPosition(name));
    QCOMPARE(mWindow->pos(), expected);
    // The index is read back from the window's new position: 1 only on the right screen, 0 for the
    // other two rows.
    QCOMPARE(model.getMonitorIndex(), name == QLatin1String("Studio Display") ? 1 : 0);
}

void tst_WindowPositionModel::sideBySideLayout()
{
    WindowPositionModel model(mScreens);
    model.setMonitorsInfo({&mLeft, &mRight});
    // This puts the window 48 pixels left of where setWindowPosition does (2064), yet still inside
    // screen 1, which starts at 1328.
    QVERIFY(model.setMainWindowPosition(QStringLiteral("Studio Display")));
    // x: the widths of the screens before; y: the screen's own top.
    QCOMPARE(mWindow->pos(), QPoint(1280 + 736, 390));
    QCOMPARE(model.getMonitorIndex(), 1);
    // A name without a monitor leaves the window where it is.
    QVERIFY(model.setMainWindowPosition(QStringLiteral("Projector")));
    QCOMPARE(mWindow->pos(), QPoint(1280 + 736, 390));
    QVERIFY(model.setMainWindowPosition(QStringLiteral("DELL U2720Q")));
    // The first screen has no earlier widths, so this matches setWindowPosition's result.
    QCOMPARE(mWindow->pos(), QPoint(440, 32 + 346));
}

void tst_WindowPositionModel::monitorUnderTheActiveWindow_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("index");
    // The window spans 100..499 by 100..399, inside screen 0's area.
    QTest::newRow("left") << QPoint(100, 100) << 0;
    QTest::newRow("right") << QPoint(1400, 100) << 1;
    // At 1100..1499 the window crosses screen 0's right edge at 1280, so no single screen holds
    // it.
    QTest::newRow("straddling") << QPoint(1100, 100) << -1;
    // At y = 0 the window starts above screen 0's area, which begins at 32.
    QTest::newRow("under the panel") << QPoint(100, 0) << -1;
}

void tst_WindowPositionModel::monitorUnderTheActiveWindow()
{
    QFETCH(QPoint, position);
    QFETCH(int, index);
    WindowPositionModel model(mScreens);
    model.setMonitorsInfo({&mLeft, &mRight});
    mWindow->move(position);
    QCOMPARE(model.getMonitorIndex(), index);
    // Only the screens of the monitors listed count.
    model.setMonitorsInfo({&mLeft});
    if (index == 1)
        QCOMPARE(model.getMonitorIndex(), -1);
}

void tst_WindowPositionModel::namesAndIndices()
{
    // twin shares mLeft's shown name but has display id 1 and the internal name Twin.
    MonitorInfo twin = monitor(QStringLiteral("Twin"), QStringLiteral("DELL U2720Q"), 1);
    WindowPositionModel model(mScreens);
    model.setMonitorsInfo({&mLeft, &twin});
    // With the shown name duplicated, the result is 1. Twin is both the later entry and the one
    // with display id 1, so this row does not tell the two rules apart.
    QCOMPARE(model.getSelectedMonitorIndex(QStringLiteral("DELL U2720Q")), 1);
    // Name matching is case-sensitive.
    QCOMPARE(model.getSelectedMonitorIndex(QStringLiteral("dell u2720q")), -1);
    // An index maps to the internal name, not the shown one.
    QCOMPARE(model.getMonitorNameFromIndex(1), QStringLiteral("Twin"));
    QCOMPARE(model.getMonitorNameFromIndex(4), QString());
    // An unknown name yields the origin rather than a failure.
    QCOMPARE(model.getWindowTopLeftCoordinates(QStringLiteral("Nobody")), QPoint(0, 0));
}

void tst_WindowPositionModel::withoutAnActiveWindow()
{
    // Without an active window the setters still return true but move nothing, and the monitor
    // index is -1.
    mScreens.active = nullptr;
    WindowPositionModel model(mScreens);
    model.setMonitorsInfo({&mLeft, &mRight});
    QVERIFY(model.setWindowPosition(QStringLiteral("Studio Display")));
    QVERIFY(model.setMainWindowPosition(QStringLiteral("Studio Display")));
    QCOMPARE(model.getMonitorIndex(), -1);
    QCOMPARE(mWindow->pos(), QPoint(5, 5));
    // A null window must be accepted; the test only needs this call to return.
    model.setTopLeftPositionFromScreenIndex(nullptr, 0);
}

void tst_WindowPositionModel::topLeftPointsOfTheToolkitsScreens()
{
    // The class operations ask the toolkit itself: the offscreen platform's one screen.
    QtWrapper wrapper;
    // The real wrapper reports the toolkit's screens, and the test needs at least one.
    const QList<QRect> screens = wrapper.getAvailableGeometries();
    QVERIFY(!screens.isEmpty());
    QCOMPARE(wrapper.getPrimaryScreenIndex(), 0);
    // Indices outside 0..size-1, whether negative or equal to the count, give the origin for both
    // class operations.
    QCOMPARE(WindowPositionModel::getWindowTopLeftCoordinatesS(-1), QPoint(0, 0));
    QCOMPARE(WindowPositionModel::getWindowTopLeftCoordinatesS(0), screens.first().topLeft());
    QCOMPARE(WindowPositionModel::getWindowTopLeftCoordinatesS(screens.size()), QPoint(0, 0));
    QCOMPARE(WindowPositionModel::getMainWindowTofLeftCoordinatesS(-3), QPoint(0, 0));
    QCOMPARE(WindowPositionModel::getMainWindowTofLeftCoordinatesS(0), screens.first().topLeft());

    // With the real wrapper, placement and centring use the toolkit's first screen.
    WindowPositionModel model(wrapper);
    QWidget window;
    model.setTopLeftPositionFromScreenIndex(&window, 0);
    QCOMPARE(window.pos(), screens.first().topLeft());
    window.resize(300, 200);
    model.centerMainWindowOnPrincipalMonitor(window);
    QCOMPARE(window.pos(), screens.first().topLeft() + QPoint((screens.first().width() - 300) / 2,
                                                              (screens.first().height() - 200) / 2));
}

void tst_WindowPositionModel::mainWindowIsTallerWhereTheScreenHasRoom_data()
{
    // Each row gives an available screen height and the expected form height; the expected width
    // is 980 in every row.
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("height");
    // The rows pin 680 as the floor (no screen, and 740) and 840 as the ceiling (960 and 1200).
    // 768 lands between them at 704.
    QTest::newRow("no screen") << 0 << 680;
    QTest::newRow("1024 x 768 with a panel") << 740 << 680;
    QTest::newRow("1366 x 768") << 768 << 704;
    QTest::newRow("1280 x 1024 with two panels") << 960 << 840;
    QTest::newRow("1920 x 1200") << 1200 << 840;
}

// The form's size where the screen has no room to spare; taller, up to the height that lists every step of a
// branch, where the screen has room for it and the window's frame.
void tst_WindowPositionModel::mainWindowIsTallerWhereTheScreenHasRoom()
{
    QFETCH(int, available);
    QFETCH(int, height);
    QCOMPARE(WindowPositionModel::mainWindowSizeFor(available), QSize(980, height));
}

// QTEST_MAIN creates the application object that these QWidget tests need.
QTEST_MAIN(tst_WindowPositionModel)
#include "tst_WindowPositionModel.moc"
