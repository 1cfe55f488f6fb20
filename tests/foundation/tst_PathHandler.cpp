/*
 * Checks PathHandler's key-to-folder registry, which resolves symbolic links for folders and
 * files, and the CrossLibraryLink and CrossLibraryLinker pair that let objects of one name share
 * storage through a link table. PathHandler and CrossLibraryLinker::get are called statically, so
 * each test uses its own key or link name. Folders are made inside a temporary directory that
 * belongs to the test object.
 */
#include "CrossLibraryLink.h"
#include "CrossLibraryLinker.h"
#include "PathHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

class tst_PathHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plainFolder();
    void symlinkedFolder();
    void symlinkedFile();
    void unregisteredKey();
    void replaceEntry();
    void linksOfOneNameShareTheFirstStorage();
    void linkerSharesItsTable();

private:
    QTemporaryDir mScratch;
};

void tst_PathHandler::initTestCase()
{
    CrossLibraryLinker linker;
    QVERIFY(mScratch.isValid());
}

void tst_PathHandler::plainFolder()
{
    const QString images = mScratch.filePath(QStringLiteral("Images"));
    QVERIFY(QDir().mkpath(images));
    PathHandler::setPath("IMAGES", images);
    QCOMPARE(PathHandler::getPath("IMAGES"), images);
    QCOMPARE(PathHandler::getFile("IMAGES", QStringLiteral("logo.png")),
             images + QStringLiteral("/logo.png"));
}

void tst_PathHandler::symlinkedFolder()
{
    const QString real = mScratch.filePath(QStringLiteral("RealImages"));
    const QString link = mScratch.filePath(QStringLiteral("LinkedImages"));
    QVERIFY(QDir().mkpath(real));
    QVERIFY(QFile::link(real, link));
    PathHandler::setPath("LINKED", link);
    // getPath gives the link's target, so the registered LinkedImages folder reads back as
    // RealImages, and getFile builds on that target.
    QCOMPARE(PathHandler::getPath("LINKED"), real);
    QCOMPARE(PathHandler::getFile("LINKED", QStringLiteral("a.png")), real + QStringLiteral("/a.png"));
}

void tst_PathHandler::symlinkedFile()
{
    const QString folder = mScratch.filePath(QStringLiteral("Pictures"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = mScratch.filePath(QStringLiteral("shared.png"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(target, folder + QStringLiteral("/linked.png")));
    PathHandler::setPath("PICTURES", folder);
    // A file that is itself a link resolves to its target, shared.png, which lies outside the
    // registered folder.
    QCOMPARE(PathHandler::getFile("PICTURES", QStringLiteral("linked.png")), target);
}

void tst_PathHandler::unregisteredKey()
{
    QCOMPARE(PathHandler::getPath("NEVER_REGISTERED"), QString());
    // An unknown key gives an empty path, and getFile then returns the bare file name with no
    // separator.
    QCOMPARE(PathHandler::getFile("NEVER_REGISTERED", QStringLiteral("x.png")), QStringLiteral("x.png"));
}

void tst_PathHandler::replaceEntry()
{
    PathHandler::setPath("REPLACED", QStringLiteral("/first"));
    PathHandler::setPath("REPLACED", QStringLiteral("/second"));
    // A second setPath for a key replaces the first entry.
    QCOMPARE(PathHandler::getPath("REPLACED"), QStringLiteral("/second"));
}

void tst_PathHandler::linksOfOneNameShareTheFirstStorage()
{
    using Map = std::map<std::string, int>;
    Map first;
    Map second;
    CrossLibraryLink<Map> a("tst_PathHandler.shared", &first);
    CrossLibraryLink<Map> b("tst_PathHandler.shared", &second);
    (*a)["x"] = 1;
    // The second link of the same name ignores its own map and points at the first link's map, so
    // second stays the only untouched storage.
    QCOMPARE(&*b, &first);
    QCOMPARE(b->at("x"), 1);
    QVERIFY(second.empty());
}

void tst_PathHandler::linkerSharesItsTable()
{
    // A loaded module handed the executable's table sees the executable's objects.
    CrossLibraryLinker executable;
    CrossLibraryLinker::LinkTable moduleTable;
    int executableObject = 0;
    int moduleObject = 0;
    // get returns the object passed in while the name is not yet in the current table.
    QCOMPARE(CrossLibraryLinker::get("tst_PathHandler.linked", &executableObject), &executableObject);
    CrossLibraryLinker::LinkTable* shared = executable.getLinkInfo();

    CrossLibraryLinker module;
    module.link(&moduleTable);
    QCOMPARE(module.getLinkInfo(), &moduleTable);
    // Linked to an empty table of its own, the module registers its own object under the name.
    QCOMPARE(CrossLibraryLinker::get("tst_PathHandler.linked", &moduleObject), &moduleObject);
    module.link(shared);
    // Once linked to the executable's table, the name resolves to the object registered first
    // there, not to moduleObject.
    QCOMPARE(CrossLibraryLinker::get("tst_PathHandler.linked", &moduleObject), &executableObject);
}

QTEST_MAIN(tst_PathHandler)
#include "tst_PathHandler.moc"
