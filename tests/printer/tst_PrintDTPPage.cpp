// The desktop-publishing page as the user meets it, after the save page in the printer tree: the check
// box makes the new profile the family's print profile and the Corel applications' printer profile
// (with a Corel folder in the test's home), unticking clears the print profile, and Next records the
// printer and completes the branch.
#include "DeviceProfileRecordManager.h"
#include "IProfileSDKWrapper.h"
#include "PrintDTPPageView.h"
#include "PrintSavePageView.h"
#include "PrinterBranchData.h"
#include "PrinterPageTree.h"
#include "ProfileFileUtility.h"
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

namespace {

const QString BeforePage = QStringLiteral("MeasureStandIn");
const QString CorelMessage = QStringLiteral(
    "You've made a change to the current printer profile used by Tandrel Dovrela.  You must restart "
    "your Corel software applications for this change to take effect.");

QString corelFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corel/");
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

QTEST_MAIN(tst_PrintDTPPage)
#include "tst_PrintDTPPage.moc"
