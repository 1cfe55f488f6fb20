/*
 * Tests the singleton that locates colour profiles: shipped profiles sit in a Profiles folder
 * beside the executable, and working copies of the CMYK variants sit in a Profiles folder under
 * the application data path. A variant getter copies the shipped file into the data folder on
 * first use, keeps any copy that is already there, and returns an empty path when the copy cannot
 * be made. The copy tests delete the data folder first, so they do not depend on what earlier
 * tests left. The last test reads the display log, then activates a profile through the display
 * library and checks the reported current path.
 */
#include "Customization.h"
#include "FileUtility.h"
#include "LogFileNames.h"
#include "ProfilesDirectory.h"
#include "ZqDisplayInstall.h"
#include "ZqDisplayTypes.h"
#include "ZqUniString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

class tst_ProfilesDirectory : public QObject
{
    Q_OBJECT

private slots:
    void pathsOfTheWorkingProfiles();
    void variantIsCopiedOnFirstUseOnly();
    void failedCopyGivesNoPath();
    void currentProfileOfADisplay();
};

void tst_ProfilesDirectory::pathsOfTheWorkingProfiles()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    // Every getInstance call returns the same object.
    QCOMPARE(ProfilesDirectory::getInstance(), directory);
    // The executable's folder uses native separators, but the suffix keeps forward slashes,
    // matching the form the directory builds itself.
    const QString application =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QStringLiteral("/Profiles/");
    QCOMPARE(directory->applicationProfilePath(), application);
    QCOMPARE(directory->appDataProfilePath(),
             FileUtility::getInstance()->getApplicationDataPath() + QStringLiteral("Profiles/"));
    QCOMPARE(directory->getLinearDisplayProfilePath(),
             application + QStringLiteral("Varnholt_LinearProfile.icc"));
    // All eleven files ship beside the program.
    for (const char* name :
         {ProfilesDirectory::LAB_PROFILE, ProfilesDirectory::RGB_PROFILE, ProfilesDirectory::CMYK_PROFILE,
          ProfilesDirectory::XYZ_PROFILE, ProfilesDirectory::LAB_PREVIEW_PROFILE,
          ProfilesDirectory::CMYK_PREVIEW_PROFILE, ProfilesDirectory::LINEAR_DISPLAY_PROFILE,
          ProfilesDirectory::CMYK_1_PROFILE, ProfilesDirectory::CMYK_2_PROFILE,
          ProfilesDirectory::CMYK_3_PROFILE, ProfilesDirectory::CMYK_4_PROFILE}) {
        QVERIFY2(QFile::exists(application + QLatin1String(name)), name);
    }
}

void tst_ProfilesDirectory::variantIsCopiedOnFirstUseOnly()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    // With the data folder gone, the getter below has to make the copy now.
    QDir(directory->appDataProfilePath()).removeRecursively();
    const QString path = directory->getCMYKPlus2ProfilePath();
    QCOMPARE(path, directory->appDataProfilePath() + QStringLiteral("CMYK_2-Profile.icc"));
    QVERIFY(QFile::exists(path));
    QFile shipped(directory->applicationProfilePath() + QStringLiteral("CMYK_2-Profile.icc"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy must match the shipped file byte for byte.
    QCOMPARE(copy.readAll(), shipped.readAll());
    copy.close();

    // A copy that is there already is kept as it is.
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write("user's own");
    copy.close();
    // A second call returns the same path and, as the read below shows, does not overwrite the
    // edited file.
    QCOMPARE(directory->getCMYKPlus2ProfilePath(), path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("user's own"));
}

void tst_ProfilesDirectory::failedCopyGivesNoPath()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    const QString folder = directory->appDataProfilePath();
    QDir(folder).removeRecursively();
    const QString destination = folder + QStringLiteral("nothing.icc");
    // A missing source makes copyIfNotFound fail and leave no file behind.
    QVERIFY(!directory->copyIfNotFound(destination, QStringLiteral("no-such-profile.icc")));
    QVERIFY(!QFile::exists(destination));

    // A file where the folder should be: nothing can be copied, so no path is handed out.
    QDir(folder).removeRecursively();
    // chopped(1) drops the trailing slash, so a plain file takes the folder's name and the folder
    // cannot be created.
    QFile blocker(folder.chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(directory->getCMYKPlus4ProfilePath().isEmpty());
    QVERIFY(blocker.remove());
    // Once the blocking file is removed, the same getter creates the folder, copies the file and
    // returns its path.
    QCOMPARE(directory->getCMYKPlus4ProfilePath(), folder + QStringLiteral("CMYK_4-Profile.icc"));
}

void tst_ProfilesDirectory::currentProfileOfADisplay()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    // Display 0 starts with no profile, so the path is empty and the log records the library's
    // NoProfile code.
    QVERIFY(directory->getCurrentProfilePath(0).isEmpty());
    // The log's name is built from the logger path, the application name and the display log's
    // file name.
    QFile log(FileUtility::getInstance()->getLoggerPath() + Customization::instance()->applicationName +
              QLatin1String(DISPLAY_LOGGER));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll())
                .contains(
                    QStringLiteral("Unable to get default profile for DisplayIndex [0] with error code [%1]")
                        .arg(int(kZqDisplayStatus_NoProfile))));

    const QByteArray source =
        (directory->applicationProfilePath() + QStringLiteral("sRGB-Profile.icc")).toUtf8();
    ZqUniString* path = ZqUniStringCreate(source.constData(), nullptr);
    // Starting at BadArgument means the comparison below proves the install call wrote success.
    PRStatus status = kPRStatus_BadArgument;
    ZqInstallActivateDisplayProfile(path, 0, &status);
    ZqUniStringRelease(path);
    QCOMPARE(status, PRStatus(kPRStatus_Success));
    // After activation, the current profile is reported under the generic data location's icc
    // folder, not at its shipped path.
    QCOMPARE(directory->getCurrentProfilePath(0),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/icc/sRGB-Profile.icc"));
}

QTEST_MAIN(tst_ProfilesDirectory)
#include "tst_ProfilesDirectory.moc"
