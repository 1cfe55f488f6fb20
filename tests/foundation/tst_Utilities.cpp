/*
 * Checks Utilities, the singleton answering for edition, version, paths, web addresses, locale,
 * name cleaning, colour difference, message boxes, sounds, the keep-awake timer and processes.
 * ScriptedUtilities is a separate subclass instance that fixes the edition and both locale sources
 * per test, while the singleton gives its own built-in answers. UrlOpener's handler is replaced
 * for the whole run, so browser launches only land in mOpened, which init empties before each
 * test. Tests that write the server host through QSettings set it back to empty, since all tests
 * share that store.
 */
#include "BrondoSettings.h"
#include "FileUtility.h"
#include "LogFile.h"
#include "LogFileNames.h"
#include "ModalAnswer.h"
#include "SystemPaths.h"
#include "UrlOpener.h"
#include "Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(PatchMeasurementData)

// Edition and locales chosen by the test.
class ScriptedUtilities : public Utilities
{
public:
    // Defaults match the singleton's edition and an en_US machine; tests change them before
    // calling the method under test.
    SolutionEnum flavor = TandrelStudio;
    QString systemLocale = QStringLiteral("en_US");
    QString platformLocale = QStringLiteral("en_US");

    // The edition is a public override; the two locale sources are protected hooks that the locale
    // and address methods read.
    SolutionEnum getAppFlavor() override { return flavor; }

protected:
    QString systemLocaleName() override { return systemLocale; }
    QString platformLocaleIdentifier() override { return platformLocale; }
};

// Fills only the six fields used below; -1 in a field marks it missing for calculateDeltaE, as the
// deltaE rows show.
static PatchMeasurementData reading(double L, double a, double b, double X, double Y, double Z)
{
    PatchMeasurementData data;
    data.L = L;
    data.a = a;
    data.b = b;
    data.X = X;
    data.Y = Y;
    data.Z = Z;
    return data;
}

class tst_Utilities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void oneObjectAnsweringTheInterface();
    void editionAnswers();
    void versionFromBuildStrings_data();
    void versionFromBuildStrings();
    void versionNumbers();
    void workingProfilePaths();
    void companionFolders();
    void dataFolderCannotBeMade();
    void dataFolder();
    void logFolderIsTheLoggers();
    void systemVersion();
    void addresses_data();
    void addresses();
    void localeCorrection_data();
    void localeCorrection();
    void serverHostSetting();
    void displayNameCleaning_data();
    void displayNameCleaning();
    void fileNameCleaning_data();
    void fileNameCleaning();
    void deltaE_data();
    void deltaE();
    void deltaEOfNotANumberL();
    void deltaECollection();
    void messageBoxLearnMore();
    void messageBoxPlain();
    void launchBrowser_data();
    void launchBrowser();
    void soundFiles();
    void playingIsSilentWithoutAudio();
    void keepAwakeTimer();
    void processCount();
    void trayStartedOnlyWhenAbsent();
    void sleepReturns();
    void reachabilityProbe();

private:
    QList<QUrl> mOpened;
    QTemporaryDir mScratch;
};

void tst_Utilities::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    UrlOpener::setHandler([this](const QUrl& url) {
        mOpened.append(url);
        return true;
    });
}

void tst_Utilities::cleanupTestCase()
{
    UrlOpener::setHandler(UrlOpener::Handler());
}

void tst_Utilities::init()
{
    mOpened.clear();
}

void tst_Utilities::oneObjectAnsweringTheInterface()
{
    Utilities* utilities = Utilities::getInstance();
    QCOMPARE(utilities, Utilities::getInstance());
    // The class name is Utilities itself, and the object is reachable as IUtilities both through
    // qobject_cast and through qt_metacast by name.
    QCOMPARE(utilities->metaObject()->className(), "Utilities");
    IUtilities* asInterface = qobject_cast<IUtilities*>(utilities);
    QVERIFY(asInterface);
    QCOMPARE(asInterface, static_cast<IUtilities*>(utilities));
    QVERIFY(utilities->qt_metacast("IUtilities") != nullptr);
}

void tst_Utilities::editionAnswers()
{
    Utilities* utilities = Utilities::getInstance();
    QCOMPARE(utilities->getAppFlavor(), TandrelStudio);
    QCOMPARE(Utilities::appFlavor(), TandrelStudio);
    QCOMPARE(utilities->getDeviceSupported(), DEVICE_TANDREL);
    QCOMPARE(Utilities::deviceSupported(), DEVICE_TANDREL);
    QCOMPARE(utilities->getApplicationName(), QStringLiteral("Tandrel Studio"));
    QCOMPARE(Utilities::applicationName(), QStringLiteral("Tandrel Studio"));
    // The directory name keeps doubled slashes on both sides.
    QCOMPARE(utilities->getAppDirectoryName(), QStringLiteral("//Tandrel//"));
}

void tst_Utilities::versionFromBuildStrings_data()
{
    QTest::addColumn<QString>("shortVersion");
    QTest::addColumn<QString>("bundleVersion");
    QTest::addColumn<QString>("expected");
    // The first three parts come from the short version and the fourth from the bundle version,
    // each read up to its first non-digit, with missing parts 0: "2a.7.1x" with "9b" gives
    // 2.7.1.9.
    QTest::newRow("two parts") << "1.2"
                               << "45"
                               << "1.2.0.45";
    QTest::newRow("three parts") << "3.1.4"
                                 << ""
                                 << "3.1.4.0";
    QTest::newRow("leading digits") << "2a.7.1x"
                                    << "9b"
                                    << "2.7.1.9";
    // With no short version the bundle number is dropped as well.
    QTest::newRow("none") << ""
                          << "12"
                          << "0.0.0.0";
}

void tst_Utilities::versionFromBuildStrings()
{
    QFETCH(QString, shortVersion);
    QFETCH(QString, bundleVersion);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::versionFromBuildStrings(shortVersion, bundleVersion).toQString(), expected);
}

void tst_Utilities::versionNumbers()
{
    ScriptedUtilities utilities;
    const AppVersion version = utilities.getApplicationVersion();
    // getVersionNumber is the application version without its revision part, and by default the
    // Pellan number equals it.
    QVERIFY(version.compare(AppVersion(0, 0, 0, 0)) > 0);
    QCOMPARE(utilities.getVersionNumber(), version.toQStringNoRevision());
    QCOMPARE(utilities.getPellanVersionNumber(), utilities.getVersionNumber());
    // Two editions use fixed numbers: PellanEdition's version number is 2.0.0, and
    // ResellerEdition's Pellan number is 1.0.0.
    utilities.flavor = PellanEdition;
    QCOMPARE(utilities.getVersionNumber(), QStringLiteral("2.0.0"));
    utilities.flavor = ResellerEdition;
    QCOMPARE(utilities.getPellanVersionNumber(), QStringLiteral("1.0.0"));
}

void tst_Utilities::workingProfilePaths()
{
    Utilities* utilities = Utilities::getInstance();
    // Profiles sit in a Profiles folder beside the executable, joined with doubled slashes, and
    // SystemPaths gives the same three paths.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("//Profiles//");
    QCOMPARE(utilities->getLabProfilePath(), folder + QStringLiteral("Lab-Profile.icm"));
    QCOMPARE(utilities->getLABProfileNameFullPath(), utilities->getLabProfilePath());
    QCOMPARE(utilities->getRgbProfilePath(), folder + QStringLiteral("sRGB-Profile.icc"));
    QCOMPARE(utilities->getCMYKProfilePath(), folder + QStringLiteral("CMYK-Profile.icc"));
    QCOMPARE(SystemPaths::getLabProfilePath(), utilities->getLabProfilePath());
    QCOMPARE(SystemPaths::getRgbProfilePath(), utilities->getRgbProfilePath());
    QCOMPARE(SystemPaths::getCMYKProfilePath(), utilities->getCMYKProfilePath());
}

void tst_Utilities::companionFolders()
{
    Utilities* utilities = Utilities::getInstance();
    const QString palette = utilities->getAppDir(true);
    const QString calibration = utilities->getAppDir(false);
    const QString parent = QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
    // Both folders are siblings of the executable's folder: true picks the palette folder, false
    // the calibration folder.
    QCOMPARE(palette, parent + QStringLiteral("/TandrelPallette"));
    QCOMPARE(calibration, parent + QStringLiteral("/TandrelCalibrate"));
}

void tst_Utilities::dataFolderCannotBeMade()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString company = base + QStringLiteral("//Varnholt");
    // Any folder left by an earlier run is removed, so a plain file can take its name and make
    // creating the folder fail.
    QVERIFY(QDir().mkpath(company));
    QVERIFY(QDir(company + QStringLiteral("/Tandrel")).removeRecursively());
    // A file where the data folder belongs.
    QFile blocker(company + QStringLiteral("/Tandrel"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString expectedLine =
        QStringLiteral("Error creating Application Folder : ") + company + QStringLiteral("//Tandrel//");
    // On failure getAppDataFolder returns an empty string and logs one line naming the
    // doubled-slash path.
    QCOMPARE(Utilities::getInstance()->getAppDataFolder(), QString());
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), expectedLine).size(), 1);
    // Removing the blocker lets dataFolder create the real folder.
    QVERIFY(blocker.remove());
}

void tst_Utilities::dataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = Utilities::getInstance()->getAppDataFolder();
    // The folder is the company name, then the product name, under GenericDataLocation, with
    // doubled slashes.
    QCOMPARE(folder, base + QStringLiteral("//Varnholt//Tandrel//"));
    QVERIFY(QFileInfo(folder).isDir());
    // Not cached: a removed folder is made again.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(Utilities::getInstance()->getAppDataFolder(), folder);
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_Utilities::logFolderIsTheLoggers()
{
    QCOMPARE(Utilities::getInstance()->getLogFolder(), FileUtility::getLogFolder());
    // The log folder always ends with a slash, so file names can be appended directly.
    QVERIFY(Utilities::getInstance()->getLogFolder().endsWith(QLatin1Char('/')));
}

void tst_Utilities::systemVersion()
{
    Utilities* utilities = Utilities::getInstance();
    // In this build getOSVersion is 4 and isWin7OrLater is false, and Aero stays off even after
    // enableAero(true) between save and restore.
    QCOMPARE(utilities->getOSVersion(), 4);
    QVERIFY(!utilities->isWin7OrLater());
    QVERIFY(!utilities->isAeroEnable());
    utilities->saveAeroState();
    utilities->enableAero(true);
    utilities->restoreAeroState();
    QVERIFY(!utilities->isAeroEnable());
}

void tst_Utilities::addresses_data()
{
    QTest::addColumn<int>("flavor");
    QTest::addColumn<QString>("systemLocale");
    QTest::addColumn<QString>("platformLocale");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("help");

    const QString version = Utilities::getInstance()->getVersionNumber();
    // Update addresses end in the version and then the language; each row appends its own language
    // code.
    const QString studio = QStringLiteral("http://www.varnholt.com/software/updates?type=studio&version=") +
                           version + QStringLiteral("&language=");
    const QString studioHelp =
        QStringLiteral("http://www.varnholt.com/software/online_help?type=studio&language=");

    QTest::newRow("pt_BR") << int(TandrelStudio) << "pt_BR"
                           << "pt_BR" << studio + "pt" << studioHelp + "pt";
    QTest::newRow("de_DE") << int(TandrelStudio) << "de_DE"
                           << "de_DE" << studio + "de" << studioHelp + "de";
    QTest::newRow("zh_CN") << int(TandrelStudio) << "zh_CN"
                           << "zh_CN" << studio + "zh-CHS" << studioHelp + "zh-CHS";
    QTest::newRow("zh_TW") << int(TandrelStudio) << "zh_TW"
                           << "zh_TW" << studio + "zh-CHT" << studioHelp + "zh-CHT";
    // Chinese maps to zh-CHS for the mainland and zh-CHT for Taiwan and Hong Kong. When the system
    // says zh_CN but the platform says zh_TW, the platform wins and zh-CHT is used.
    QTest::newRow("zh_CN on zh_TW") << int(TandrelStudio) << "zh_CN"
                                    << "zh_TW" << studio + "zh-CHT" << studioHelp + "zh-CHT";
    QTest::newRow("zh_HK") << int(TandrelStudio) << "zh_HK"
                           << "zh_HK" << studio + "zh-CHT" << studioHelp + "zh-CHT";
    QTest::newRow("edition 1") << int(TandrelForge) << "en_US"
                               << "en_US"
                               << "http://www.varnholt.com/software/updates?type=forge&version=" + version +
                                      "&language=en"
                               << "http://www.varnholt.com/software/online_help?type=forge&language=en";
    QTest::newRow("edition 2") << int(TandrelSketch) << "fr_FR"
                               << "fr_FR"
                               << "http://www.varnholt.com/software/updates?type=sketch&version=" + version +
                                      "&language=fr"
                               << "http://www.varnholt.com/software/online_help?type=sketch&language=fr";
    // PellanEdition and ResellerEdition use product pages with fixed IDs for updates, and
    // Kelm2Edition uses its own update path. Their help is either the studio help or, for the
    // reseller, a page chosen by country.
    QTest::newRow("edition 4")
        << int(PellanEdition) << "fr_FR"
        << "fr_FR"
        << "http://www.varnholt.com/product_overview.aspx?ID=1144&Action=Support&lang=fr"
        << "http://www.varnholt.com/software/online_help?type=studio&language=fr";
    QTest::newRow("edition 6") << int(Kelm2Edition) << "en_US"
                               << "en_US"
                               << "http://www.varnholt.com/update/NorvikKELM?lang=en"
                               << "http://www.varnholt.com/software/online_help?type=studio&language=en";
    // The reseller's country comes from the locale's region: GB becomes UK, BA becomes BH, and the
    // lower-case de_de still gives DE.
    QTest::newRow("edition 7, GB")
        << int(ResellerEdition) << "en_GB"
        << "en_GB"
        << "http://www.varnholt.com/product_overview.aspx?ID=1301&Action=Support&lang=en"
        << "http://www.varnholt.com/reseller/help?country=UK";
    QTest::newRow("edition 7, BA")
        << int(ResellerEdition) << "bs_BA"
        << "bs_BA"
        << "http://www.varnholt.com/product_overview.aspx?ID=1301&Action=Support&lang=bs"
        << "http://www.varnholt.com/reseller/help?country=BH";
    QTest::newRow("edition 7, de")
        << int(ResellerEdition) << "de_de"
        << "de_de"
        << "http://www.varnholt.com/product_overview.aspx?ID=1301&Action=Support&lang=de"
        << "http://www.varnholt.com/reseller/help?country=DE";
}

void tst_Utilities::addresses()
{
    QFETCH(int, flavor);
    QFETCH(QString, systemLocale);
    QFETCH(QString, platformLocale);
    QFETCH(QString, update);
    QFETCH(QString, help);
    ScriptedUtilities utilities;
    utilities.flavor = SolutionEnum(flavor);
    utilities.systemLocale = systemLocale;
    utilities.platformLocale = platformLocale;
    QCOMPARE(utilities.getUpdateUrl(), update);
    QCOMPARE(utilities.getHelpUrl(), help);
}

void tst_Utilities::localeCorrection_data()
{
    QTest::addColumn<QString>("systemLocale");
    QTest::addColumn<QString>("platformLocale");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("twoLetters");
    // Only a zh_CN system locale, matched regardless of case, is replaced by the platform locale,
    // and the result is normalised to zh_TW. The two-letter code is taken from the final locale.
    QTest::newRow("zh_CN on zh_TW") << "zh_CN"
                                    << "zh_TW"
                                    << "zh_TW"
                                    << "zh";
    QTest::newRow("letter case ignored") << "ZH_cn"
                                         << "zh_tw"
                                         << "zh_TW"
                                         << "zh";
    QTest::newRow("zh_CN on zh_CN") << "zh_CN"
                                    << "zh_CN"
                                    << "zh_CN"
                                    << "zh";
    // An en_US system keeps en_US even on a zh_TW platform.
    QTest::newRow("only zh_CN is corrected") << "en_US"
                                             << "zh_TW"
                                             << "en_US"
                                             << "en";
    QTest::newRow("pt_BR") << "pt_BR"
                           << "pt_BR"
                           << "pt_BR"
                           << "pt";
}

void tst_Utilities::localeCorrection()
{
    QFETCH(QString, systemLocale);
    QFETCH(QString, platformLocale);
    QFETCH(QString, locale);
    QFETCH(QString, twoLetters);
    ScriptedUtilities utilities;
    utilities.systemLocale = systemLocale;
    utilities.platformLocale = platformLocale;
    QCOMPARE(utilities.getLocale(), locale);
    QCOMPARE(utilities.getTwoLetterLanguageCode(), twoLetters);
}

void tst_Utilities::serverHostSetting()
{
    ScriptedUtilities utilities;
    utilities.systemLocale = QStringLiteral("it_IT");
    // With no host setting the default host is used. A non-empty SERVER_HOST replaces it in every
    // address built from it, as the help address shows, and an empty value brings back the
    // default.
    QCOMPARE(utilities.getHost(), QStringLiteral("www.varnholt.com"));
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SERVER_HOST), QStringLiteral("cal.example.net"));
    QCOMPARE(utilities.getHost(), QStringLiteral("cal.example.net"));
    QCOMPARE(utilities.getHelpUrl(),
             QStringLiteral("http://cal.example.net/software/online_help?type=studio&language=it"));
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SERVER_HOST), QString());
    QCOMPARE(utilities.getHost(), QStringLiteral("www.varnholt.com"));
}

void tst_Utilities::displayNameCleaning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Every "(Primary Display)" tag is removed whatever its letter case, and the ends are trimmed;
    // other punctuation stays.
    QTest::newRow("tag") << "DELL U2412M (Primary Display)"
                         << "DELL U2412M";
    QTest::newRow("tag in another case") << "  Color LCD (PRIMARY display) "
                                         << "Color LCD";
    QTest::newRow("no tag") << "  HP ZR24w  "
                            << "HP ZR24w";
    QTest::newRow("tag twice") << "A (Primary Display) (primary Display)"
                               << "A";
    QTest::newRow("other characters stay") << "Dell: 24/7?"
                                           << "Dell: 24/7?";
}

void tst_Utilities::displayNameCleaning()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString original = name;
    QCOMPARE(Utilities::getInstance()->removeInvalidCharacters(name), expected);
    // The argument is left as it was; the cleaned name is only returned.
    QCOMPARE(name, original);
}

void tst_Utilities::fileNameCleaning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Each of / " * ? < > | : ; and the backslash is deleted and the ends are trimmed, while inner
    // blanks and dots stay, so "../../etc/passwd" becomes "....etcpasswd".
    QTest::newRow("slash colon backslash blanks") << "  My/Profile: v1\\2  "
                                                  << "MyProfile v12";
    QTest::newRow("every character") << "/\"*?<>|:;\\"
                                     << "";
    QTest::newRow("path escape") << "../../etc/passwd"
                                 << "....etcpasswd";
    QTest::newRow("clean") << "Display 1 2024-01-01"
                           << "Display 1 2024-01-01";
}

void tst_Utilities::fileNameCleaning()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::getInstance()->removeInvalidCharactersAndTrim(name), expected);
}

void tst_Utilities::deltaE_data()
{
    QTest::addColumn<PatchMeasurementData>("first");
    QTest::addColumn<PatchMeasurementData>("second");
    QTest::addColumn<double>("expected");
    // When both L values are present, the Lab distance is used and XYZ ignored: (53-50, 4-0, 0-0)
    // gives sqrt(9+16) = 5.
    QTest::newRow("Lab") << reading(50, 0, 0, 10, 20, 30) << reading(53, 4, 0, 99, 99, 99) << 5.0;
    QTest::newRow("Lab without XYZ") << reading(50, 0, 0, -1, -1, -1) << reading(50, 3, 4, -1, -1, -1) << 5.0;
    // A missing first L switches to XYZ: (13-10, 24-20, 30-30) gives 5, while Lab with L = -1
    // would give far more.
    QTest::newRow("first L missing: XYZ")
        << reading(-1, 0, 0, 10, 20, 30) << reading(53, 4, 0, 13, 24, 30) << 5.0;
    // A missing second L also switches to XYZ, and equal XYZ give 0.
    QTest::newRow("second L missing: XYZ")
        << reading(50, 0, 0, 10, 20, 30) << reading(-1, -1, -1, 10, 20, 30) << 0.0;
    // With neither a usable L nor full XYZ on both sides, the result is -1.
    QTest::newRow("nothing available")
        << reading(-1, -1, -1, -1, -1, -1) << reading(50, 1, 1, -1, -1, -1) << -1.0;
    QTest::newRow("one XYZ missing") << reading(-1, -1, -1, 10, 20, 30) << reading(-1, -1, -1, -1, -1, -1)
                                     << -1.0;
}

void tst_Utilities::deltaE()
{
    QFETCH(PatchMeasurementData, first);
    QFETCH(PatchMeasurementData, second);
    QFETCH(double, expected);
    QCOMPARE(Utilities::getInstance()->calculateDeltaE(first, second), expected);
    // Each row is checked in both argument orders, so a missing value on either side gives the
    // same answer.
    QCOMPARE(Utilities::getInstance()->calculateDeltaE(second, first), expected);
}

void tst_Utilities::deltaEOfNotANumberL()
{
    // A not-a-number L counts as present.
    const PatchMeasurementData first = reading(std::nan(""), 0, 0, 10, 20, 30);
    const PatchMeasurementData second = reading(50, 0, 0, 10, 20, 30);
    // The NaN L passes the presence check, so the Lab formula runs and returns NaN.
    QVERIFY(std::isnan(Utilities::getInstance()->calculateDeltaE(first, second)));
}

void tst_Utilities::deltaECollection()
{
    Utilities* utilities = Utilities::getInstance();
    const PatchMeasurementData origin = reading(50, 0, 0, -1, -1, -1);
    const QList<PatchMeasurementData> first{origin, origin};
    const QList<PatchMeasurementData> second{reading(53, 4, 0, -1, -1, -1), reading(50, 0, 1, -1, -1, -1)};
    // The result is the mean of pairwise Delta E: 5 and 1 average to 3. An empty list on either
    // side gives 0.
    QCOMPARE(utilities->calculateDeltaEforCollection(first, second), 3.0);
    QCOMPARE(utilities->calculateDeltaEforCollection({}, second), 0.0);
    QCOMPARE(utilities->calculateDeltaEforCollection(first, {}), 0.0);
    // Lists of different length pair up as far as the shorter goes.
    QCOMPARE(utilities->calculateDeltaEforCollection(first, second.mid(0, 1)), 5.0);
    QCOMPARE(utilities->calculateDeltaEforCollection(first.mid(0, 1), second), 5.0);
}

void tst_Utilities::messageBoxLearnMore()
{
    QString seenTitle;
    QString seenText;
    Qt::WindowFlags seenFlags;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFlags = box->windowFlags();
        // With learn-more on, the box has exactly two buttons and a title bar without a close
        // button.
        QCOMPARE(box->buttons().size(), 2);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QLatin1String("Learn More..."))
                button->click();
        }
    });
    Utilities::getInstance()->showMessageBox(QStringLiteral("Title"), QStringLiteral("Body"), true, nullptr);
    QCOMPARE(seenTitle, QStringLiteral("Title"));
    QCOMPARE(seenText, QStringLiteral("Body"));
    QVERIFY(seenFlags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(seenFlags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!seenFlags.testFlag(Qt::WindowCloseButtonHint));
    // Learn More opens the default host's root address through the opener.
    QCOMPARE(mOpened, QList<QUrl>({QUrl(QStringLiteral("http://www.varnholt.com"))}));

    // OK opens nothing.
    answerNextModal([](QWidget* modal) {
        for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons()) {
            if (button->text() == QLatin1String("OK"))
                button->click();
        }
    });
    Utilities::getInstance()->showMessageBox(QStringLiteral("Title"), QStringLiteral("Body"), true, nullptr);
    // Still one entry, from Learn More: OK added nothing, and mOpened is only cleared between
    // tests.
    QCOMPARE(mOpened.size(), 1);
}

void tst_Utilities::messageBoxPlain()
{
    int buttons = -1;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        buttons = int(box->buttons().size());
        box->buttons().first()->click();
    });
    Utilities::getInstance()->showMessageBox(QStringLiteral("T"), QStringLiteral("B"), false, nullptr);
    // Without learn-more there is a single button, and nothing is opened.
    QCOMPARE(buttons, 1);
    QVERIFY(mOpened.isEmpty());
}

void tst_Utilities::launchBrowser_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << "https://www.varnholt.com/software/online_help?type=studio&language=de"
                              << true;
    QTest::newRow("empty") << "" << false;
    // An empty address, or one with a blank in its host, is not opened; a valid one reaches the
    // opener unchanged, query included.
    QTest::newRow("broken host") << "http://exa mple.com/" << false;
}

void tst_Utilities::launchBrowser()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    Utilities::getInstance()->launchBrowserWithUrl(url);
    QCOMPARE(mOpened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(mOpened.first().toString(), url);
}

void tst_Utilities::soundFiles()
{
    Utilities* utilities = Utilities::getInstance();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("//sounds");
    // Each status maps to a WAV file in the sounds folder beside the executable. The file must
    // open, its first 12 bytes must start with RIFF and end with WAVE, and it must be over 1000
    // bytes.
    const QList<QPair<SoundStatus, QString>> sounds = {
        {SOUND_STATUS_NEXT_MEASUREMENT, QStringLiteral("//measure.wav")},
        {SOUND_STATUS_CALIBRATION_FAILED, QStringLiteral("//calfailed.wav")},
        {SOUND_STATUS_CALIBRATION_STARTED, QStringLiteral("//calstarted.wav")},
        {SOUND_STATUS_OPEN_LID, QStringLiteral("//opencover.wav")},
    };
    for (const auto& sound : sounds) {
        const QString file = utilities->soundFile(sound.first);
        QCOMPARE(file, folder + sound.second);
        QFile wav(file);
        QVERIFY2(wav.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray header = wav.read(12);
        QVERIFY(header.startsWith("RIFF"));
        QVERIFY(header.endsWith("WAVE"));
        QVERIFY(wav.size() > 1000);
    }
    // Statuses outside the four, 4 and -1, give an empty name.
    QVERIFY(utilities->soundFile(SoundStatus(4)).isEmpty());
    QVERIFY(utilities->soundFile(SoundStatus(-1)).isEmpty());
}

void tst_Utilities::playingIsSilentWithoutAudio()
{
    Utilities* utilities = Utilities::getInstance();
    // Every status from -1 to 4 is played, including the two without a file; none may raise a
    // dialog.
    for (int status = -1; status <= 4; ++status)
        utilities->playSound(SoundStatus(status));
    QVERIFY(!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 100));
}

void tst_Utilities::keepAwakeTimer()
{
    Utilities* utilities = Utilities::getInstance();
    // A second deactivation still leaves one running timer, and a second activation keeps it
    // stopped.
    QVERIFY(!utilities->isKeepAwakeTimerRunning());
    utilities->deactivateScreenSaver();
    utilities->deactivateScreenSaver();
    QVERIFY(utilities->isKeepAwakeTimerRunning());
    utilities->activateScreenSaver();
    QVERIFY(!utilities->isKeepAwakeTimerRunning());
    utilities->activateScreenSaver();
    QVERIFY(!utilities->isKeepAwakeTimerRunning());

    // Without a session bus nothing is sent, and that is said once.
    utilities->deactivateScreenSaver();
    utilities->activateScreenSaver();
    // The message is logged once, although deactivateScreenSaver ran three times in this test.
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER),
                                QStringLiteral("The screen saver cannot be held off: no D-Bus session bus"))
                 .size(),
             1);
}

void tst_Utilities::processCount()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The file name must match exactly: the upper-case name finds no process.
    QCOMPARE(Utilities::getInstance()->numInstancesOfProcessRunning(self), 1);
    QCOMPARE(Utilities::getInstance()->numInstancesOfProcessRunning(self.toUpper()), 0);
}

void tst_Utilities::trayStartedOnlyWhenAbsent()
{
    // The start can only fail, and log once, when nothing is installed at TRAY_APPLICATION_PATH.
    if (QFileInfo::exists(QLatin1String(Utilities::TRAY_APPLICATION_PATH)))
        QSKIP("a tray application is installed on this machine");
    const QString failure = QStringLiteral("Could not start the tray application");
    Utilities* utilities = Utilities::getInstance();
    utilities->ensureTrayRunning();
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), failure).size(), 1);

    // A running tray, wherever it lies, is left alone.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (sleep.isEmpty())
        QSKIP("no sleep program");
    // A copy of sleep under the tray's file name runs for 60 s outside TRAY_APPLICATION_PATH.
    const QString tray = mScratch.filePath(QStringLiteral("TandrelStudioTray"));
    QVERIFY(QFile::copy(sleep, tray));
    QProcess process;
    process.start(tray, {QStringLiteral("60")});
    QVERIFY(process.waitForStarted());
    utilities->ensureTrayRunning();
    process.kill();
    process.waitForFinished();
    // No second start was tried while that process ran, so the failure count stays 1.
    QCOMPARE(logLinesContaining(QString::fromLatin1(DISPLAY_LOGGER), failure).size(), 1);
}

void tst_Utilities::sleepReturns()
{
    QCOMPARE(Utilities::XSysSleep(1), 0);
}

void tst_Utilities::reachabilityProbe()
{
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SERVER_HOST), QStringLiteral("127.0.0.1"));
    {
        QTcpServer server;
        // Taking port 80 can need rights the test lacks, so the test is skipped rather than
        // failed.
        if (!server.listen(QHostAddress::LocalHost, 80))
            QSKIP("port 80 of 127.0.0.1 cannot be taken here");
        QVERIFY(Utilities::pingVarnholtServer());
    }
    // The listener's scope has ended, so nothing answers on port 80 and the probe fails.
    QVERIFY(!Utilities::pingVarnholtServer());
    // Cleared so later tests see the default host again.
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SERVER_HOST), QString());
}

QTEST_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
