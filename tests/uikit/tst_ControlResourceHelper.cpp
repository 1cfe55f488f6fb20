/*
 * Tests how ControlResourceHelper loads pictures, opens links and chooses between a local movie
 * and a server video, and where its progress dialog lives. Each test injects an Environment whose
 * locale, edition and server ping come from fixed lambdas. UrlOpener's handler is replaced by one
 * that records each URL in mOpened, so nothing is really opened. Test files are written into the
 * Images folder beside the executable and deleted in cleanupTestCase. Qt runs the slots in
 * declaration order, so the progress-dialog test runs before any other test has made the dialog.
 */
#include "ControlResourceHelper.h"
#include "TestHttpServer.h"
#include "UrlOpener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

class tst_ControlResourceHelper : public QObject
{
    Q_OBJECT

private:
    // Every URL the helper handed to the opener, in order, recorded by the handler from
    // initTestCase and emptied by init.
    QList<QUrl> mOpened;
    // Counts calls to the injected pingServer, so a test can tell whether the helper asked the
    // server at all.
    int mPings = 0;
    // Absolute Images path with a trailing slash, so makeFile can append a bare file name.
    QString mImagesDir;
    // Every file the tests wrote, removed in cleanupTestCase.
    QStringList mMadeFiles;

    // Locale and edition are captured by value, so the environment stays usable after this
    // returns. pingServer captures this, so each call raises mPings and returns the fixed answer.
    ControlResourceHelper::Environment environment(const QString& locale, SolutionEnum flavor,
                                                   bool pingAnswer)
    {
        ControlResourceHelper::Environment env;
        env.locale = [locale] { return locale; };
        env.appFlavor = [flavor] { return flavor; };
        env.pingServer = [this, pingAnswer] {
            ++mPings;
            return pingAnswer;
        };
        return env;
    }

    // The newest message about something that could not be opened, closed ones gone.
    static QMessageBox* openFailedMessage()
    {
        // Pending events are delivered first, so a box shown or closed just before is checked with
        // its current visibility.
        QCoreApplication::processEvents();
        QMessageBox* found = nullptr;
        // When several boxes match, the last one in the list is kept; nullptr when none is
        // visible.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible() && box->objectName() == QLatin1String("openFailedMessage"))
                found = box;
        }
        return found;
    }

    // Returns an empty string when the file can't be opened for writing, and callers check for
    // that with isEmpty. Only files that opened are registered for removal.
    QString makeFile(const QString& name, const QByteArray& contents)
    {
        const QString path = mImagesDir + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(contents);
        mMadeFiles << path;
        return path;
    }

private slots:
    void initTestCase()
    {
        // Each URL is recorded and reported as opened, so no browser or player starts during the
        // run.
        UrlOpener::setHandler([this](const QUrl& url) {
            mOpened << url;
            return true;
        });
        mImagesDir = QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
        QDir().mkpath(mImagesDir);
    }

    void cleanupTestCase()
    {
        for (const QString& path : std::as_const(mMadeFiles))
            QFile::remove(path);
        // Swaps out the recording lambda, which captures this, before the test object goes away.
        UrlOpener::setHandler({});
    }

    void init()
    {
        mOpened.clear();
        mPings = 0;
    }

    // First of all, before anything made the dialog: it belongs to the window it opens over, which goes
    // before the application object, never to the helper that outlives it.
    void progressDialogBelongsToTheMainWindow()
    {
        // The window is activated and waited for, since the dialog is then expected to be this
        // window's child.
        auto* window = new QWidget;
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPointer<QProgressDialog> dialog = ControlResourceHelper::getInstance()->getProgressDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->parent(), window);
        QVERIFY(!dialog->isVisible());
        // Deleting the parent takes its child dialog with it, and the QPointer then reads null.
        delete window;
        QVERIFY(dialog.isNull());
        // The next search makes a new one.
        QVERIFY(ControlResourceHelper::getInstance()->getProgressDialog());
    }

    void textColours()
    {
        QCOMPARE(ControlResourceHelper::getTextColor(true), QColor(255, 255, 255));
        QCOMPARE(ControlResourceHelper::getTextColor(false), QColor(125, 125, 125));
    }

    void loadsPictureByNameAndKeepsPixmapWhenMissing()
    {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = mImagesDir + QStringLiteral("TstHelperPictureHov.png");
        QVERIFY(image.save(path));
        mMadeFiles << path;

        QPixmap pixmap;
        // The name has no folder or extension; the red 3x2 PNG saved in Images is still found from
        // it.
        ControlResourceHelper::loadImagePixmapFromFile(pixmap, QStringLiteral("TstHelperPictureHov"));
        QCOMPARE(pixmap.size(), QSize(3, 2));
        QCOMPARE(ControlResourceHelper::basePath, QCoreApplication::applicationDirPath());

        // A name with no file leaves the earlier pixmap in place, still 3x2, rather than clearing
        // it.
        ControlResourceHelper::loadImagePixmapFromFile(pixmap, QStringLiteral("NoSuchPicture"));
        QCOMPARE(pixmap.size(), QSize(3, 2));
    }

    void browserOpensOnlyWebAndLocalFiles_data()
    {
        // Only http, https and file URLs should reach the opener; other schemes, a path without a
        // scheme and an empty string should not.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/help") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org/") << true;
        QTest::newRow("local file") << QStringLiteral("file:///tmp/manual.pdf") << true;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.org/x") << false;
        QTest::newRow("smb") << QStringLiteral("smb://server/share") << false;
        QTest::newRow("no scheme") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void browserOpensOnlyWebAndLocalFiles()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        ControlResourceHelper::launchBrowser(address);
        // One recorded URL for an accepted address, none for a rejected one.
        QCOMPARE(mOpened.size(), opened ? 1 : 0);
    }

    void thisEditionPlaysTheLocalMovieWithoutNetwork()
    {
        const QString movie = makeFile(QStringLiteral("TstCalibrateVideo_photo.mov"), "movie");
        QVERIFY(!movie.isEmpty());
        ControlResourceHelper* helper = ControlResourceHelper::getInstance();
        // Even with a German locale and a server that would answer, mPings stays 0: this edition
        // plays the local file without asking the server.
        helper->setEnvironment(environment(QStringLiteral("de_DE"), TandrelStudio, true));
        helper->launchMediaPlayer(QStringLiteral("TstCalibrateVideo_photo"));
        QCOMPARE(mPings, 0);
        QCOMPARE(mOpened, QList<QUrl>{QUrl::fromLocalFile(movie)});
        QVERIFY(!helper->getProgressDialog()->isVisible());

        // A missing movie plays nothing, and the user is told which file is missing.
        mOpened.clear();
        // No movie file: nothing is recorded, and the message names both the video and its .mov
        // file.
        helper->launchMediaPlayer(QStringLiteral("NoSuchVideo"));
        QVERIFY(mOpened.isEmpty());
        QMessageBox* message = openFailedMessage();
        QVERIFY(message);
        QVERIFY(message->text().contains(QStringLiteral("NoSuchVideo")));
        QVERIFY(message->informativeText().contains(QStringLiteral("NoSuchVideo.mov")));
        message->close();
    }

    void addressNothingOpensIsShownToTheUser()
    {
        // A handler returning false stands for an opener that fails. The recording handler is put
        // back right after, so later tests record again.
        UrlOpener::setHandler([](const QUrl&) { return false; });
        ControlResourceHelper::launchBrowser(QStringLiteral("https://example.org/help"));
        UrlOpener::setHandler([this](const QUrl& url) {
            mOpened << url;
            return true;
        });
        QMessageBox* message = openFailedMessage();
        QVERIFY(message);
        QVERIFY(message->informativeText().contains(QStringLiteral("https://example.org/help")));
        message->close();
    }

    void videoControlOnlyWhileItsMovieIsThere()
    {
        ControlResourceHelper* helper = ControlResourceHelper::getInstance();
        helper->setEnvironment(environment(QStringLiteral("en_US"), TandrelStudio, false));
        QPushButton button;
        helper->offerVideo(button, QStringLiteral("NoSuchVideo"));
        // Without the movie the button is disabled and its tooltip names NoSuchVideo.mov. Once the
        // file exists, a second call on the same button enables it.
        QVERIFY(!button.isEnabled());
        QVERIFY(button.toolTip().contains(QStringLiteral("NoSuchVideo.mov")));
        QVERIFY(!makeFile(QStringLiteral("TstOfferedVideo.mov"), "movie").isEmpty());
        helper->offerVideo(button, QStringLiteral("TstOfferedVideo"));
        QVERIFY(button.isEnabled());
    }

    void onlineEditionAsksTheServer_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        // zh_CN keeps its region, lower-cased with a hyphen, giving "zh-cn". de_DE becomes its
        // upper-case language code, "DE".
        QTest::newRow("chinese keeps the region") << QStringLiteral("zh_CN") << QStringLiteral("zh-cn");
        QTest::newRow("german takes the code") << QStringLiteral("de_DE") << QStringLiteral("DE");
    }

    void onlineEditionAsksTheServer()
    {
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        TestHttpServer server;
        QVERIFY(server.start());
        // The exact path and query the server must receive; the base's three placeholders take the
        // name, the lang and a fixed type MAC.
        const QString path = QStringLiteral("/videos?name=TandrelTascheVideo&lang=%1&type=MAC").arg(lang);
        server.setResponse(path.toLatin1(), TestHttpServer::Response{});
        const QString saved = ControlResourceHelper::VIDEO_URL_BASE;
        // Points the base at the local test server so the helper's request lands there; the saved
        // value is written back at the end.
        ControlResourceHelper::VIDEO_URL_BASE = server.url(QStringLiteral("/videos?name=%1&lang=%2&type=%3"));

        ControlResourceHelper* helper = ControlResourceHelper::getInstance();
        helper->setEnvironment(environment(locale, TandrelScreen, true));
        helper->launchMediaPlayer(QStringLiteral("TandrelTascheVideo"));
        // The screen edition with a non-English locale pings once and builds the server URL. The
        // open happens later, after the reply, hence QTRY_COMPARE.
        QCOMPARE(mPings, 1);
        const QUrl expected(server.url(path));
        QCOMPARE(QUrl(helper->getRemoteVideoUrl()), expected);
        QTRY_COMPARE(mOpened.size(), 1);
        QCOMPARE(mOpened.first(), expected);
        ControlResourceHelper::VIDEO_URL_BASE = saved;
    }

    void englishOrUnreachableServerPlaysLocally_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ping");
        // The English row answers the ping and still plays locally; the French row plays locally
        // because the ping fails.
        QTest::newRow("english") << QStringLiteral("en_US") << true;
        QTest::newRow("no server") << QStringLiteral("fr_FR") << false;
    }

    void englishOrUnreachableServerPlaysLocally()
    {
        QFETCH(QString, locale);
        QFETCH(bool, ping);
        const QString movie = makeFile(QStringLiteral("TstLocalVideo.mov"), "movie");
        ControlResourceHelper* helper = ControlResourceHelper::getInstance();
        helper->setEnvironment(environment(locale, TandrelScreen, ping));
        helper->launchMediaPlayer(QStringLiteral("TstLocalVideo"));
        QCOMPARE(mOpened, QList<QUrl>{QUrl::fromLocalFile(movie)});
    }

    void missingRemoteVideoFallsBackToLocal()
    {
        const QString movie = makeFile(QStringLiteral("TstFallbackVideo.mov"), "movie");
        TestHttpServer server;
        QVERIFY(server.start());
        TestHttpServer::Response notFound;
        notFound.status = 404;
        // The server answers 404 to the French request, and the local movie is opened instead once
        // the reply has arrived.
        server.setResponse("/videos?name=TstFallbackVideo&lang=FR&type=MAC", notFound);
        const QString saved = ControlResourceHelper::VIDEO_URL_BASE;
        ControlResourceHelper::VIDEO_URL_BASE = server.url(QStringLiteral("/videos?name=%1&lang=%2&type=%3"));

        ControlResourceHelper* helper = ControlResourceHelper::getInstance();
        helper->setEnvironment(environment(QStringLiteral("fr_FR"), TandrelScreen, true));
        helper->launchMediaPlayer(QStringLiteral("TstFallbackVideo"));
        QTRY_COMPARE(mOpened.size(), 1);
        QCOMPARE(mOpened.first(), QUrl::fromLocalFile(movie));
        ControlResourceHelper::VIDEO_URL_BASE = saved;
    }
};

// QTEST_MAIN creates the QApplication that the widgets, message boxes and dialog need, then runs
// the slots.
QTEST_MAIN(tst_ControlResourceHelper)
#include "tst_ControlResourceHelper.moc"
