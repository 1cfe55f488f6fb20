// The display-technology list: reading, look-ups, and downloads from a local server that never
// replace the installed list with anything but a well-formed list.
#include "BrondoSettings.h"
#include "InstrumentTestSupport.h"
#include "LogFileNames.h"
#include "MatrixXMLParser.h"
#include "TestHttpServer.h"
#include "Utilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The installed list most tests start from. Its only entry, OLD-1 with type 12, is looked up after
// both successful and failed downloads, and it has no XML declaration, so byte comparisons tell it
// apart from NewList.
const QByteArray OldList = "<DisplayList><Display Key=\"OLD-1\" Type=\"12\"/></DisplayList>";
// The list the server hands out. One entry has only a type and one has an InternalKey, so look-ups
// after an install show both answer forms. readFile compares it byte for byte, which shows the
// download is installed unchanged.
const QByteArray NewList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<DisplayList>\n"
                           "  <Display Key=\"NEW-1\" Type=\"9\"/>\n"
                           "  <Display Key=\"NEW-2\" Type=\"22\" InternalKey=\"Vendor Projector\"/>\n"
                           "</DisplayList>\n";

// Every path the tests touch lies in the app-data folder from Utilities. initTestCase stops the
// whole run if that folder is empty.
QString folder()
{
    return Utilities::getInstance()->getAppDataFolder();
}

// Where the parser reads the installed list. Because readsEntries writes this file before
// makeParser and looks up straight away, construction evidently reads it.
QString listPath()
{
    return folder() + QLatin1String(MatrixXMLParser::DISPLAY_TECH_TYPES_NAME);
}

// Where a download lands before it is installed. Every finished or failed download is checked to
// leave nothing here, except installFailureKeepsDownloadAndTells, which expects the file to be
// kept.
QString downloadPath()
{
    return folder() + QLatin1String(MatrixXMLParser::TEMP_TECH_TYPES_NAME);
}

// Where the replaced list is kept after a successful install. It sits in the same directory as the
// installed list.
QString backupPath()
{
    return QFileInfo(listPath()).path() + QStringLiteral("//") +
           QLatin1String(MatrixXMLParser::BACKUP_TECH_TYPES_NAME);
}

// Truncate makes the content replace any earlier file completely. If open fails, QVERIFY marks the
// test failed but returns only from this helper, so the caller runs on without the file.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// An absent or unreadable file reads as an empty array, so a comparison with a list fails instead
// of crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Some tests put folders where the list or the download file belongs to force failures, so cleanup
// must delete directories recursively as well as files.
void removePath(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
    }
}

// Stores the download address in the default QSettings. credentialsAreUsedButNeverLogged changes
// it between two downloads on one parser and the second download uses the new address, so the
// parser reads it when a download begins.
void setUrl(const QString& url)
{
    QSettings().setValue(QLatin1String(BrondoSettings::SETTINGS_KEY_CALIBRATION_MATRIX_URL), url);
}

// Closes the parser's message boxes as a person would, remembering their texts.
class MessageBoxCloser : public QObject
{
public:
    // Every 20 ms the timer checks the active modal widget and accepts it only if it is a
    // QMessageBox, recording its text first. If the parser shows its box with exec, that nested
    // event loop still fires this timer, so the blocked call can return.
    MessageBoxCloser()
    {
        connect(&mTimer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        mTimer.start(20);
    }
    // Texts are kept in the order the boxes appeared. Tests expect exactly one entry, which shows
    // exactly one box was shown.
    QStringList texts;

private:
    QTimer mTimer;
};

} // namespace

// init gives every test slot cleared files, a cleared downloaded flag and a fresh server. A test
// that needs a list on disk must write it before makeParser.
class tst_MatrixXMLParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readsEntries_data();
    void readsEntries();
    void lookUpIgnoresCase();
    void brokenFileKeepsEntriesReadBefore();
    void missingFile();

    void downloadInstallsAndKeepsBackup();
    void downloadWithoutListInstalls();
    void failedDownloadLeavesListUntouched_data();
    void failedDownloadLeavesListUntouched();
    void redirectsAreFollowed();
    void requestPathIsEncodedWithoutQuery();
    void addressWithoutFileNameRequestsNothing_data();
    void addressWithoutFileNameRequestsNothing();
    void credentialsAreUsedButNeverLogged();
    void oneDownloadAtATime();
    void installFailureKeepsDownloadAndTells();
    void downloadFileCannotBeMade();

private:
    // What the server answers for a path.
    struct Answer
    {
        // The default of 200 makes an answer succeed unless a row sets another status.
        int status = 200;
        QByteArray body;
        QByteArray location;    // a redirect's target
        QByteArray credentials; // "user:password" the path asks for, empty for none
    };

    // Builds the parser on the Utilities and BrondoSettings singletons. It reads the list at
    // listPath during construction.
    std::unique_ptr<MatrixXMLParser> makeParser();
    // Runs one download and returns the completion signal's two arguments. In these tests {true,
    // true} means fetched and installed, {false, false} means fetched nothing usable, and {true,
    // false} means fetched but not installed. An empty list means the download was refused, timed
    // out, or signalled more than once.
    QList<QVariant> download(MatrixXMLParser& parser);
    void setAnswer(const QString& path, const Answer& answer);

    // Replaced in every init, so requests() only holds the current test's requests.
    std::unique_ptr<TestHttpServer> mServer;
};

void tst_MatrixXMLParser::initTestCase()
{
    InstrumentTest::setUpApplication();
    QVERIFY(!folder().isEmpty());
}

// Removes the list, download and backup paths, whether files or folders, left by earlier tests. It
// also clears the downloaded flag so isCalibrationMatrixDownloaded starts out false.
void tst_MatrixXMLParser::init()
{
    for (const QString& path : {listPath(), downloadPath(), backupPath()}) {
        removePath(path);
    }
    QSettings().remove(QLatin1String(BrondoSettings::SETTINGS_KEY_CALIBRATION_MATRIX_DOWNLOADED));
    mServer = std::make_unique<TestHttpServer>();
    QVERIFY(mServer->start());
}

// Turns an Answer into a server response registered for one path. The Location header is only
// added when the answer has a target, so plain answers carry no redirect.
void tst_MatrixXMLParser::setAnswer(const QString& path, const Answer& answer)
{
    TestHttpServer::Response response;
    response.status = answer.status;
    response.contentType = "application/xml";
    response.body = answer.body;
    response.credentials = answer.credentials;
    if (!answer.location.isEmpty()) {
        response.headers.append(qMakePair(QByteArray("Location"), answer.location));
    }
    mServer->setResponse(path.toUtf8(), response);
}

std::unique_ptr<MatrixXMLParser> tst_MatrixXMLParser::makeParser()
{
    return std::make_unique<MatrixXMLParser>(*Utilities::getInstance(), BrondoSettings::getInstance());
}

QList<QVariant> tst_MatrixXMLParser::download(MatrixXMLParser& parser)
{
    QSignalSpy done(&parser, &MatrixXMLParser::sgDownloadCalibrationsComplete);
    if (!parser.beginDownloadAndParseCalibrationMatrix()) {
        return {};
    }
    // A timeout or a second signal already seen both count as failure.
    if (!done.wait(10000) || done.size() != 1) {
        return {};
    }
    // Exactly one answer per download: a second one would come within the wait.
    if (done.wait(100))
        return {};
    return done.size() == 1 ? done.first() : QList<QVariant>();
}

// Each row gives the list file, a key to look up and the expected answer. "Generic Type 3" is what
// the parser gives for a key it does not have. The type text is used as written: Type "09" gives
// "Generic Type 09", not 9. An empty InternalKey still replaces the generic answer, giving "".
void tst_MatrixXMLParser::readsEntries_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("matrix");

    QTest::newRow("type only") << QByteArray("<DisplayList><Display Key=\"A\" Type=\"9\"/></DisplayList>")
                               << "A"
                               << "Generic Type 9";
    QTest::newRow("leading zero kept")
        << QByteArray("<DisplayList><Display Key=\"A\" Type=\"09\"/></DisplayList>") << "A"
        << "Generic Type 09";
    QTest::newRow("internal key") << QByteArray(
                                         "<DisplayList><Display Key=\"A\" Type=\"9\" InternalKey=\"V 1\"/>"
                                         "</DisplayList>")
                                  << "A"
                                  << "V 1";
    QTest::newRow("empty internal key counts") << QByteArray("<DisplayList><Display Key=\"A\" Type=\"9\" "
                                                             "InternalKey=\"\"/></DisplayList>")
                                               << "A"
                                               << "";
    // An entry without a Key attribute is skipped, so even looking up the empty key returns the
    // default.
    QTest::newRow("no key: skipped") << QByteArray("<DisplayList><Display Type=\"9\"/></DisplayList>") << ""
                                     << "Generic Type 3";
    QTest::newRow("no type: skipped") << QByteArray("<DisplayList><Display Key=\"A\"/></DisplayList>") << "A"
                                      << "Generic Type 3";
    // Display elements count at any nesting depth and under any root element name.
    QTest::newRow("any depth, any root")
        << QByteArray("<Lists><Group><Display Key=\"A\" Type=\"15\"/></Group>"
                      "</Lists>")
        << "A"
        << "Generic Type 15";
    // When the same key appears twice, the later entry replaces the earlier one: type 10 wins over
    // type 9.
    QTest::newRow("later entry wins") << QByteArray("<DisplayList><Display Key=\"A\" Type=\"9\"/>"
                                                    "<Display Key=\"A\" Type=\"10\"/></DisplayList>")
                                      << "A"
                                      << "Generic Type 10";
}

void tst_MatrixXMLParser::readsEntries()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, key);
    QFETCH(QString, matrix);
    writeFile(listPath(), xml);
    const auto parser = makeParser();
    QCOMPARE(parser->getMatrixCalForDisplayEdid(key), matrix);
}

void tst_MatrixXMLParser::lookUpIgnoresCase()
{
    writeFile(listPath(),
              "<DisplayList><Display Key=\"abc-1\" Type=\"5\"/><Display Key=\"ABC-1\" Type=\"6\"/>"
              "<Display Key=\"Lab-2\" Type=\"7\"/></DisplayList>");
    const auto parser = makeParser();
    // The upper-case query LAB-2 finds the mixed-case key Lab-2.
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("LAB-2")), QStringLiteral("Generic Type 7"));
    // Two keys differing in case: the one sorting first (upper case) answers.
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("Abc-1")), QStringLiteral("Generic Type 6"));
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("unlisted")),
             QStringLiteral("Generic Type 3"));
}

// The file breaks inside the second entry. Entry A, read before the error, stays available, and
// both the returned error text and the misc log begin with "Error parsing xml: ". queryMatrices
// accepts any path, not only the installed list.
void tst_MatrixXMLParser::brokenFileKeepsEntriesReadBefore()
{
    const auto parser = makeParser();
    const QString path = folder() + QStringLiteral("broken.xml");
    writeFile(path, "<DisplayList><Display Key=\"A\" Type=\"4\"/><Display Key=\"B\" Type=");
    QString errorText;
    QVERIFY(!parser->queryMatrices(path, errorText));
    QVERIFY2(errorText.startsWith(QStringLiteral("Error parsing xml: ")), qPrintable(errorText));
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("A")), QStringLiteral("Generic Type 4"));
    QVERIFY(InstrumentTest::readLog(QLatin1String(MISC_LOGGER_DIRECTORY))
                .contains(QStringLiteral("Error parsing xml: ")));
}

void tst_MatrixXMLParser::missingFile()
{
    const auto parser = makeParser();
    const QString path = folder() + QStringLiteral("absent.xml");
    QString errorText;
    QVERIFY(!parser->queryMatrices(path, errorText));
    // For a missing file the error text is exact: the message followed by the full path, and the
    // same text goes to the misc log.
    QCOMPARE(errorText, QStringLiteral("Failed to parse xml file %1").arg(path));
    QVERIFY(InstrumentTest::readLog(QLatin1String(MISC_LOGGER_DIRECTORY))
                .contains(QStringLiteral("Failed to parse xml file %1").arg(path)));
}

// Starts with OLD-1 installed and a stale backup on disk. After the download, the installed file
// holds exactly NewList, the backup holds the old list (replacing the stale one), and the download
// file is gone. The new entries answer case-insensitively and the downloaded flag is set.
void tst_MatrixXMLParser::downloadInstallsAndKeepsBackup()
{
    writeFile(listPath(), OldList);
    writeFile(backupPath(), "an older backup");
    setAnswer(QStringLiteral("/lists/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/lists/displayTechTypes.xml")));
    const auto parser = makeParser();
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("OLD-1")), QStringLiteral("Generic Type 12"));

    const QList<QVariant> result = download(*parser);
    QCOMPARE(result, (QList<QVariant>{true, true}));
    QCOMPARE(readFile(listPath()), NewList);
    QCOMPARE(readFile(backupPath()), OldList);
    QVERIFY(!QFile::exists(downloadPath()));
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("new-1")), QStringLiteral("Generic Type 9"));
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("NEW-2")), QStringLiteral("Vendor Projector"));
    // The list is added to, never emptied.
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("OLD-1")), QStringLiteral("Generic Type 12"));
    QVERIFY(BrondoSettings::getInstance()->isCalibrationMatrixDownloaded());
}

// With no list installed there is nothing to back up, and no backup file is created.
void tst_MatrixXMLParser::downloadWithoutListInstalls()
{
    setAnswer(QStringLiteral("/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/displayTechTypes.xml")));
    const auto parser = makeParser();
    QCOMPARE(download(*parser), (QList<QVariant>{true, true}));
    QCOMPARE(readFile(listPath()), NewList);
    QVERIFY(!QFile::exists(backupPath()));
}

// Each row fails in a different way: a status other than 200, even with a well-formed list as body
// (500, 300); a 200 body that is broken or not XML; an oversized body; or a redirect to itself.
void tst_MatrixXMLParser::failedDownloadLeavesListUntouched_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("location");

    QTest::newRow("error page") << "/missing.xml" << 404 << QByteArray("<html><body>Not Found</body></html>")
                                << QByteArray();
    QTest::newRow("server error with a list") << "/list.xml" << 500 << NewList << QByteArray();
    QTest::newRow("answer that is no list") << "/list.xml" << 300 << NewList << QByteArray();
    QTest::newRow("malformed") << "/list.xml" << 200 << QByteArray("<DisplayList><Display Key=\"X\" Type=")
                               << QByteArray();
    QTest::newRow("not XML") << "/list.xml" << 200 << QByteArray("just some text") << QByteArray();
    QByteArray large = "<DisplayList>";
    // The loop stops at the first size above MAX_DOWNLOAD_SIZE. The body then exceeds the limit by
    // at most one entry plus the closing tag, and it is still well-formed XML, so only its size
    // makes it fail.
    while (large.size() <= MatrixXMLParser::MAX_DOWNLOAD_SIZE) {
        large += "<Display Key=\"K\" Type=\"3\"/>";
    }
    large += "</DisplayList>";
    QTest::newRow("larger than 1 MiB") << "/list.xml" << 200 << large << QByteArray();
    QTest::newRow("redirect loop") << "/loop.xml" << 302 << QByteArray() << QByteArray("/loop.xml");
}

void tst_MatrixXMLParser::failedDownloadLeavesListUntouched()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, location);
    writeFile(listPath(), OldList);
    // The 404 row registers no answer, so the request goes to a path the server was given nothing
    // for.
    if (status != 404) {
        setAnswer(path, {status, body, location, {}});
    }
    setUrl(mServer->url(path));
    const auto parser = makeParser();

    QCOMPARE(download(*parser), (QList<QVariant>{false, false}));
    QCOMPARE(readFile(listPath()), OldList);
    QVERIFY(!QFile::exists(downloadPath()));
    QVERIFY(!QFile::exists(backupPath()));
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("OLD-1")), QStringLiteral("Generic Type 12"));
    // Key K comes only from the oversized body. Its default answer shows none of that body was
    // merged into the list.
    QCOMPARE(parser->getMatrixCalForDisplayEdid(QStringLiteral("K")), QStringLiteral("Generic Type 3"));
    QVERIFY(!BrondoSettings::getInstance()->isCalibrationMatrixDownloaded());
    // With MAX_REDIRECTS at five, the server must see between 6 and 12 requests.
    if (status == 302) {
        // Five redirects are followed, then the download gives up (the client may retry a request once
        // when the server closes the connection).
        QVERIFY(mServer->requests().size() >= 1 + MatrixXMLParser::MAX_REDIRECTS);
        QVERIFY(mServer->requests().size() <= 2 * (1 + MatrixXMLParser::MAX_REDIRECTS));
    }
}

// A 301 followed by a 302, with relative Location values, leads to the real file. The download
// succeeds and installs it.
void tst_MatrixXMLParser::redirectsAreFollowed()
{
    setAnswer(QStringLiteral("/a.xml"), {301, {}, "/b.xml", {}});
    setAnswer(QStringLiteral("/b.xml"), {302, {}, "/final/displayTechTypes.xml", {}});
    setAnswer(QStringLiteral("/final/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/a.xml")));
    const auto parser = makeParser();
    QCOMPARE(download(*parser), (QList<QVariant>{true, true}));
    QCOMPARE(readFile(listPath()), NewList);
}

// The configured address contains spaces and a query. The answer is registered only under the
// %20-encoded path, and the first request line shows the query "?edition=3" was dropped.
void tst_MatrixXMLParser::requestPathIsEncodedWithoutQuery()
{
    setAnswer(QStringLiteral("/tech%20lists/display%20types.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/tech lists/display types.xml?edition=3")));
    const auto parser = makeParser();
    QCOMPARE(download(*parser), (QList<QVariant>{true, true}));
    QCOMPARE(mServer->requests().value(0), QByteArray("GET /tech%20lists/display%20types.xml HTTP/1.1"));
}

// Covers an empty address and a folder address ending in "/": neither names a file.
void tst_MatrixXMLParser::addressWithoutFileNameRequestsNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("not configured") << QString();
    QTest::newRow("folder") << QStringLiteral("/lists/");
}

void tst_MatrixXMLParser::addressWithoutFileNameRequestsNothing()
{
    QFETCH(QString, url);
    // An empty row stays empty, so the setting holds an empty string rather than the server's base
    // address.
    setUrl(url.isEmpty() ? url : mServer->url(url));
    const auto parser = makeParser();
    QSignalSpy done(parser.get(), &MatrixXMLParser::sgDownloadCalibrationsComplete);
    // The download is refused at once: no completion signal within 100 ms, no request reaches the
    // server, and no download file is created.
    QVERIFY(!parser->beginDownloadAndParseCalibrationMatrix());
    QVERIFY(!done.wait(100));
    QVERIFY(mServer->requests().isEmpty());
    QVERIFY(!QFile::exists(downloadPath()));
}

// The credentials travel in the address's user-info part, and the server answers only when it
// receives "lists:" plus the password. A second, failing download with the same credentials must
// log its path, but neither the misc log nor the display log may contain the password.
void tst_MatrixXMLParser::credentialsAreUsedButNeverLogged()
{
    const QString password = QStringLiteral("pa55-Secret");
    setAnswer(QStringLiteral("/private/displayTechTypes.xml"),
              {200, NewList, {}, QByteArray("lists:") + password.toUtf8()});
    const QString base = QStringLiteral("http://lists:%1@127.0.0.1:%2").arg(password).arg(mServer->port());
    setUrl(base + QStringLiteral("/private/displayTechTypes.xml"));
    const auto parser = makeParser();
    QCOMPARE(download(*parser), (QList<QVariant>{true, true}));

    // A failing download with credentials logs the address without them.
    setUrl(base + QStringLiteral("/private/missing.xml"));
    QCOMPARE(download(*parser), (QList<QVariant>{false, false}));
    const QString misc = InstrumentTest::readLog(QLatin1String(MISC_LOGGER_DIRECTORY));
    QVERIFY(misc.contains(QStringLiteral("/private/missing.xml")));
    QVERIFY(!misc.contains(password));
    QVERIFY(!InstrumentTest::readLog(QLatin1String(DISPLAY_LOGGER)).contains(password));
}

// A second begin while the first download is running is refused and adds no second completion
// signal. After the signal, a new download may start.
void tst_MatrixXMLParser::oneDownloadAtATime()
{
    setAnswer(QStringLiteral("/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/displayTechTypes.xml")));
    const auto parser = makeParser();
    QSignalSpy done(parser.get(), &MatrixXMLParser::sgDownloadCalibrationsComplete);
    QVERIFY(parser->beginDownloadAndParseCalibrationMatrix());
    QVERIFY(!parser->beginDownloadAndParseCalibrationMatrix());
    QVERIFY(done.wait(10000));
    QVERIFY(!done.wait(100));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first(), (QList<QVariant>{true, true}));
    // Once finished, the next one may start.
    QVERIFY(parser->beginDownloadAndParseCalibrationMatrix());
    QVERIFY(done.wait(10000));
}

void tst_MatrixXMLParser::installFailureKeepsDownloadAndTells()
{
    // The list's place is taken by a folder: the download cannot be put there.
    QVERIFY(QDir().mkpath(listPath() + QStringLiteral("/inside")));
    setAnswer(QStringLiteral("/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/displayTechTypes.xml")));
    const auto parser = makeParser();
    MessageBoxCloser closer;
    // The file was fetched but could not be installed: one message box says so, the download file
    // is kept holding NewList, and the folder is left in place.
    QCOMPARE(download(*parser), (QList<QVariant>{true, false}));
    QCOMPARE(closer.texts.size(), 1);
    QVERIFY(closer.texts.first().startsWith(QStringLiteral(
        "Download calibration matrix was successful, but was unable to configure it correctly.: ")));
    QCOMPARE(readFile(downloadPath()), NewList);
    QVERIFY(QFileInfo(listPath()).isDir());
}

// A folder where the download file belongs makes begin fail before any request is sent. The closer
// accepts the one box during that call. No completion signal follows.
void tst_MatrixXMLParser::downloadFileCannotBeMade()
{
    QVERIFY(QDir().mkpath(downloadPath()));
    setAnswer(QStringLiteral("/displayTechTypes.xml"), {200, NewList, {}, {}});
    setUrl(mServer->url(QStringLiteral("/displayTechTypes.xml")));
    const auto parser = makeParser();
    QSignalSpy done(parser.get(), &MatrixXMLParser::sgDownloadCalibrationsComplete);
    MessageBoxCloser closer;
    QVERIFY(!parser->beginDownloadAndParseCalibrationMatrix());
    QCOMPARE(closer.texts.size(), 1);
    QVERIFY(closer.texts.first().startsWith(
        QStringLiteral("Unable to save calibration matrix file displayTechTypes.xml: ")));
    QVERIFY(mServer->requests().isEmpty());
    QVERIFY(done.isEmpty());
}

QTEST_MAIN(tst_MatrixXMLParser)
#include "tst_MatrixXMLParser.moc"
