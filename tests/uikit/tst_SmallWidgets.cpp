/*
 * Checks a set of small widgets: the video help link and its icon, the monitor tile with its radio
 * button, the about box and the start-up picture that hides on a timer. initTestCase sends every
 * URL the code opens to a handler that records it in mOpened, and gives ControlResourceHelper a
 * fixed environment of locale, app flavour and a server ping that fails, so results don't depend
 * on the machine; cleanupTestCase removes the handler. Tests that click or paint show the widget
 * and wait until it is exposed first.
 */
#include "ControlResourceHelper.h"
#include "DisplayMonitorNameWidget.h"
#include "SplashScreen.h"
#include "TransparentSplashScreen.h"
#include "UrlOpener.h"
#include "VideoWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class tst_SmallWidgets : public QObject
{
    Q_OBJECT

private:
    // Every URL handed to the handler, kept across all tests of this run.
    QList<QUrl> mOpened;

private slots:
    void initTestCase()
    {
        // Returning true reports each open as successful without opening anything.
        UrlOpener::setHandler([this](const QUrl& url) {
            mOpened << url;
            return true;
        });
        ControlResourceHelper::Environment env;
        env.locale = [] { return QStringLiteral("en_US"); };
        env.appFlavor = [] { return TandrelStudio; };
        env.pingServer = [] { return false; };
        ControlResourceHelper::getInstance()->setEnvironment(env);
    }

    void cleanupTestCase() { UrlOpener::setHandler({}); }

    void videoLinkAndIconPlayTheSameVideo()
    {
        // Both movies are installed: the link is offered.
        QStringList movies;
        // Writes small placeholder files where localVideoPath expects the 1A and 1B movies, so the
        // widget counts them as installed; the scope guard deletes them even when a check returns
        // early.
        for (const char* name : {"1A", "1B"}) {
            QFile movie(ControlResourceHelper::localVideoPath(QLatin1String(name)));
            QVERIFY(movie.open(QIODevice::WriteOnly));
            movie.write("movie");
            movies << movie.fileName();
        }
        const auto removeMovies = qScopeGuard([&movies] {
            for (const QString& movie : std::as_const(movies))
                QFile::remove(movie);
        });
        VideoWidget video;
        video.videoName = QStringLiteral("1A");
        video.resize(341, 57);
        video.show();
        QVERIFY(QTest::qWaitForWindowExposed(&video));
        ControlResourceHelper* helper = ControlResourceHelper::getInstance();

        // A click on the icon passes the widget's current videoName to the helper, which reports
        // it back.
        QTest::mouseClick(video.iconButton(), Qt::LeftButton);
        QCOMPARE(helper->getVideoName(), QStringLiteral("1A"));

        // videoName is changed after the widget is shown, and the link click must use the new
        // name, 1B.
        video.videoName = QStringLiteral("1B");
        QLabel* link = video.linkLabel();
        QVERIFY(link->text().startsWith(QStringLiteral("<a href=\"link\">")));
        QVERIFY(link->text().endsWith(QStringLiteral("</a>")));
        // x = 8 at half height lands on the start of the link text rather than on empty label
        // space.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
        QCOMPARE(helper->getVideoName(), QStringLiteral("1B"));
        // The link itself opens no address.
        for (const QUrl& url : std::as_const(mOpened))
            QVERIFY(url.toString() != QStringLiteral("link"));
    }

    // A movie that is not installed is not offered: the link is disabled and says why.
    void missingVideoIsNotOffered()
    {
        VideoWidget video;
        video.videoName = QStringLiteral("NotInstalled");
        video.show();
        QVERIFY(QTest::qWaitForWindowExposed(&video));
        // The whole widget is disabled, and its tooltip names the missing file with .mov added to
        // videoName; the icon button still has an accessible name.
        QVERIFY(!video.isEnabled());
        QVERIFY(video.toolTip().contains(QStringLiteral("NotInstalled.mov")));
        QVERIFY(!video.iconButton()->accessibleName().isEmpty());
    }

    void videoButtonTakesItsPictureSize()
    {
        VideoWidget video;
        // Loaded from the same Images folder the widget uses; the button's icon, minimum and
        // maximum sizes must all equal this picture's size, fixing the button to it.
        const QPixmap picture(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/Images/Btn_MovieHelp.png"));
        QVERIFY(!picture.isNull());
        QPushButton* button = video.iconButton();
        QCOMPARE(button->iconSize(), picture.size());
        QCOMPARE(button->minimumSize(), picture.size());
        QCOMPARE(button->maximumSize(), picture.size());
        QVERIFY(button->isFlat());
    }

    void monitorTileWithoutPictureShowsOnlyItsName()
    {
        DisplayMonitorNameWidget tile;
        tile.setMonitorName(QStringLiteral("Virtual Lab Display"));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // grab() forces a paint before the checks; with no pixmap set the picture label stays
        // hidden and only the name shows.
        tile.grab();
        auto* radio = tile.findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
        auto* picture = tile.findChild<QLabel*>(QStringLiteral("lblDisplay"));
        QVERIFY(radio && picture);
        QCOMPARE(radio->text(), QStringLiteral("Virtual Lab Display"));
        QVERIFY(picture->isHidden());

        QPixmap monitor(80, 60);
        monitor.fill(Qt::darkGray);
        tile.setMonitorPixmap(monitor);
        tile.setCheckedRadio(true);
        // After a pixmap is given and the tile repaints, the picture label must be shown, and
        // setCheckedRadio(true) checks the radio.
        tile.repaint();
        QVERIFY(!picture->isHidden());
        QVERIFY(radio->isChecked());
    }

    void monitorTileIsLaidOutForItsWholeName()
    {
        const QString name = QStringLiteral("Atelier Display (Primary Display)");
        DisplayMonitorNameWidget tile;
        tile.setMonitorName(name);
        auto* radio = tile.findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
        QVERIFY(radio);
        // Before any paint: a layout that gives the tile its size hint shows the whole name.
        QVERIFY(tile.sizeHint().width() >= radio->fontMetrics().horizontalAdvance(name));
    }

    void radioClickClicksTheTile()
    {
        DisplayMonitorNameWidget tile;
        tile.setMonitorName(QStringLiteral("Display 2"));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // The spy on QAbstractButton::clicked only compiles if the tile is a button; a click on
        // its inner radio must raise the tile's clicked exactly once.
        QSignalSpy clicked(&tile, &QAbstractButton::clicked);
        auto* radio = tile.findChild<QRadioButton*>(QStringLiteral("rdMonitorName"));
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        QCOMPARE(clicked.count(), 1);
    }

    void aboutBoxShowsItsVersion()
    {
        QPixmap picture(536, 279);
        picture.fill(Qt::white);
        // The about box takes its size from the picture, 536 × 279, and its image label keeps that
        // size; setVersion replaces the text the constructor got.
        SplashScreen splash(picture, QStringLiteral("1.0.0.1"));
        QCOMPARE(splash.version(), QStringLiteral("1.0.0.1"));
        splash.setVersion(QStringLiteral("1.2.3.4"));
        QCOMPARE(splash.version(), QStringLiteral("1.2.3.4"));
        QCOMPARE(splash.size(), QSize(536, 279));
        auto* image = splash.findChild<QLabel*>(QStringLiteral("lblSplashImage"));
        QVERIFY(image);
        QCOMPARE(image->pixmap().size(), QSize(536, 279));
    }

    void startPictureWaitsForRequestAndMinimumTime()
    {
        QPixmap picture(200, 100);
        picture.fill(Qt::darkBlue);
        // hideWhenReady asks to hide but the picture stays up until kMinimumShowMs has passed;
        // QTRY polls for up to 4000 ms, and the 100 ms slack allows for timer granularity. The
        // text given here is painted into the rect, so the shown pixmap differs from the plain
        // picture.
        TransparentSplashScreen splash(picture, QStringLiteral("Starting"), QRect(10, 10, 180, 20));
        splash.show();
        QElapsedTimer clock;
        clock.start();
        splash.hideWhenReady();
        QVERIFY(splash.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 4000);
        QVERIFY(clock.elapsed() >= TransparentSplashScreen::kMinimumShowMs - 100);
        // The text is drawn onto the picture.
        QVERIFY(splash.pixmap().toImage() != picture.toImage());
    }

    void startPictureGoesAtOnceWhenTimeIsUp()
    {
        QPixmap picture(200, 100);
        picture.fill(Qt::darkBlue);
        TransparentSplashScreen splash(picture, QString(), QRect());
        splash.show();
        // canHideNow alone leaves the picture visible; after it, hideWhenReady hides at once with
        // no wait. Empty text and a null rect are accepted.
        splash.canHideNow();
        QVERIFY(splash.isVisible());
        splash.hideWhenReady();
        QVERIFY(!splash.isVisible());
    }
};

QTEST_MAIN(tst_SmallWidgets)
#include "tst_SmallWidgets.moc"
