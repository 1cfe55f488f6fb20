// The desktop-publishing page as the user meets it, after the save page in the printer tree: the check
// box makes the new profile the family's print profile and the Corel applications' printer profile
// (with a Corel folder in the test's home), unticking clears the print profile, and Next records the
// printer and completes the branch.
#include "AtomicFile.h"
#include "DeviceProfileRecordManager.h"
#include "IProfileSDKWrapper.h"
#include "LogFile.h"
#include "PrintDTPPageView.h"
#include "PrintSavePageView.h"
#include "PrinterBranchData.h"
#include "PrinterPageTree.h"
#include "ProfileFileUtility.h"
#include "ReadOnlyFolder.h"
#include "ShortWrite.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Set in the child that ticks the box on the nearly full disk.
constexpr char SHORT_WRITE_CHILD[] = "TANDREL_DTP_CHILD";

const QString BeforePage = QStringLiteral("MeasureStandIn");
const QString CorelMessage = QStringLiteral(
    "You've made a change to the current printer profile used by Tandrel Dovrela.  You must restart "
    "your Corel software applications for this change to take effect.");

QString corelFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corel/");
}

QString familyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Varnholt/Tandrel.conf");
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSettings& family()
{
    static QSettings store(QStringLiteral("Varnholt"), QStringLiteral("Tandrel"));
    store.sync();
    return store;
}

// Answers every message box with OK and keeps its text.
class MessageWatch : public QObject
{
public:
    MessageWatch()
    {
        mTimer.setInterval(10);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        mTimer.start();
    }
    QStringList texts;

private:
    QTimer mTimer;
};

} // namespace

class tst_PrintDTPPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tickingSetsThePrintProfile_data();
    void tickingSetsThePrintProfile();
    void nextWithoutTickingKeepsTheProofingValues();
    void fullDiskLeavesCorelSettingsAndSaysWhy();
    void partlyChangedCorelSettingsAreToldInOneMessage();
    void unsoundSharedSettingsAreLeftAlone_data();
    void unsoundSharedSettingsAreLeftAlone();

private:
    // Walks from the stand-in through the save page (profile built on the lab's measurements) to the
    // desktop-publishing page.
    void reachThePage(PrinterType type);
    PrintDTPPageView* view() const { return qobject_cast<PrintDTPPageView*>(mWizard->pageOnScreen()); }

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<WizardTestDriver> mWizard;
    std::unique_ptr<PrinterPageTreeFactory> mFactory;
};

void tst_PrintDTPPage::init()
{
    QDir(corelFolder()).removeRecursively();
    family().remove(QStringLiteral("PrintProfile"));
    family().remove(QStringLiteral("PrintProfileColorSpace"));
    mLab = std::make_unique<VirtualLab>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceName = QStringLiteral("Lab Printer");
    mData->paperType = QStringLiteral("Glossy");
    mWizard = std::make_unique<WizardTestDriver>();
}

void tst_PrintDTPPage::cleanup()
{
    // A FIFO left by a failed check would hold the next test's settings reader.
    if (QFileInfo::exists(familyFile()) && !QFileInfo(familyFile()).isFile())
        QFile::remove(familyFile());
    mWizard.reset();
    mFactory.reset();
    mData.reset();
    mLab.reset();
    QDir(corelFolder()).removeRecursively();
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
}

void tst_PrintDTPPage::reachThePage(PrinterType type)
{
    using Position = PrinterPageTreeFactory::Position;
    mData->printerType = type;
    mData->profileFileName = QStringLiteral("Lab Printer_Glossy.icc");
    mFactory = std::make_unique<PrinterPageTreeFactory>(
        mWizard->areas(), QList<Position>{Position::Save, Position::DesktopPublishing},
        QHash<Position, QString>{{Position::SecondChartMeasurement, BeforePage}});
    auto* tree = dynamic_cast<WizardPageLauncher*>(mFactory->buildPrinterBranchLaunchers(*mData));
    QVERIFY(tree);
    QVERIFY(measureBothCharts(*mLab, *mFactory->profiling(), *mData));
    mWizard->start(tree, *mData, PrinterBranch);
    QCOMPARE(mWizard->pageName(), BeforePage);
    QVERIFY(mWizard->next());
    auto* save = qobject_cast<PrintSavePageView*>(mWizard->pageOnScreen());
    QVERIFY(save);
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(save->form().profileSuccessWidget->isVisible(), 120000);
    QVERIFY(mWizard->next());
    QTRY_VERIFY(view());
    QCOMPARE(view()->helpPage(), QStringLiteral("Dovrela.htm"));
    QVERIFY(
        view()->form().lblDTPEnable->text().contains(QStringLiteral("<b><i>Lab Printer_Glossy.icc</i></b>")));
    QVERIFY(!view()->form().chkDTPEnable->isChecked());
}

void tst_PrintDTPPage::tickingSetsThePrintProfile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withCorel");
    QTest::addColumn<QString>("colourSpace");
    QTest::newRow("CMYK, Corel Painter X") << int(PRINTER_CMYK) << true << QStringLiteral("CMYK");
    QTest::newRow("RGB, no Corel") << int(PRINTER_RGB) << false << QStringLiteral("RGB ");
}

void tst_PrintDTPPage::tickingSetsThePrintProfile()
{
    QFETCH(int, type);
    QFETCH(bool, withCorel);
    QFETCH(QString, colourSpace);
    const QString painter = corelFolder() + QStringLiteral("Painter X/10.0/KodakOP.ini");
    if (withCorel) {
        QVERIFY(QDir().mkpath(QFileInfo(painter).absolutePath()));
        QFile file(painter);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Kodak OP]\nCurrentStyle=Proof\n[Style]\nName=Proof\n");
    }
    reachThePage(PrinterType(type));
    const QString description = mFactory->profileLibrary()->getProfileDesc(mData->profilePath);
    QVERIFY(!description.isEmpty());

    MessageWatch messages;
    QTest::mouseClick(view()->form().chkDTPEnable, Qt::LeftButton);
    QVERIFY(view()->form().chkDTPEnable->isChecked());
    QCOMPARE(family().value(QStringLiteral("PrintProfile")).toString(), description);
    QCOMPARE(family().value(QStringLiteral("PrintProfileColorSpace")).toString(), colourSpace);
    if (withCorel) {
        QTRY_COMPARE(messages.texts, QStringList{CorelMessage});
        QSettings painterSettings(painter, QSettings::IniFormat);
        QCOMPARE(painterSettings.value(QStringLiteral("Style/CompPrinterProf")).toString(),
                 QStringLiteral("Lab Printer_Glossy.icc"));
    }

    // Unticking empties the print profile and shows nothing.
    QTest::mouseClick(view()->form().chkDTPEnable, Qt::LeftButton);
    QCOMPARE(family().value(QStringLiteral("PrintProfile")).toString(), QString());
    QCOMPARE(family().value(QStringLiteral("PrintProfileColorSpace")).toString(), QString());
    WizardTestDriver::settle();
    QCOMPARE(messages.texts.size(), withCorel ? 1 : 0);

    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->branchCompletions(), 1);
    QCOMPARE(messages.texts.size(), withCorel ? 1 : 0);
}

void tst_PrintDTPPage::nextWithoutTickingKeepsTheProofingValues()
{
    family().setValue(QStringLiteral("PrintProfile"), QStringLiteral("Earlier.icc"));
    family().setValue(QStringLiteral("PrintProfileColorSpace"), QStringLiteral("CMYK"));
    reachThePage(PRINTER_CMYK);
    DeviceProfileRecordManager::getInstance()->removePrinterProfileRecord(mData->deviceName,
                                                                          mData->paperType);
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->branchCompletions(), 1);
    QCOMPARE(family().value(QStringLiteral("PrintProfile")).toString(), QStringLiteral("Earlier.icc"));
    QCOMPARE(family().value(QStringLiteral("PrintProfileColorSpace")).toString(), QStringLiteral("CMYK"));
    // Next wrote the printer's record once more.
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, mData->deviceName, mData->paperType);
    QCOMPARE(record.profileFileName, QStringLiteral("Lab Printer_Glossy.icc"));
}

void tst_PrintDTPPage::fullDiskLeavesCorelSettingsAndSaysWhy()
{
    // The nearly full disk is made real in a child process, whose writes are cut short at the tick.
    if (!qEnvironmentVariableIsSet(SHORT_WRITE_CHILD)) {
        QCOMPARE(ShortWrite::runThisTest(SHORT_WRITE_CHILD, QStringLiteral("1"), ShortWrite::NoLimit, 600000),
                 0);
        return;
    }
    const QString painter = corelFolder() + QStringLiteral("Painter X/10.0/KodakOP.ini");
    // Larger than the limit once written; the logs stay below it.
    QByteArray before("[Kodak OP]\nCurrentStyle=Proof\n[Style]\nName=Proof\nArrowStates=FFFFF\n[Padding]\n");
    // Few long lines: the settings reader looks a key up line by line, slow under the sanitizers.
    const QByteArray kept = "kept as it was " + QByteArray(200, 'k');
    for (int line = 0; line < 2000; ++line)
        before += "Line" + QByteArray::number(line) + "=" + kept + "\n";
    QVERIFY(QDir().mkpath(QFileInfo(painter).absolutePath()));
    {
        QFile file(painter);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    reachThePage(PRINTER_CMYK);
    const int logged = int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), painter).size());

    MessageWatch messages;
    {
        const qint64 limit = fileSizeLimitAboveLogs();
        QVERIFY(limit < before.size());
        ShortWrite::Limit shortWrites(limit);
        QTest::mouseClick(view()->form().chkDTPEnable, Qt::LeftButton);
    }
    // No restart message: nothing was changed, and the page says which file and why.
    QTRY_COMPARE(
        messages.texts,
        QStringList{QStringLiteral("Your Corel settings were not changed because the disk is full: %1 "
                                   "was left as it was. Make room on the disk, then tick the box again.")
                        .arg(painter)});
    QCOMPARE(contents(painter), before);
    QCOMPARE(QDir(QFileInfo(painter).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"KodakOP.ini"});
    QCOMPARE(int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), painter).size()), logged + 1);
}

// Painter X's folder takes the new settings, CorelDRAW's folder takes no files: one message says what was
// changed (restart that application) and what was not, and why.
void tst_PrintDTPPage::partlyChangedCorelSettingsAreToldInOneMessage()
{
    const QString painter = corelFolder() + QStringLiteral("Painter X/10.0/KodakOP.ini");
    const QString draw = corelFolder() + QStringLiteral("CorelDRAW Graphics Suite X4/");
    const QString colour = draw + QStringLiteral("User Config/Color.ini");
    const QString data = QStringLiteral(TANDREL_TEST_DATA_DIR "/corel/");
    QVERIFY(QDir().mkpath(QFileInfo(painter).absolutePath()));
    QVERIFY(QDir().mkpath(QFileInfo(colour).absolutePath()));
    QVERIFY(QDir().mkpath(draw + QStringLiteral("User Workspace/CorelDRAW/Default")));
    {
        QFile file(painter);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Kodak OP]\nCurrentStyle=Proof\n[Style]\nName=Proof\n");
    }
    QVERIFY(QFile::copy(data + QStringLiteral("Color-before.ini"), colour));
    QVERIFY(QFile::copy(data + QStringLiteral("CorelDraw-style1.ini"),
                        draw + QStringLiteral("User Workspace/CorelDRAW/Default/CorelDraw.ini")));
    const QByteArray colourBefore = contents(colour);
    reachThePage(PRINTER_CMYK);

    MessageWatch messages;
    {
        ReadOnlyFolder userConfig(QFileInfo(colour).absolutePath());
        if (!userConfig.holds())
            QSKIP("this system lets the test write into a read-only folder");
        QTest::mouseClick(view()->form().chkDTPEnable, Qt::LeftButton);
        QTRY_COMPARE(messages.texts.size(), 1);
    }
    QCOMPARE(
        messages.texts.first(),
        QStringLiteral("You've made a change to the current printer profile used by Tandrel Dovrela in Corel "
                       "Painter X.  You must restart Corel Painter X for this change to take effect.\n\n"
                       "Your CorelDRAW Graphics Suite X4 settings were not changed because %1 may not be "
                       "written.")
            .arg(colour));
    WizardTestDriver::settle();
    QCOMPARE(messages.texts.size(), 1);
    QSettings painterSettings(painter, QSettings::IniFormat);
    QCOMPARE(painterSettings.value(QStringLiteral("Style/CompPrinterProf")).toString(),
             QStringLiteral("Lab Printer_Glossy.icc"));
    QCOMPARE(contents(colour), colourBefore);
}

void tst_PrintDTPPage::unsoundSharedSettingsAreLeftAlone_data()
{
    QTest::addColumn<QByteArray>("shared");
    QTest::addColumn<bool>("keptAside");
    // Qt's reader takes everything after the open quote as one value, the sibling's group included.
    QTest::newRow("unterminated quote")
        << QByteArray("[General]\nbroken=\"oops\nPrintProfile=Old\n[Sibling]\nsiblingKey=kept\n") << true;
    QTest::newRow("quote in a group header")
        << QByteArray("[General]\nPrintProfile=Old\n[Oth\"er]\nx=1\n[Sibling]\nsiblingKey=kept\n") << true;
    // Qt's reader takes an escaped quote as text: the quote after it opens a value that swallows the group.
    QTest::newRow("escaped quote")
        << QByteArray("[General]\nNote=27\\\" screen\"\nPrintProfile=Old\n[Sibling]\nsiblingKey=kept\n")
        << true;
    // The line end is escaped: the group header becomes part of the value.
    QTest::newRow("backslash at the end of a line")
        << QByteArray("[General]\nPrintProfile=Old\nPath=C:\\\n[Sibling]\nsiblingKey=kept\n") << true;
    // Qt's reader takes only ";" for a comment: a sibling's "#" line is a format error to it.
    QTest::newRow("hash comment")
        << QByteArray("# Written by hand\n[General]\nPrintProfile=Old\n[Sibling]\nsiblingKey=kept\n") << true;
    // A FIFO held the reader until a writer came.
    QTest::newRow("FIFO") << QByteArray() << false;
}

void tst_PrintDTPPage::unsoundSharedSettingsAreLeftAlone()
{
    QFETCH(QByteArray, shared);
    QFETCH(bool, keptAside);
    reachThePage(PRINTER_CMYK);
    const QString file = familyFile();
    QDir folder = QFileInfo(file).dir();
    QVERIFY(QFile::remove(file) || !QFileInfo::exists(file));
    if (shared.isEmpty()) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        QFile store(file);
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(shared);
    }
    const int logged = int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), file).size());

    MessageWatch messages;
    QTest::mouseClick(view()->form().chkDTPEnable, Qt::LeftButton);
    QVERIFY(view()->form().chkDTPEnable->isChecked());
    WizardTestDriver::settle();
    // Unchanged, with a copy kept of what could not be read whole, and the log says why.
    const QStringList kept = folder.entryList({QStringLiteral("Tandrel.conf.unreadable-*")});
    QCOMPARE(kept.size(), keptAside ? 1 : 0);
    if (shared.isEmpty()) {
        QVERIFY(!QFileInfo(file).isFile());
        QVERIFY(QFileInfo::exists(file));
    } else {
        QCOMPARE(contents(file), shared);
        QCOMPARE(contents(folder.filePath(kept.first())), shared);
    }
    // Once for each value the page would have written.
    QVERIFY(int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), file).size()) > logged);
    for (const QString& copy : kept)
        QVERIFY(folder.remove(copy));
    QVERIFY(QFile::remove(file));
}

QTEST_MAIN(tst_PrintDTPPage)
#include "tst_PrintDTPPage.moc"
