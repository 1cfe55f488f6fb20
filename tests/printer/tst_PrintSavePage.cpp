// The printer save page as the user meets it, in the printer branch's tree in the main window: both
// charts measured on the virtual lab's printer, the two-pass profile built on the page's worker, the
// printer + paper record, name rules, an existing profile never replaced without asking, the failure
// path, the demonstration path and the wait for the worker when the page hides.
#include "LogFile.h"
#include "ModalAnswer.h"
#include "ProfileNotSaved.h"
#include "ShortWrite.h"

#include "AtomicFile.h"
#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DeviceProfileRecordManager.h"
#include "IProfileCreateThread.h"
#include "IProfileCreation.h"
#include "PrintSavePageModel.h"
#include "PrintSavePagePresenter.h"
#include "PrintSavePageView.h"
#include "PrinterBranchData.h"
#include "PrinterPageTree.h"
#include "ProfileCreateThread.h"
#include "ProfileFileUtility.h"
#include "ProfileUtility.h"
#include "TestPages.h"
#include "VirtualLab.h"
#include "WizardLauncherFactory.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Names of the pages on either side of the save page, and the name the save page reports. Tests
// compare mWizard->pageName() with them to tell where the wizard stands.
const QString BeforePage = QStringLiteral("MeasureStandIn");
const QString SavePage = QStringLiteral("PrintSavePage");
const QString AfterPage = QStringLiteral("AfterStandIn");

// A profile worker that builds nothing: it answers when the test says so.
class ScriptedWorker : public QObject, public IProfileCreateThread
{
    Q_OBJECT

public:
    // With nothing ever running, there is nothing for a hiding page to wait on.
    void waitForThreadStop() override {}
    void startCreateProfileThread(PrinterType, QList<PatchInfo>, QString const&) override {}
    // Records the profile path of each build request. Tests read one entry per Save that reached
    // the worker and compare it with the full expected path.
    void startCreateOptimizedProfileThread(PrinterBranchData& data) override { starts << data.profilePath; }
    void startCreateDisplayProfileThread(DisplayBranchData&) override {}
    // Emits the completion signal a real worker would send, so the test decides when a build ends
    // and whether it succeeded.
    void finish(bool ok) { emit sgProfileCreationComplete(ok); }

    // Cleared in init, because QtTest runs every test function on one object and this member would
    // otherwise carry over.
    QStringList starts;

signals:
    void sgProfileCreationComplete(bool ok);
};

// A profile build that waits for the test's word.
class GatedCreation : public IProfileCreation
{
public:
    // Only the optimized CMYK build is gated; the other builds fail at once.
    bool createCMYKProfile(QList<PatchInfo>, QString const&) override { return false; }
    bool createRGBProfile(QList<PatchInfo>, QString const&) override { return false; }
    bool createOptimizedCMYKProfile(QList<PatchInfo>, QList<PatchInfo>, QString const&) override
    {
        // Released before blocking, so the test thread can wait on entered to learn that the build
        // thread is inside.
        entered.release();
        gate.acquire();
        // Counted only after the gate opens, so a count of 1 means the build has finished, not
        // just started.
        ++builds;
        return true;
    }
    bool createOptimizedRGBProfile(QList<PatchInfo>, QList<PatchInfo>, QString const&) override
    {
        return false;
    }

    // Both semaphores start at zero: acquire blocks until the other thread releases.
    QSemaphore entered;
    QSemaphore gate;
    // Atomic because the build thread increments it and the test thread reads it.
    QAtomicInt builds = 0;
};

// Returns an empty array when the file cannot be opened, so a missing file never matches expected
// non-empty contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PrintSavePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsTheTwoPassProfileAndRecordsIt_data();
    void buildsTheTwoPassProfileAndRecordsIt();
    void profileName_data();
    void profileName();
    void existingProfileIsNeverReplacedSilently();
    void failedBuildAllowsRetry();
    void profileThatCannotBeSavedSaysWhy_data();
    void profileThatCannotBeSavedSaysWhy();
    void skippedGenerationRecordsAtOnce();
    void newNameAfterSuccessAsksForAnotherBuild();
    void hidingWaitsForTheWorker();

private:
    // The tree of the program's builder; the save page is shown after the stand-in.
    void buildTree();
    // The save page over a given worker, in a tree of stand-ins.
    void buildScripted(IProfileCreateThread& worker);
    void showSave();
    // Types the name and presses Save, answering the questions that come up (Yes or No in turn).
    QStringList save(const QString& name, const QList<bool>& answers = {});
    PrintSavePageView* saveView() const { return qobject_cast<PrintSavePageView*>(mWizard->pageOnScreen()); }
    const Ui_PrintSavePage& form() const { return saveView()->form(); }
    bool backEnabled() const { return mWizard->footer()->previousButton()->isEnabled(); }
    bool nextEnabled() const { return mWizard->footer()->nextButton()->isEnabled(); }

    std::unique_ptr<VirtualLab> mLab;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<WizardTestDriver> mWizard;
    std::unique_ptr<PrinterPageTreeFactory> mFactory;
    ScriptedWorker mScripted;
};

void tst_PrintSavePage::init()
{
    // The skip setting is removed so that no leftover value, such as the one
    // skippedGenerationRecordsAtOnce sets, makes the page record without building.
    QSettings().remove(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY));
    mScripted.starts.clear();
    // The Lab Printer / Glossy record is removed so that checks expecting DEVICE_TYPE_NOT_FOUND
    // start from no record.
    DeviceProfileRecordManager::getInstance()->removePrinterProfileRecord(QStringLiteral("Lab Printer"),
                                                                          QStringLiteral("Glossy"));
    mLab = std::make_unique<VirtualLab>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceName = QStringLiteral("Lab Printer");
    mData->paperType = QStringLiteral("Glossy");
    mData->printerType = PRINTER_CMYK;
    // The default name and path the page offers; the first test expects the name field to show
    // exactly this name.
    mData->profileFileName = QStringLiteral("Lab Printer_Glossy.icc");
    mData->profilePath = ProfileFileUtility::getProfileBasePath() + mData->profileFileName;
    mWizard = std::make_unique<WizardTestDriver>();
}

void tst_PrintSavePage::cleanup()
{
    // The wizard is released first, ahead of the factory and the data it was started with.
    mWizard.reset();
    mFactory.reset();
    mData.reset();
    mLab.reset();
    // A profile folder replaced by a link is taken away before anything is removed below it.
    unlinkProfileFolder();
    // Removing the whole folder means each test starts with no profiles, so a file exists only if
    // the test wrote it.
    QDir(ProfileFileUtility::getProfileBasePath()).removeRecursively();
    // Removed again so the value set by skippedGenerationRecordsAtOnce cannot reach the next run.
    QSettings().remove(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY));
}

void tst_PrintSavePage::buildTree()
{
    using Position = PrinterPageTreeFactory::Position;
    mFactory = std::make_unique<PrinterPageTreeFactory>(
        mWizard->areas(), QList<Position>{Position::Save},
        QHash<Position, QString>{{Position::SecondChartMeasurement, BeforePage},
                                 {Position::DesktopPublishing, AfterPage}});
    // If the root is not a WizardPageLauncher the cast gives null and QVERIFY stops here.
    auto* tree = dynamic_cast<WizardPageLauncher*>(mFactory->buildPrinterBranchLaunchers(*mData));
    QVERIFY(tree);
    mWizard->start(tree, *mData, PrinterBranch);
    QCOMPARE(mWizard->pageName(), BeforePage);
}

void tst_PrintSavePage::buildScripted(IProfileCreateThread& worker)
{
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    // Builds the same three pages by hand, so the save model is given the caller's worker instead
    // of the factory's.
    WizardPageLauncher* root = makeBranchRoot(areas, *mData);
    root->addChildAfter(makeTestPage(areas, *mData, QStringLiteral("Measure"), BeforePage).node);
    auto* base = new BaseWizardPageModel(*mData);
    auto* view = new PrintSavePageView(areas);
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = new PrintSavePageModel(base, *mData, worker, BrondoSettings::getInstance(),
                                         *DeviceProfileRecordManager::getInstance(), false);
    auto* presenter = new PrintSavePagePresenter(model, view);
    auto* node = new WizardPageLauncher(presenter, model, view, *mData);
    // The base model and base presenter are not passed to the launcher's constructor, so they are
    // handed to keepWithPage to stay with the page.
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    root->addChildAfter(node);
    root->addChildAfter(makeTestPage(areas, *mData, QStringLiteral("After"), AfterPage).node);
    mWizard->start(root, *mData, PrinterBranch);
    QCOMPARE(mWizard->pageName(), BeforePage);
}

void tst_PrintSavePage::showSave()
{
    QVERIFY(mWizard->next());
    // Lets pending events run before the page name is checked.
    WizardTestDriver::settle();
    QCOMPARE(mWizard->pageName(), SavePage);
}

QStringList tst_PrintSavePage::save(const QString& name, const QList<bool>& answers)
{
    QStringList questions;
    QList<bool> pending = answers;
    // Pressing Save can open a modal question that runs its own event loop. This timer still fires
    // inside that loop and answers whatever box is active.
    auto* poll = new QTimer;
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [&questions, &pending] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        questions << box->text();
        // Once the given answers run out, No is clicked. An unexpected question therefore cancels
        // rather than overwrites, and it still shows up in the returned list.
        const bool yes = pending.isEmpty() ? false : pending.takeFirst();
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    poll->start();
    QLineEdit* field = form().txtProfileName;
    // A disabled field, as after a failed build, keeps its text. When the text already equals the
    // name, nothing is typed.
    if (field->isEnabled() && field->text() != name) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, name);
    }
    // Save is clicked only when enabled. Otherwise nothing happens and the returned list is empty.
    if (form().btnSave->isEnabled())
        QTest::mouseClick(form().btnSave, Qt::LeftButton);
    // The timer is deleted before the locals its lambda refers to go out of scope.
    delete poll;
    return questions;
}

void tst_PrintSavePage::buildsTheTwoPassProfileAndRecordsIt_data()
{
    // The printer type travels as an int and is cast back to PrinterType in the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("spotMode");
    QTest::addColumn<QString>("intro");
    // Compared exactly with the stored settings value, trailing space included.
    QTest::addColumn<QString>("colourSpace");
    QTest::newRow("CMYK") << int(PRINTER_CMYK) << false
                          << QStringLiteral(
                                 "Tandrel has collected all the necessary information to build your "
                                 "new printer profile.")
                          << QStringLiteral("CMYK");
    QTest::newRow("RGB, spot colours")
        << int(PRINTER_RGB) << true
        << QStringLiteral(
               "Tandrel has collected all the necessary information to optimize your printer profile.")
        << QStringLiteral("RGB ");
}

void tst_PrintSavePage::buildsTheTwoPassProfileAndRecordsIt()
{
    QFETCH(int, type);
    QFETCH(bool, spotMode);
    QFETCH(QString, intro);
    QFETCH(QString, colourSpace);
    const bool cmyk = type == PRINTER_CMYK;
    // Set before buildTree so that the tree and the page are built for this printer type and spot
    // mode.
    mData->printerType = PrinterType(type);
    mData->spotMode = spotMode;
    buildTree();
    // Both passes measured on the lab's printer, the second chart computed from the first.
    QVERIFY(measureBothCharts(*mLab, *mFactory->profiling(), *mData));
    showSave();
    QCOMPARE(form().lblCustomInfo->text(), intro);
    QCOMPARE(form().txtProfileName->text(), QStringLiteral("Lab Printer_Glossy.icc"));
    QCOMPARE(saveView()->helpPage(), QStringLiteral("Save_Printer_Profile.htm"));
    QVERIFY(backEnabled());
    QVERIFY(!nextEnabled());
    QVERIFY(!form().progressBarWidget->isVisible());
    QVERIFY(!form().profileSuccessWidget->isVisible());

    // Taken a second early so the >= check below still holds if the stored date drops sub-second
    // precision.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The name equals the field's text, so save() only clicks. No question comes up because
    // cleanup left no file under that name.
    QCOMPARE(save(QStringLiteral("Lab Printer_Glossy.icc")).size(), 0);
    QVERIFY(form().progressBarWidget->isVisible());
    QVERIFY(!form().btnSave->isEnabled());
    QVERIFY(!form().txtProfileName->isEnabled());
    QVERIFY(!backEnabled());
    QVERIFY(!nextEnabled());

    // A real two-pass build runs here, allowed up to two minutes.
    QTRY_VERIFY_WITH_TIMEOUT(form().profileSuccessWidget->isVisible(), 120000);
    QVERIFY(!form().progressBarWidget->isVisible());
    // Back stays off after success; only Next leads on.
    QVERIFY(!backEnabled());
    QVERIFY(nextEnabled());
    const QString path = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Printer_Glossy.icc");
    QCOMPARE(mData->profilePath, path);
    QVERIFY(QFile::exists(path));
    QVERIFY(mData->profileCreationDate >= before);

    // The record of printer and paper names the profile.
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, QStringLiteral("Lab Printer"), QStringLiteral("Glossy"));
    QCOMPARE(record.profileFileName, QStringLiteral("Lab Printer_Glossy.icc"));
    QVERIFY(record.profileOptimized);
    // The colour space is stored in the settings under the device and paper names.
    QSettings store;
    QCOMPARE(store.value(QStringLiteral("Devices/Printers/Lab Printer/Glossy/PrinterType")).toString(),
             colourSpace);

    // The profile reproduces the lab's printer on the chart's own colours.
    ColorTransform transform;
    double sum = 0;
    const QList<PatchInfo>& chart = mData->firstChartPatches;
    for (const PatchInfo& patch : chart) {
        const PatchMeasurementData lab = cmyk ? transform.convertCMYK2Lab_WithProfile(patch.color, path)
                                              : transform.convertRGB2Lab_WithProfile(patch.color, path);
        sum += std::hypot(lab.L - patch.measuredColor.L, lab.a - patch.measuredColor.a,
                          lab.b - patch.measuredColor.b);
    }
    // On failure the mean distance is printed.
    QVERIFY2(sum / chart.size() < 3.0, qPrintable(QString::number(sum / chart.size())));

    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), AfterPage);
}

void tst_PrintSavePage::profileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Each row pairs a typed name with the stored file name. The rows show the upper-case ICM
    // extension becoming icm and an entry with no extension gaining .icc. They also show ':' and
    // '/' removed and outer blanks trimmed, so "Desk/Left:2" becomes "DeskLeft2" plus ".icc".
    QTest::newRow("upper-case ICM") << QStringLiteral("Studio.ICM") << QStringLiteral("Studio.icm");
    QTest::newRow("colon and slash") << QStringLiteral("Desk/Left:2") << QStringLiteral("DeskLeft2.icc");
    QTest::newRow("no extension") << QStringLiteral("Matte Paper") << QStringLiteral("Matte Paper.icc");
    QTest::newRow("blanks around") << QStringLiteral("  Fine Art  ") << QStringLiteral("Fine Art.icc");
    // Removing every character leaves an empty base, so only the added extension remains.
    QTest::newRow("only removed characters") << QStringLiteral("::") << QStringLiteral(".icc");
    // With the slashes gone and the dots kept, the name cannot leave the profile folder:
    // "../../planted.icc" becomes "....planted.icc".
    QTest::newRow("path") << QStringLiteral("../../planted.icc") << QStringLiteral("....planted.icc");
}

void tst_PrintSavePage::profileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    buildScripted(mScripted);
    showSave();
    // An empty name: Save is off and the hint shows.
    form().txtProfileName->clear();
    QVERIFY(!form().btnSave->isEnabled());
    QVERIFY(form().lblErrorMsg->isVisible());

    // No file exists under the cleaned name, so no question is asked.
    QCOMPARE(save(typed).size(), 0);
    QCOMPARE(mData->profileFileName, stored);
    // Exactly one build, started with the full path of the cleaned name.
    QCOMPARE(mScripted.starts, QStringList{ProfileFileUtility::getProfileBasePath() + stored});
    QVERIFY(!form().lblErrorMsg->isVisible());
}

void tst_PrintSavePage::existingProfileIsNeverReplacedSilently()
{
    buildScripted(mScripted);
    showSave();
    const QString existing = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Studio.icc");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own profile");
    }
    // No: nothing is built, the file stays and the name can be changed.
    QStringList asked = save(QStringLiteral("Studio.icc"), {false});
    QCOMPARE(asked, QStringList{QStringLiteral("<Studio.icc> already exists. Overwrite?")});
    QVERIFY(mScripted.starts.isEmpty());
    QCOMPARE(contents(existing), QByteArray("the user's own profile"));
    // After No, the name can still be edited and Save pressed again.
    QVERIFY(form().txtProfileName->isEnabled());
    QVERIFY(form().btnSave->isEnabled());
    QVERIFY(!form().progressBarWidget->isVisible());

    // Yes: the build goes ahead under the name.
    asked = save(QStringLiteral("Studio.icc"), {true});
    QCOMPARE(asked.size(), 1);
    // One start in all, since the No above started none.
    QCOMPARE(mScripted.starts, QStringList{existing});
}

void tst_PrintSavePage::failedBuildAllowsRetry()
{
    buildScripted(mScripted);
    showSave();
    // The scripted worker builds nothing until finish is called.
    save(QStringLiteral("Retry.icc"));
    QCOMPARE(mScripted.starts.size(), 1);
    mScripted.finish(false);
    // Waits, because the page may react only once control returns to the event loop.
    QTRY_VERIFY(form().lblCalculatingProfileMessage->isVisible());
    QCOMPARE(form().lblCalculatingProfileMessage->text(),
             QStringLiteral("Error encountered while calculating the profile."));
    QVERIFY(!form().progressBarWidget->isVisible());
    QVERIFY(form().btnSave->isEnabled());
    // The name field stays off after a failure, so Save can only retry the same name.
    QVERIFY(!form().txtProfileName->isEnabled());
    QVERIFY(backEnabled());
    QVERIFY(!nextEnabled());
    // Nothing was recorded.
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, mData->deviceName, mData->paperType);
    // DEVICE_TYPE_NOT_FOUND is what the manager returns when no record exists.
    QCOMPARE(record.deviceType, DEVICE_TYPE_NOT_FOUND);

    // Save again tries the same name.
    QTest::mouseClick(form().btnSave, Qt::LeftButton);
    QCOMPARE(mScripted.starts.size(), 2);
    QCOMPARE(mScripted.starts.at(1), mScripted.starts.at(0));
    // Starting again hides the earlier error message.
    QVERIFY(!form().lblCalculatingProfileMessage->isVisible());
    mScripted.finish(true);
    QTRY_VERIFY(form().profileSuccessWidget->isVisible());
    QVERIFY(nextEnabled());
}

void tst_PrintSavePage::profileThatCannotBeSavedSaysWhy_data()
{
    // Rows come from a shared helper with the columns condition, message and logged.
    addProfileNotSavedRows();
}

void tst_PrintSavePage::profileThatCannotBeSavedSaysWhy()
{
    QFETCH(QString, condition);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // The nearly full disk is made real in a child process, whose writes are cut short at the save.
    if (condition == QLatin1String("full") && !qEnvironmentVariableIsSet(SHORT_WRITE_CHILD)) {
        QCOMPARE(ShortWrite::runThisTest(SHORT_WRITE_CHILD, QStringLiteral("1"), ShortWrite::NoLimit, 600000),
                 0);
        return;
    }
    // Declared empty here so it can be set only after the log count and dropped before the checks.
    std::unique_ptr<ShortWrite::Limit> shortWrites;
    buildTree();
    QVERIFY(measureBothCharts(*mLab, *mFactory->profiling(), *mData));
    showSave();
    const QString path = ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Printer_Glossy.icc");
    const QByteArray earlier("an earlier profile");
    if (condition == QLatin1String("full")) {
        // The profile folder is made, and an earlier profile under the default name is written
        // into it.
        QVERIFY(QDir().mkpath(profileFolderLink()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
    } else {
        // Asking for the folder makes it: its name is taken before it is removed.
        const QString folder = profileFolderLink();
        QDir(folder).removeRecursively();
        QVERIFY2(::symlink("/sys", QFile::encodeName(folder).constData()) == 0,
                 qPrintable(folder + QLatin1Char(' ') + QString::fromLocal8Bit(strerror(errno))));
    }
    // Lines are counted first, so the check below looks for exactly one new line.
    const int before = int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), logged).size());
    if (condition == QLatin1String("full"))
        shortWrites = std::make_unique<ShortWrite::Limit>(fileSizeLimitAboveLogs());

    // Yes answers the overwrite question about the earlier profile in the "full" case.
    save(QStringLiteral("Lab Printer_Glossy.icc"), {true});
    QTRY_VERIFY_WITH_TIMEOUT(form().lblCalculatingProfileMessage->isVisible(), 120000);
    // The write limit and the link go before the checks, so the assertions and cleanup run with
    // normal writes.
    shortWrites.reset();
    unlinkProfileFolder();
    QCOMPARE(form().lblCalculatingProfileMessage->text(), message);
    QCOMPARE(int(logLinesContaining(QStringLiteral("DisplayLogger.txt"), logged).size()), before + 1);
    QVERIFY(form().btnSave->isEnabled());
    QVERIFY(!nextEnabled());
    // The earlier profile is left as it was; nothing was recorded.
    if (condition == QLatin1String("full")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        // Only the earlier profile remains, hidden files included, so no partial file was left
        // beside it.
        QCOMPARE(QDir(profileFolderLink()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Lab Printer_Glossy.icc"});
    }
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, mData->deviceName, mData->paperType);
    QCOMPARE(record.deviceType, DEVICE_TYPE_NOT_FOUND);
}

void tst_PrintSavePage::skippedGenerationRecordsAtOnce()
{
    // Set before the page is built, so showing the page records the profile at once.
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SKIP_DATA_GENERATION_KEY), true);
    buildScripted(mScripted);
    showSave();
    QVERIFY(form().profileSuccessWidget->isVisible());
    QVERIFY(nextEnabled());
    QVERIFY(mScripted.starts.isEmpty());
    const DeviceProfileRecord record = DeviceProfileRecordManager::getInstance()->getDeviceProfileRecord(
        DEVICE_TYPE_PRINTER, mData->deviceName, mData->paperType);
    // The record uses the default file name from init.
    QCOMPARE(record.profileFileName, mData->profileFileName);
}

void tst_PrintSavePage::newNameAfterSuccessAsksForAnotherBuild()
{
    buildScripted(mScripted);
    showSave();
    // Uses a name different from the default, which the later check on the Matte name relies on.
    save(QStringLiteral("First.icc"));
    mScripted.finish(true);
    QTRY_VERIFY(nextEnabled());
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), AfterPage);
    // Back with the same name: Back and Next at once.
    QVERIFY(mWizard->back());
    QTRY_COMPARE(mWizard->pageName(), SavePage);
    QVERIFY(backEnabled());
    QVERIFY(nextEnabled());

    // The setup page made another name: Save again, Back and Next off until it succeeds.
    QVERIFY(mWizard->next());
    QTRY_COMPARE(mWizard->pageName(), AfterPage);
    // Changed while the save page is away, as a setup page would do. On return the page shows the
    // new name and needs another build.
    mData->profileFileName = QStringLiteral("Lab Printer_Matte.icc");
    QVERIFY(mWizard->back());
    QTRY_COMPARE(mWizard->pageName(), SavePage);
    QCOMPARE(form().txtProfileName->text(), QStringLiteral("Lab Printer_Matte.icc"));
    QVERIFY(form().btnSave->isEnabled());
    QVERIFY(!backEnabled());
    QVERIFY(!nextEnabled());
    QTest::mouseClick(form().btnSave, Qt::LeftButton);
    // The newest start uses the full path of the new name.
    QCOMPARE(mScripted.starts.last(),
             ProfileFileUtility::getProfileBasePath() + QStringLiteral("Lab Printer_Matte.icc"));
    mScripted.finish(true);
    QTRY_VERIFY(nextEnabled());
}

void tst_PrintSavePage::hidingWaitsForTheWorker()
{
    GatedCreation creation;
    // A real worker thread over the gated build, so hiding the page has a running thread to wait
    // for.
    ProfileCreateThread worker(&creation, nullptr);
    buildScripted(worker);
    showSave();
    save(QStringLiteral("Gated.icc"));
    // Waits up to ten seconds for the build thread to reach the gate.
    QVERIFY(creation.entered.tryAcquire(1, 10000));
    // The build ends on another thread once the page is being hidden; hiding returns only after it.
    QAtomicInt hiding(0);
    // The opener spins until hiding is set, then opens the gate, so the build ends only after the
    // test thread has begun hiding.
    std::unique_ptr<QThread> opener(QThread::create([&creation, &hiding] {
        while (!hiding.loadAcquire())
            QThread::yieldCurrentThread();
        creation.gate.release();
    }));
    opener->start();
    hiding.storeRelease(1);
    saveView()->hide();
    // A count of 1 right after hide() returns shows the build finished before hiding did.
    QCOMPARE(creation.builds.loadRelaxed(), 1);
    QVERIFY(!worker.isRunning());
    // The opener is joined before the locals it captured are destroyed.
    opener->wait();
    // The page built over this local worker is released before the worker and the gated build go
    // out of scope.
    mWizard.reset();
}

// Creates the application object and runs each private slot as a test, calling init before and
// cleanup after every one.
QTEST_MAIN(tst_PrintSavePage)
#include "tst_PrintSavePage.moc"
