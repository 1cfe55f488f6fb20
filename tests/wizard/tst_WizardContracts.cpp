/*
 * Qt Test cases that pin down the contracts of the wizard's building blocks. They cover the
 * defaults and reset rules of the branch data, and the step text and signal order of the page
 * model. They check that the presenter joins a view's signals to the model and the model's answers
 * back to the view's setters. They also cover which fields take part in comparing component areas,
 * and the error logged when the help widget is asked for too early. RecordingView turns the
 * presenter's setter calls into strings so a test can compare both content and order.
 */
#include "BaseLauncherView.h"
#include "BaseWizardBranchData.h"
#include "BaseWizardPageComponentAreas.h"
#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "FileUtility.h"
#include "IWizardPageView.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// A view that records what its presenter hands it.
class RecordingView : public QWidget, public IWizardPageView
{
    Q_OBJECT

public:
    // Emits rather than records, so calling it starts the presenter's path that makes the model
    // push device name and step text back through the setters below.
    void showPage(PageAction action) override { emit sgPageShown(action); }
    void setDeviceName(const QString& name) override { calls << QStringLiteral("device:") + name; }
    void setStepNumberText(const QString& text) override { calls << QStringLiteral("step:") + text; }
    void hidePage() override { calls << QStringLiteral("hide"); }

    // Filled in call order with entries such as "device:<name>", "step:<text>" and "hide"; tests
    // clear it between phases.
    QStringList calls;

signals:
    void sgPageShown(PageAction pageAction);
    void sgPageHiding();
    // The tests emit these two directly to act as footer clicks.
    void sgPreviousPageClicked();
    void sgNextPageClicked();
};

} // namespace

class tst_WizardContracts : public QObject
{
    Q_OBJECT

private slots:
    // Defaults: selected is true, the other flags are false and deviceSupported is -1. Reset
    // clears the per-run fields and keeps the branch identity: branchName, profileCreationDate and
    // deviceSupported survive. Steps and reminder go to -1, strings are emptied, and selected,
    // firstBranch and lastBranch come out as they went in.
    void branchDataStartsAndResets()
    {
        BaseWizardBranchData data;
        QVERIFY(data.selected);
        QVERIFY(!data.branchActive);
        QVERIFY(!data.firstBranch && !data.lastBranch);
        QCOMPARE(data.deviceSupported, -1);

        data.selected = false;
        data.firstBranch = true;
        data.lastBranch = true;
        data.branchName = QStringLiteral("Profile My Display");
        data.branchActive = true;
        data.stepIndex = 0;
        data.stepCount = 0;
        data.reminderDays = 14;
        data.deviceName = QStringLiteral("Lab Display");
        data.profileFileName = QStringLiteral("a.icc");
        data.profilePath = QStringLiteral("/x/a.icc");
        data.deviceSupported = 2;
        const QDateTime made = QDateTime::currentDateTime();
        data.profileCreationDate = made;

        BaseWizardBranchData copy = data;
        copy.reset();
        QVERIFY(!copy.selected && copy.firstBranch && copy.lastBranch);
        QCOMPARE(copy.branchName, QStringLiteral("Profile My Display"));
        QVERIFY(!copy.branchActive);
        QCOMPARE(copy.stepIndex, -1);
        QCOMPARE(copy.stepCount, -1);
        QCOMPARE(copy.reminderDays, -1);
        QVERIFY(copy.deviceName.isEmpty() && copy.profileFileName.isEmpty() && copy.profilePath.isEmpty());
        QCOMPARE(copy.profileCreationDate, made);
        QCOMPARE(copy.deviceSupported, 2);
        // The copy is independent of its source.
        QCOMPARE(data.deviceName, QStringLiteral("Lab Display"));
    }

    // The model reads the data it was built on live, so edits made after construction show up in
    // the text. The numbers are printed raw: unset is "Step -1/-1" and index 0 prints as 0. A
    // fresh model agrees to show its page in both directions.
    void stepTextCarriesTheNumbers()
    {
        BaseWizardBranchData data;
        BaseWizardPageModel model(data);
        QCOMPARE(model.getStepNumberText(), QStringLiteral("Step -1/-1"));
        data.stepIndex = 0;
        data.stepCount = 0;
        QCOMPARE(model.getStepNumberText(), QStringLiteral("Step 0/0"));
        QVERIFY(model.shouldShowPage(PageNext));
        QVERIFY(model.shouldShowPage(PagePrevious));
    }

    void nextAndBackHideBeforeCompleting_data()
    {
        QTest::addColumn<bool>("next");
        // The expected PageAction is stored as an int.
        QTest::addColumn<int>("completion");
        QTest::newRow("next") << true << int(PageNext);
        QTest::newRow("back") << false << int(PagePrevious);
    }

    // Both slots run directly in this thread, so the list holds the emission order: hide first,
    // then completion with PageNext for the Next row or PagePrevious for the Back row.
    void nextAndBackHideBeforeCompleting()
    {
        QFETCH(bool, next);
        QFETCH(int, completion);
        BaseWizardBranchData data;
        BaseWizardPageModel model(data);
        QStringList order;
        connect(&model, &BaseWizardPageModel::sgHidePage, this, [&] { order << QStringLiteral("hide"); });
        connect(&model, &BaseWizardPageModel::sgPageCompleted, this,
                [&](PageAction action) { order << QStringLiteral("done:%1").arg(int(action)); });
        if (next)
            model.onNextPageClicked();
        else
            model.onPreviousPageClicked();
        QCOMPARE(order, (QStringList{QStringLiteral("hide"), QStringLiteral("done:%1").arg(completion)}));
    }

    // invokeMethod by name with no arguments succeeds only if onPageShown can be called without an
    // action. The spy then sees one sgInitializeDeviceAndStep carrying the device name and the
    // step text of unset data.
    void pageShownWithoutArgumentMeansNext()
    {
        BaseWizardBranchData data;
        data.deviceName = QStringLiteral("Lab Display");
        BaseWizardPageModel model(data);
        QSignalSpy spy(&model, &BaseWizardPageModel::sgInitializeDeviceAndStep);
        QVERIFY(QMetaObject::invokeMethod(&model, "onPageShown"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Lab Display"));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Step -1/-1"));
    }

    // The presenter wires both ways. Showing the view makes the model answer with device name and
    // then step text. A Next click makes the view hide and the model report PageNext. A Back click
    // adds a PagePrevious completion.
    void presenterJoinsModelAndView()
    {
        BaseWizardBranchData data;
        data.deviceName = QStringLiteral("Lab Display");
        data.stepIndex = 0;
        data.stepCount = 0;
        BaseWizardPageModel model(data);
        RecordingView view;
        BaseWizardPagePresenter presenter(&model, &view);
        QSignalSpy completed(&model, &BaseWizardPageModel::sgPageCompleted);

        view.showPage(PageNext);
        QCOMPARE(view.calls,
                 (QStringList{QStringLiteral("device:Lab Display"), QStringLiteral("step:Step 0/0")}));

        view.calls.clear();
        emit view.sgNextPageClicked();
        QCOMPARE(view.calls, QStringList{QStringLiteral("hide")});
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).value<PageAction>(), PageNext);

        emit view.sgPreviousPageClicked();
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(1).at(0).value<PageAction>(), PagePrevious);
    }

    // Equality ignores fullScreenBackdrop and pageTitleArea, since changing both keeps the two
    // equal. branchPageArea counts, so nulling it breaks equality.
    void areasCompareWithoutHelpBackdropAndTitle()
    {
        QWidget footer, header, list, branch, backdrop, otherBackdrop, title;
        QLabel picture;
        BaseWizardPageComponentAreas first;
        first.footerArea = &footer;
        first.headerArea = &header;
        first.pageListArea = &list;
        first.pageTitleArea = &list;
        first.headerDevicePicture = &picture;
        first.branchPageArea = &branch;
        first.fullScreenBackdrop = &backdrop;

        BaseWizardPageComponentAreas second = first;
        QVERIFY(second == first);
        second.fullScreenBackdrop = &otherBackdrop;
        second.pageTitleArea = &title;
        QVERIFY(second == first);
        second.branchPageArea = nullptr;
        QVERIFY(second != first);
    }

    // Before any launcher window exists helpWidget() returns null, and the message is expected in
    // DisplayLogger.txt under the logger path.
    void helpWidgetBeforeTheWindowLogsAnError()
    {
        QCOMPARE(BaseLauncherView::helpWidget(), nullptr);
        QFile file(FileUtility::getInstance()->getLoggerPath() + QStringLiteral("/DisplayLogger.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Help widget has not been initialized."));
    }
};

// The moc include is needed because both Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(tst_WizardContracts)
#include "tst_WizardContracts.moc"
