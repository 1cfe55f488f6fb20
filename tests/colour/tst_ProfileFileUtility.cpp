// Profile file names and paths: the default display profile name, cleaned names, and names from
// outside (EDID, typed by the user) that must stay inside the profile folder.
#include "RecordSources.h"

#include "ProfileFileUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

class tst_ProfileFileUtility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderIsTheUsersIccFolder();
    void extensions_data();
    void extensions();
    void defaultDisplayName_data();
    void defaultDisplayName();
    void displayNamesFromOutsideStayInTheFolder_data();
    void displayNamesFromOutsideStayInTheFolder();
    void pathsStayInTheFolder_data();
    void pathsStayInTheFolder();
};

void tst_ProfileFileUtility::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
}

void tst_ProfileFileUtility::folderIsTheUsersIccFolder()
{
    const QString folder = ProfileFileUtility::getProfileBasePath();
    // The folder is the generic data location plus "icc/" with a trailing slash, so names are
    // appended to it directly. The folder must exist after this call.
    QCOMPARE(folder,
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc/"));
    QCOMPARE(ProfileFileUtility::getProfilePath_AppleFramework(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(ProfileFileUtility::getProfileFileExtension(), QStringLiteral(".icc"));
    // profileFilePath appends the name to the folder without adding a separator.
    QCOMPARE(ProfileFileUtility::profileFilePath(QStringLiteral("a.icc")), folder + QStringLiteral("a.icc"));
}

void tst_ProfileFileUtility::extensions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Each row gives a name in and the cleaned name out. Colons, question marks, slashes and
    // surrounding spaces go, while dots stay, so "../../x" becomes "....x". ".ICM" is kept but
    // lowercased, and ".icc" is appended when the name does not end in a profile extension:
    // "name.icc.bak" becomes "name.icc.bak.icc".
    QTest::newRow("capital icm kept") << "My:Profile.ICM"
                                      << "MyProfile.icm";
    QTest::newRow("icc") << "Office.icc"
                         << "Office.icc";
    QTest::newRow("icc inside") << "name.icc.bak"
                                << "name.icc.bak.icc";
    QTest::newRow("none") << " Desk? "
                          << "Desk.icc";
    QTest::newRow("separators") << "../../x"
                                << "....x.icc";
}

void tst_ProfileFileUtility::extensions()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ProfileFileUtility::removeInvalidCharactersAndChkExtension(name), expected);
}

void tst_ProfileFileUtility::defaultDisplayName_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<QString>("middle");
    // The columns are advanced mode, preset name, short name and white point, plus the text
    // expected between "Lab LCD_" and the stamp. The DEFAULT preset gives its short name plus
    // "_D65", another basic preset gives only its short name, and advanced mode gives the white
    // point, with a measured XYZ white written as D65.
    QTest::newRow("default preset") << false << "DEFAULT"
                                    << "Easy" << int(WHITE_POINT_D65) << "Easy_D65";
    QTest::newRow("other preset") << false << "REC709"
                                  << "Rec709" << int(WHITE_POINT_D65) << "Rec709";
    QTest::newRow("advanced") << true << "ADVANCED"
                              << "Advanced" << int(WHITE_POINT_D50) << "D50";
    QTest::newRow("advanced native") << true << "ADVANCED"
                                     << "Advanced" << int(WHITE_POINT_NATIVE) << "Native";
    QTest::newRow("measured white reads D65") << true << "ADVANCED"
                                              << "Advanced" << int(WHITE_POINT_XYZ) << "D65";
}

void tst_ProfileFileUtility::defaultDisplayName()
{
    QFETCH(bool, advanced);
    QFETCH(QString, preset);
    QFETCH(QString, shortName);
    QFETCH(int, whitePoint);
    QFETCH(QString, middle);
    DisplayRecordData data;
    data.advanced = advanced;
    data.presetName = preset;
    data.presetShortName = shortName;
    data.white = WhitePoint(whitePoint);
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = ProfileFileUtility::profileFileName(data);
    // The whole name must be the fixed prefix, the expected middle part, a stamp of exactly twelve
    // digits and ".icc", with nothing before or after.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Lab LCD_%1_(\\d{12})\\.icc$").arg(middle)).match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    // Twelve digits of local date and time, the hour counted to 23.
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMddHHmm"));
    QVERIFY(stamp.isValid());
    // The stamp must lie within two minutes of the clock read just before the call. A stamp read
    // as 12:30 against a clock of 12:31:10 differs by 70 seconds and passes.
    QVERIFY(qAbs(stamp.secsTo(before)) < 120);
}

void tst_ProfileFileUtility::displayNamesFromOutsideStayInTheFolder_data()
{
    QTest::addColumn<QString>("display");
    // The device names carry relative path parts, an absolute path, backslashes, newline and tab,
    // or nothing but dots.
    QTest::newRow("folders") << "../../.config/autostart/evil";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("backslashes") << "..\\..\\x";
    QTest::newRow("control characters") << "Lab\nLCD\t2";
    QTest::newRow("only dots") << "..";
}

void tst_ProfileFileUtility::displayNamesFromOutsideStayInTheFolder()
{
    QFETCH(QString, display);
    DisplayRecordData data;
    // Only device is set, so the file name is built from it with every other field at its default.
    data.device = display;
    const QString name = ProfileFileUtility::profileFileName(data);
    // Whatever the device name, the built name may hold neither kind of separator nor any control
    // character.
    QVERIFY2(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')), qPrintable(name));
    for (const QChar c : name)
        QVERIFY(c.category() != QChar::Other_Control);
    const QString path = ProfileFileUtility::profileFilePath(name);
    // Joining the built name to the folder must give a path whose parent is exactly the profile
    // folder.
    QCOMPARE(QFileInfo(path).absolutePath() + QLatin1Char('/'), ProfileFileUtility::getProfileBasePath());
}

void tst_ProfileFileUtility::pathsStayInTheFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("inFolder");
    // profileFilePath strips separators from the name: "../x.icc" becomes "..x.icc" and
    // "/tmp/x.icc" becomes "tmpx.icc". A bare ".." becomes empty, which leaves just the folder
    // path.
    QTest::newRow("parent") << "../x.icc"
                            << "..x.icc";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("absolute") << "/tmp/x.icc"
                              << "tmpx.icc";
}

void tst_ProfileFileUtility::pathsStayInTheFolder()
{
    QFETCH(QString, fileName);
    QFETCH(QString, inFolder);
    QCOMPARE(ProfileFileUtility::profileFilePath(fileName),
             ProfileFileUtility::getProfileBasePath() + inFolder);
    // doesProfileExist answers false for each of these names, including "..", whose stripped form
    // would name the folder itself.
    QVERIFY(!ProfileFileUtility::doesProfileExist(fileName));
    QFile file(ProfileFileUtility::getProfileBasePath() + QStringLiteral("present.icc"));
    // An empty file inside the profile folder is enough for doesProfileExist to answer true for
    // its bare file name.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(ProfileFileUtility::doesProfileExist(QStringLiteral("present.icc")));
}

QTEST_MAIN(tst_ProfileFileUtility)

#include "tst_ProfileFileUtility.moc"
