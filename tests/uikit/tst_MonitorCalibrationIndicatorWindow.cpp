/*
 * Qt Test cases for MonitorCalibrationIndicatorWindow. Each case builds a fresh window over a
 * shown 1280×800 parent view and checks it through its accessors, child lookups by object name and
 * simulated clicks. The cases cover label content, panel palette and width, and the meters and
 * progress bar that start hidden. They also check a position that stays at (0, 0) after move calls
 * and a single button row kept last in the content layout across repeated showings. The rest cover
 * placement away from a given rectangle, page signals, next/back icons compared with PNG files
 * under Images, and the button row being freed when an unshown window is deleted.
 */
#include "ControlResourceHelper.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PathHandler.h"
#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class tst_MonitorCalibrationIndicatorWindow : public QObject
{
    Q_OBJECT

private:
    // Parent view handed to every window from makeWindow. It is created in init and deleted in
    // cleanup, so each test function gets a new one.
    QWidget* mView = nullptr;

    // The tests never delete the windows made here; cleanup deletes only mView.
    MonitorCalibrationIndicatorWindow* makeWindow()
    {
        return new MonitorCalibrationIndicatorWindow(nullptr, mView);
    }

    // Counts how many layout items hold exactly this widget, so a second insertion of the same
    // widget would give 2.
    static int occurrences(QVBoxLayout* layout, QWidget* widget)
    {
        int count = 0;
        for (int i = 0; i < layout->count(); ++i)
            if (layout->itemAt(i)->widget() == widget)
                ++count;
        return count;
    }

    static QImage pictureFile(const QString& name)
    {
        // Reads applicationDirPath()/Images/<name>.png, the directory initTestCase registers as
        // "IMAGES". Both sides of a comparison are converted to ARGB32 so QImage equality compares
        // pixels in one format. A missing file gives a null image, which the caller checks.
        return QImage(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/") + name +
                      QStringLiteral(".png"))
            .convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void initTestCase()
    {
        // Registered before any window is built, pointing at the same directory pictureFile reads.
        PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + QStringLiteral("/Images"));
    }

    void init()
    {
        // The full-screen view the window is laid over.
        mView = new QWidget;
        mView->resize(1280, 800);
        mView->show();
    }

    void cleanup()
    {
        delete mView;
        mView = nullptr;
    }

    void titleImageAndTaskReachTheirLabels()
    {
        // The title label starts with the text "Title". After the setters, each pixmap keeps its
        // own size (40×30 image, 20×10 task), and the title text is drawn in white.
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        auto* title = window->findChild<QLabel*>(QStringLiteral("titleLabel"));
        auto* image = window->findChild<QLabel*>(QStringLiteral("imageLabel"));
        auto* task = window->findChild<QLabel*>(QStringLiteral("taskLabel"));
        QVERIFY(title && image && task);
        QCOMPARE(title->text(), QStringLiteral("Title"));

        window->setTitle(QStringLiteral("Profile My Display"));
        QPixmap monitor(40, 30);
        monitor.fill(Qt::red);
        QPixmap job(20, 10);
        job.fill(Qt::blue);
        window->setImage(monitor);
        window->setTask(job);

        QCOMPARE(title->text(), QStringLiteral("Profile My Display"));
        QCOMPARE(image->pixmap().size(), QSize(40, 30));
        QCOMPARE(task->pixmap().size(), QSize(20, 10));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void panelLook()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        // The width is both the current and the minimum width, so layouts cannot make the panel
        // narrower than 300.
        QCOMPARE(window->width(), 300);
        QCOMPARE(window->minimumWidth(), 300);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(window->palette().color(QPalette::Light), QColor(254, 157, 1));
        QVERIFY(window->autoFillBackground());
    }

    void metersStartHiddenAndShowWithTheirValues()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        // Shown first so visibility and height changes are checked on a live window;
        // isVisibleTo(window) judges visibility relative to the window itself.
        window->show();
        QVERIFY(!window->quality1DMeter()->isVisibleTo(window));
        QVERIFY(!window->quality3DMeter()->isVisibleTo(window));
        QVERIFY(!window->progress()->isVisibleTo(window));
        // Height before any meter appears; showing the 1D meter must make the window taller.
        const int before = window->height();

        window->setQuality1D(0.05);
        QVERIFY(window->quality1DMeter()->isVisibleTo(window));
        QCOMPARE(window->quality1DMeter()->qualityLevel(), 0.05);
        // With a level of 0.05 the meter's child named "okMark" is expected to be visible.
        QVERIFY(window->quality1DMeter()->findChild<QLabel*>(QStringLiteral("okMark"))->isVisibleTo(window));
        QVERIFY(window->height() > before);

        window->setQuality3D(0.5, -0.5, 0.01);
        QVERIFY(window->quality3DMeter()->isVisibleTo(window));
        // After the second meter appears the window is at least as tall as its size hint, so
        // nothing is squeezed.
        QVERIFY(window->height() >= window->sizeHint().height());
        QCOMPARE(window->quality3DMeter()->qualityLevelR(), 0.5);
        QCOMPARE(window->quality3DMeter()->qualityLevelG(), -0.5);
        QCOMPARE(window->quality3DMeter()->qualityLevelB(), 0.01);

        window->showQuality1D(false);
        window->showQuality3D(false);
        QVERIFY(!window->quality1DMeter()->isVisibleTo(window));
        QVERIFY(!window->quality3DMeter()->isVisibleTo(window));
        // Hiding both meters leaves the window at the parent's corner.
        QCOMPARE(window->pos(), QPoint(0, 0));
    }

    void staysPinnedAtTheParentsCorner()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        window->show();
        window->move(500, 400);
        QCOMPARE(window->pos(), QPoint(0, 0));
        // Both move overloads are tried, and adding a widget, which can resize the window, must
        // not shift it either.
        window->move(QPoint(12, 7));
        QCOMPARE(window->pos(), QPoint(0, 0));
        window->addWidget(new QLabel(QStringLiteral("Measurement in progress. Please wait...")));
        QCOMPARE(window->pos(), QPoint(0, 0));
    }

    void showingTwiceKeepsOneButtonRowAtTheBottom()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        window->show();
        // Added after the first showing, so the second show must place the button row after this
        // label rather than append a second copy.
        auto* extra = new QLabel(QStringLiteral("added after the first showing"));
        window->addWidget(extra);
        window->hide();
        window->show();

        QVBoxLayout* content = window->content();
        QCOMPARE(occurrences(content, window->wizardButtonRow()), 1);
        // The button row must be the item at index count() - 1.
        QCOMPARE(content->itemAt(content->count() - 1)->widget(), window->wizardButtonRow());
        QVERIFY(content->indexOf(extra) < content->indexOf(window->wizardButtonRow()));
        QVERIFY(window->next()->isVisible());
        QVERIFY(window->back()->isVisible());
        // The window grew to hold the buttons: nothing in it is squeezed.
        QVERIFY(window->height() >= window->sizeHint().height());
    }

    void progressRange()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        window->showProgressBar(true);
        window->setProgressValue(3, 8);
        QCOMPARE(window->progress()->minimum(), 0);
        QCOMPARE(window->progress()->maximum(), 8);
        QCOMPARE(window->progress()->value(), 3);
        QVERIFY(window->progress()->isVisibleTo(window));
        window->showProgressBar(false);
        QVERIFY(!window->progress()->isVisibleTo(window));
    }

    void allowedPosition_data()
    {
        QTest::addColumn<QPoint>("avoidCentre");
        QTest::addColumn<bool>("atFarCorner");
        QTest::newRow("avoid upper left") << QPoint(400, 300) << true;
        QTest::newRow("avoid lower right") << QPoint(1500, 900) << false;
    }

    void allowedPosition()
    {
        QFETCH(QPoint, avoidCentre);
        QFETCH(bool, atFarCorner);
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        // allowed.right() is 1919 and allowed.bottom() 1199; an avoid centre of (400, 300) gives
        // the square (350, 250, 100, 100), and (1500, 900) gives (1450, 850, 100, 100).
        const QRect allowed(0, 0, 1920, 1200);
        const QRect avoid(avoidCentre.x() - 50, avoidCentre.y() - 50, 100, 100);
        window->setToAllowedPosition(allowed, avoid);
        const QRect placed = window->frameGeometry();
        if (atFarCorner) {
            // Far corner: the frame's right edge is expected at 1909 and its bottom edge at 1179.
            QCOMPARE(placed.right(), allowed.right() - 10);
            QCOMPARE(placed.bottom(), allowed.bottom() - 20);
        } else {
            // With the square in the lower right, the frame's top-left is expected at (10, 35).
            QCOMPARE(placed.topLeft(), QPoint(10, 35));
        }
    }

    void buttonsEmitPageSignals()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        window->show();
        // Spies are made after show so only the two clicks below are counted.
        QSignalSpy back(window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked);
        QSignalSpy next(window, &MonitorCalibrationIndicatorWindow::sgNextPageClicked);
        QTest::mouseClick(window->back(), Qt::LeftButton);
        QTest::mouseClick(window->next(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(next.count(), 1);
        // Next is the default button and is laid out right to left.
        QVERIFY(window->next()->isDefault());
        QCOMPARE(window->next()->layoutDirection(), Qt::RightToLeft);

        window->setNextEnable(false);
        // A click on the disabled button emits nothing, so the count stays at 1.
        QTest::mouseClick(window->next(), Qt::LeftButton);
        QCOMPARE(next.count(), 1);
        window->setBackEnable(false);
        QVERIFY(!window->back()->isEnabled());
    }

    void disabledNextShowsItsDisabledPicture()
    {
        MonitorCalibrationIndicatorWindow* window = makeWindow();
        const QImage enabled = pictureFile(QStringLiteral("IconNextEnabled"));
        const QImage disabled = pictureFile(QStringLiteral("IconNextDisabled"));
        // Both pictures must load and differ, or the disabled comparison below would prove
        // nothing.
        QVERIFY(!enabled.isNull() && !disabled.isNull());
        QVERIFY(enabled != disabled);
        // The button's icon size equals the PNG's size, so pixmap() below is asked for the file's
        // own size.
        QCOMPARE(window->next()->iconSize(), disabled.size());

        window->setNextEnable(false);
        const QIcon icon = window->next()->icon();
        // One QIcon holds both states: its Disabled pixmap must equal the disabled file and its
        // Normal pixmap the enabled file. The back button's Disabled pixmap is checked against
        // IconBackDisabled the same way.
        QCOMPARE(icon.pixmap(disabled.size(), 1.0, QIcon::Disabled)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
                 disabled);
        QCOMPARE(
            icon.pixmap(enabled.size(), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32),
            enabled);
        const QIcon backIcon = window->back()->icon();
        QCOMPARE(backIcon.pixmap(disabled.size(), 1.0, QIcon::Disabled)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
                 pictureFile(QStringLiteral("IconBackDisabled")));
    }

    void windowWithoutShowingFreesItsButtons()
    {
        // Built and dropped without ever being shown: the parentless button row goes with it.
        QPointer<QWidget> row;
        {
            // The parent is nullptr, so the window is deleted by hand here.
            auto* window = new MonitorCalibrationIndicatorWindow(nullptr, nullptr);
            row = window->wizardButtonRow();
            QVERIFY(row);
            delete window;
        }
        // QPointer clears itself when the row is destroyed, so a null pointer shows the window's
        // deletion took the row with it.
        QVERIFY(row.isNull());
    }
};

QTEST_MAIN(tst_MonitorCalibrationIndicatorWindow)
#include "tst_MonitorCalibrationIndicatorWindow.moc"
