#include "FileUtility.h"
#include "ProfilesDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class tst_ProfilesDirectory : public QObject
{
    Q_OBJECT

private slots:
    void pathsOfTheWorkingProfiles();
    void variantIsCopiedOnFirstUseOnly();
    void missingSourceStillGivesThePath();
};

void tst_ProfilesDirectory::pathsOfTheWorkingProfiles()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    QCOMPARE(ProfilesDirectory::getInstance(), directory);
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
    QDir(directory->appDataProfilePath()).removeRecursively();
    const QString path = directory->getCMYKPlus2ProfilePath();
    QCOMPARE(path, directory->appDataProfilePath() + QStringLiteral("CMYK_2-Profile.icc"));
    QVERIFY(QFile::exists(path));
    QFile shipped(directory->applicationProfilePath() + QStringLiteral("CMYK_2-Profile.icc"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), shipped.readAll());
    copy.close();

    // A copy that is there already is kept as it is.
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write("user's own");
    copy.close();
    QCOMPARE(directory->getCMYKPlus2ProfilePath(), path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("user's own"));
}

void tst_ProfilesDirectory::missingSourceStillGivesThePath()
{
    ProfilesDirectory* directory = ProfilesDirectory::getInstance();
    const QString destination = directory->appDataProfilePath() + QStringLiteral("nothing.icc");
    QVERIFY(directory->copyIfNotFound(destination, QStringLiteral("no-such-profile.icc")));
    QVERIFY(!QFile::exists(destination));
    QVERIFY(directory->copyIfNotFound(directory->getCMYKPlus4ProfilePath(),
                                      QStringLiteral("CMYK_4-Profile.icc")));
}

QTEST_MAIN(tst_ProfilesDirectory)
#include "tst_ProfilesDirectory.moc"
