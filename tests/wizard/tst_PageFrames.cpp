/*
 * Qt Test cases that build a WizardHostWindow, place page frames on its areas and check what each
 * frame does to the shared header, footer, title, stack and backdrop. Most cases make a bare
 * PlainFrame or PlainCustom, call one setter or show or hide it, and compare the widget state that
 * results. The home-confirmation cases drive HomeWarningView directly, and two cases work through
 * a WizardTestDriver or a WizardPageLauncher. The view types are process-wide, so any case that
 * changes them holds a TypesGuard that puts them back when the case ends.
 */
#include "BaseLauncherView.h"
#include "BaseWizardPagePresenter.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "ControlResourceHelper.h"
#include "CustomViewWidget.h"
#include "DialogViewWidget.h"
#include "HomeWarningView.h"
#include "TestPages.h"
#include "UrlOpener.h"
#include "WizardHostWindow.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// A bare standard frame, for the frame's own operations.
class PlainFrame : public WizardViewWidget
{
public:
    using WizardViewWidget::WizardViewWidget;
    // Empty overrides, so showing or hiding this frame runs nothing beyond what the base frame
    // does, and the checks see only the base frame's behaviour.
    void pageShowSetup() override {}
    void pageHideTeardown() override {}
};

// Adds nothing to CustomViewWidget; the tests use it to get a custom frame, which has no step
// header or footer of its own.
class PlainCustom : public CustomViewWidget
{
public:
    using CustomViewWidget::CustomViewWidget;
};

// Restores the process-wide view types after a test changed them.
struct TypesGuard
{
    // Runs when the case's scope ends, including after a failed QCOMPARE returns early, so later
    // cases start again from PellanEdition with MONITOR_TYPE_LCD.
    ~TypesGuard() { BaseViewWidget::setTypes(PellanEdition, MONITOR_TYPE_LCD); }
};

} // namespace

class tst_PageFrames : public QObject
{
    Q_OBJECT

private slots:
    // Applied once before any case runs, so every window made below shares the same look.
    void initTestCase() { WizardHostWindow::applyLook(); }

    // Each row sets first-page, then the page's Back wish, then first-page again, and gives
    // whether Back ends up enabled; the last row shows that a wish made while the page was first
    // takes effect once the page stops being first.
    void backFollowsFirstPageAndThePagesWish_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("wish");
        QTest::addColumn<bool>("firstAfterWish");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first page, page wants Back") << true << true << true << false;
        QTest::newRow("not first, page refuses Back") << false << false << false << false;
        QTest::newRow("not first, page wants Back") << false << true << false << true;
        QTest::newRow("first then not first") << true << true << false << true;
    }

    void backFollowsFirstPageAndThePagesWish()
    {
        QFETCH(bool, first);
        QFETCH(bool, wish);
        QFETCH(bool, firstAfterWish);
        QFETCH(bool, enabled);
        WizardHostWindow window;
        PlainFrame frame(window.areas());
        frame.setFirstPage(first);
        frame.setPrevButtonEnabled(wish);
        frame.setFirstPage(firstAfterWish);
        // isEnabledTo judges the button against the footer only, because the footer itself stays
        // disabled while the frame is hidden.
        QCOMPARE(frame.stepFooter()->previousButton()->isEnabledTo(frame.stepFooter()), enabled);
    }

    // The Next button's text follows setLastPage both ways: it reads Finish on the last page and
    // goes back to Next when the flag is cleared.
    void nextTextOnTheLastPage()
    {
        WizardHostWindow window;
        PlainFrame frame(window.areas());
        QCOMPARE(frame.stepFooter()->nextButton()->text(), QStringLiteral("Next"));
        frame.setLastPage(true);
        QCOMPARE(frame.stepFooter()->nextButton()->text(), QStringLiteral("Finish"));
        frame.setLastPage(false);
        QCOMPARE(frame.stepFooter()->nextButton()->text(), QStringLiteral("Next"));
    }

    // A standard frame and its header, footer and title go into separate areas of the window, all
    // start hidden and the footer starts disabled; a custom frame goes into page 1 of the stack
    // with no header or footer, and a dialog frame keeps both as its own children.
    void framesPlaceThemselvesInTheirRegions()
    {
        WizardHostWindow window;
        BaseWizardPageComponentAreas& areas = window.areas();
        PlainFrame frame(areas);
        QCOMPARE(frame.parentWidget(), areas.branchPageArea);
        QCOMPARE(frame.stepHeader()->parentWidget(), areas.headerArea);
        QCOMPARE(frame.stepFooter()->parentWidget(), areas.footerArea);
        QCOMPARE(frame.pageTitleLabel()->parentWidget(), areas.pageTitleArea);
        QVERIFY(frame.isHidden() && frame.stepFooter()->isHidden() && frame.stepHeader()->isHidden());
        QVERIFY(!frame.stepFooter()->isEnabled());

        PlainCustom custom(areas);
        QCOMPARE(custom.parentWidget(), areas.stackedWidget->widget(1));
        QVERIFY(!custom.stepHeader() && !custom.stepFooter());

        DialogViewWidget dialog(areas);
        QCOMPARE(dialog.stepHeader()->parentWidget(), &dialog);
        QCOMPARE(dialog.stepFooter()->parentWidget(), &dialog);
    }

    void showingSwitchesTheStackAndHighlightsTheTitle()
    {
        WizardHostWindow window;
        window.show();
        // isVisible is false for any widget whose window is not shown, so the window must be
        // exposed before the visibility checks below can pass.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BaseWizardPageComponentAreas& areas = window.areas();
        PlainFrame frame(areas);
        PlainCustom custom(areas);
        const QColor text = QApplication::palette().color(QPalette::WindowText);
        const QColor light = QApplication::palette().color(QPalette::Light);
        // Before the page shows, its title uses the palette's Light colour; showing switches it to
        // WindowText and hiding switches it back.
        QCOMPARE(frame.pageTitleLabel()->palette().color(QPalette::WindowText), light);

        // The backdrop is shown before each page, so the check after it proves that showing the
        // page hid it.
        areas.fullScreenBackdrop->show();
        custom.show();
        // Custom pages use stack index 1 and standard frames index 0.
        QCOMPARE(areas.stackedWidget->currentIndex(), 1);
        QVERIFY(!areas.fullScreenBackdrop->isVisible());
        custom.hide();

        areas.fullScreenBackdrop->show();
        frame.show();
        QCOMPARE(areas.stackedWidget->currentIndex(), 0);
        QVERIFY(!areas.fullScreenBackdrop->isVisible());
        QVERIFY(frame.stepFooter()->isVisible() && frame.stepFooter()->isEnabled());
        QVERIFY(frame.stepHeader()->isVisible());
        // A title never set stays empty, and is still highlighted while the page shows.
        QVERIFY(frame.pageTitleLabel()->text().isEmpty());
        QCOMPARE(frame.pageTitleLabel()->palette().color(QPalette::Inactive, QPalette::WindowText), text);
        frame.hide();
        QVERIFY(!frame.stepFooter()->isVisible() && !frame.stepFooter()->isEnabled());
        QCOMPARE(frame.pageTitleLabel()->palette().color(QPalette::WindowText), light);
    }

    // A custom page has no header or footer, so each setter has to accept the call without
    // creating them.
    void customPageAcceptsHeaderAndFooterSetters()
    {
        WizardHostWindow window;
        PlainCustom custom(window.areas());
        custom.setNextButtonEnabled(false);
        custom.setPrevButtonEnabled(false);
        custom.setPageNextButtonText(QStringLiteral("Go"));
        custom.setBranchTitleText(QStringLiteral("Title"));
        custom.setBranchDeviceName(QStringLiteral("A_B"));
        custom.setLastPage(true);
        custom.setFirstPage(true);
        QVERIFY(!custom.stepFooter() && !custom.stepHeader());
    }

    void deviceNameAndTitles()
    {
        TypesGuard guard;
        WizardHostWindow window;
        PlainFrame frame(window.areas());
        // Underscores in the device name become spaces: Lab_Display_2 shows as Lab Display 2.
        frame.setBranchDeviceName(QStringLiteral("Lab_Display_2"));
        QCOMPARE(frame.stepHeader()->deviceName(), QStringLiteral("Lab Display 2"));
        frame.setBranchTitleText(QStringLiteral("Profile My Printer"));
        QCOMPARE(frame.stepHeader()->branchName(), QStringLiteral("Profile My Printer"));
        // A title chosen by application type overrides the text set just before; per the expected
        // strings, Kelm2Edition with an LCD gives Calibrate My Display, TandrelScreen with a
        // projector gives Profile My Projector, and TandrelStudio with a projector gives Profile
        // My Display.
        frame.setBranchTitleTextForApplicationType(Kelm2Edition, MONITOR_TYPE_LCD);
        QCOMPARE(frame.stepHeader()->branchName(), QStringLiteral("Calibrate My Display"));
        frame.setBranchTitleTextForApplicationType(TandrelScreen, MONITOR_TYPE_PROJECTOR);
        QCOMPARE(frame.stepHeader()->branchName(), QStringLiteral("Profile My Projector"));
        frame.setBranchTitleTextForApplicationType(TandrelStudio, MONITOR_TYPE_PROJECTOR);
        QCOMPARE(frame.stepHeader()->branchName(), QStringLiteral("Profile My Display"));

        // With the process-wide types set to TandrelScreen and a projector, the plain title
        // Profile My Printer is replaced by Profile My Projector; this is why the guard has to
        // restore the types.
        BaseViewWidget::setTypes(TandrelScreen, MONITOR_TYPE_PROJECTOR);
        frame.setBranchTitleText(QStringLiteral("Profile My Printer"));
        QCOMPARE(frame.stepHeader()->branchName(), QStringLiteral("Profile My Projector"));
    }

    void devicePictureGoesToTheSharedSlot()
    {
        TypesGuard guard;
        QTemporaryDir images;
        QVERIFY(images.isValid());
        // Writes Printer.png, LCD_Monitor.png and Projector.png into an Images folder under a
        // temporary base path, so loading the picture depends only on these files.
        QDir().mkpath(images.path() + QStringLiteral("/Images"));
        for (const char* name : {"Printer", "LCD_Monitor", "Projector"}) {
            QPixmap picture(8, 8);
            picture.fill(Qt::red);
            QVERIFY(picture.save(images.path() + QStringLiteral("/Images/%1.png").arg(QLatin1String(name))));
        }
        // basePath is static, so its old value is saved here and put back at the end of the case.
        const QString oldBase = ControlResourceHelper::basePath;
        ControlResourceHelper::basePath = images.path();

        WizardHostWindow window;
        PlainCustom custom(window.areas());
        // The picture lands in the window's shared headerDevicePicture, even though a custom page
        // has no header of its own.
        custom.setDevicePixmap(QStringLiteral("Printer"));
        QVERIFY(!window.areas().headerDevicePicture->pixmap().isNull());
        const qint64 printerKey = window.areas().headerDevicePicture->pixmap().cacheKey();

        // With TandrelScreen and a laptop type set, an unknown name leaves the picture untouched;
        // an equal cacheKey shows that the same pixmap is still in place.
        BaseViewWidget::setTypes(TandrelScreen, MONITOR_TYPE_LAPTOP);
        custom.setDevicePixmap(QStringLiteral("Whatever"));
        QCOMPARE(window.areas().headerDevicePicture->pixmap().cacheKey(), printerKey);
        ControlResourceHelper::basePath = oldBase;
    }

    void footerBackgroundCoversTheFooter()
    {
        // A footer with no parent, tested on its own outside any window.
        WizardStepPaneFooter standalone(nullptr);
        standalone.show();
        WizardStepPaneFooter* footer = &standalone;
        // The background label must match the footer's full rectangle after each resize, including
        // the shrink from 980 to 700 wide.
        for (const QSize& size : {QSize(980, 74), QSize(700, 90), QSize(1200, 80)}) {
            footer->resize(size);
            QCOMPARE(footer->backgroundLabel()->geometry(), QRect(QPoint(0, 0), footer->size()));
        }
    }

    // Registering again adds no connection: one click, one signal.
    void footerClickGivesOneSignalAfterRegisteringAgain()
    {
        WizardStepPaneFooter footer(nullptr);
        footer.registerListeners();
        footer.registerListeners();
        footer.show();
        const QList<std::pair<QPushButton*, void (WizardStepPaneFooter::*)()>> buttons{
            {footer.previousButton(), &WizardStepPaneFooter::sgPreviousPageClicked},
            {footer.nextButton(), &WizardStepPaneFooter::sgNextPageClicked},
            {footer.helpButton(), &WizardStepPaneFooter::sgHelpButtonClicked},
            {footer.homeButton(), &WizardStepPaneFooter::sgHomeButtonClicked}};
        for (const auto& [button, signal] : buttons) {
            // A new spy for each button counts only the signal paired with that button.
            QSignalSpy spy(&footer, signal);
            // click does nothing on a disabled QPushButton, so each button is enabled first.
            button->setEnabled(true);
            button->click();
            QCOMPARE(spy.count(), 1);
        }
    }

    // The same rule holds for the home dialog: after registering again, one OK click still gives
    // one sgBVHomeClicked.
    void homeQuestionAnswersOnceAfterRegisteringAgain()
    {
        HomeWarningView dialog(TandrelStudio, nullptr);
        dialog.registerListeners();
        QSignalSpy home(&dialog, &HomeWarningView::sgBVHomeClicked);
        dialog.show();
        QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
        QVERIFY(ok);
        ok->click();
        QCOMPARE(home.count(), 1);
    }

    // With no button of its own set, the frame makes Next the default; setting nullptr hands the
    // default back to Next and clears it from the previous button.
    void defaultButtonFallsBackToNext()
    {
        WizardHostWindow window;
        PlainFrame frame(window.areas());
        QPushButton own(QStringLiteral("Measure"), &frame);
        QPushButton* next = frame.stepFooter()->nextButton();
        QVERIFY(next->isDefault());
        frame.setDefaultButton(&own);
        QVERIFY(own.isDefault());
        QVERIFY(!next->isDefault());
        frame.setDefaultButton(nullptr);
        QVERIFY(next->isDefault());
        QVERIFY(!own.isDefault());
    }

    void confirmationTexts_data()
    {
        // Rows carry the edition as an int, and the case casts it back to SolutionEnum; the
        // Kelm2Edition dialog has a single line, so its second text is an empty QString.
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("this edition")
            << int(TandrelStudio)
            << QStringLiteral("By leaving the wizard, you will lose any unsaved changes to your new profile.")
            << QStringLiteral("Are you sure you want to leave the profiling wizard now?");
        QTest::newRow("edition 6") << int(Kelm2Edition)
                                   << QStringLiteral("Are you sure you want to go home now?") << QString();
    }

    void confirmationTexts()
    {
        QFETCH(int, edition);
        QFETCH(QString, first);
        QFETCH(QString, second);
        HomeWarningView dialog(SolutionEnum(edition), nullptr);
        dialog.show();
        QVERIFY(dialog.isVisible());
        // Both editions tested give an application-modal dialog titled Warning.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Warning"));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.firstText(), first);
        QCOMPARE(dialog.secondText(), second);
        dialog.close();
    }

    // For PellanEdition, showing the dialog opens an https page through UrlOpener and closes the
    // dialog without sending the home signal; the handler records the URL and reports success.
    void edition4OpensTheWebSiteInstead()
    {
        QList<QUrl> opened;
        UrlOpener::setHandler([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        HomeWarningView dialog(PellanEdition, nullptr);
        QSignalSpy home(&dialog, &HomeWarningView::sgBVHomeClicked);
        dialog.show();
        // Cleared as soon as show returns, before the list the handler captures by reference goes
        // out of scope.
        UrlOpener::setHandler({});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
        QCOMPARE(home.count(), 0);
    }

    void confirmationKeys()
    {
        HomeWarningView dialog(TandrelStudio, nullptr);
        QSignalSpy home(&dialog, &HomeWarningView::sgBVHomeClicked);
        dialog.show();
        // Return leaves the dialog open and a letter key sends nothing; keypad Enter answers once
        // and closes the dialog; Escape closes it without answering.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_A);
        QCOMPARE(home.count(), 0);
        QTest::keyClick(&dialog, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(home.count(), 1);
        // Closed before it answers: the answer may replace the tree that holds the dialog.
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(home.count(), 1);
    }

    // Help opens the shared help browser on the page's help file name exactly as it was set.
    void helpShowsThePagesHelp()
    {
        WizardTestDriver driver;
        BaseWizardBranchData data;
        TestPage page = makeTestPage(driver.areas(), data, QStringLiteral("Page"));
        page.view->setHelpPageName(QStringLiteral("hs22.htm"));
        driver.start(page.node, data);
        QVERIFY(driver.help());
        QTextBrowser* help = BaseLauncherView::helpWidget();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->source(), QUrl(QStringLiteral("hs22.htm")));
        // Hidden again because the help widget comes from a static accessor and outlives this
        // case.
        help->hide();
    }

    // Closing the host window makes a frame placed on its areas emit sgBVCloseMainWindow exactly
    // once.
    void closingTheWindowReachesThePages()
    {
        WizardHostWindow window;
        window.show();
        PlainFrame frame(window.areas());
        QSignalSpy closing(&frame, &WizardViewWidget::sgBVCloseMainWindow);
        window.close();
        QCOMPARE(closing.count(), 1);
    }

    // The columns are: branch selected, the only branch, branch running, then whether the title
    // and the before and after page containers are visible.
    void branchRootHoldsOnlyItsSidePanelEntry_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("only");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("pages");
        // Per the rows, the title shows when the branch is selected and is not the only one, and
        // the containers show when it is selected and is either the only one or running; for
        // example, selected, not the only one and not running gives a title but no pages.
        QTest::newRow("only branch") << true << true << false << false << true;
        QTest::newRow("running") << true << false << true << true << true;
        QTest::newRow("another branch runs") << true << false << false << true << false;
        QTest::newRow("not selected") << false << false << true << false << false;
    }

    void branchRootHoldsOnlyItsSidePanelEntry()
    {
        QFETCH(bool, selected);
        QFETCH(bool, only);
        QFETCH(bool, running);
        QFETCH(bool, title);
        QFETCH(bool, pages);
        WizardHostWindow window;
        BaseWizardBranchData data;
        data.branchName = QStringLiteral("Profile My Display");
        data.selected = selected;
        data.firstBranch = data.lastBranch = only;
        data.branchActive = running;
        auto* model = new BranchSelectorPageModel(data, true);
        auto* view = new BranchSelectorPageView(window.areas(), model);
        WizardPageLauncher root(model, view, data);
        QVERIFY(!view->stepHeader() && !view->stepFooter());
        QCOMPARE(view->pageTitleLabel()->text(), QStringLiteral("Profile My Display"));
        QVERIFY(root.isBranchRoot());
        // A branch root never shows itself when moving forward, lets its pages show only when the
        // branch is selected, and leaves its view hidden when asked to show.
        QVERIFY(!root.shouldShowSelf(PageNext));
        QCOMPARE(root.shouldShowPage(PageNext), selected);
        QCOMPARE(!view->pageTitleLabel()->isHidden(), title);
        QCOMPARE(!view->titleMarkerWidget()->isHidden(), title);
        QCOMPARE(!view->beforeContainer()->isHidden(), pages);
        QCOMPARE(!view->afterContainer()->isHidden(), pages);
        root.showPage(PageNext);
        QVERIFY(view->isHidden());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, once per data
// row for slots that have a _data companion.
QTEST_MAIN(tst_PageFrames)
#include "tst_PageFrames.moc"
